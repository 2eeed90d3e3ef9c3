// Messages the upgrade worker posts to the upgrade dialog.
#pragma once

#include <windows.h>

constexpr UINT WM_UPG_GAME_RUNNING = WM_USER + 2042;
constexpr UINT WM_UPG_STEP_LIST = WM_USER + 2043;
constexpr UINT WM_UPG_LIST_FAILED = WM_USER + 2044;
constexpr UINT WM_UPG_STEP_CHECK = WM_USER + 2045;
constexpr UINT WM_UPG_NO_NEW_VERSION = WM_USER + 2046;
constexpr UINT WM_UPG_STEP_DOWNLOAD = WM_USER + 2047;
constexpr UINT WM_UPG_DOWNLOAD_FAILED = WM_USER + 2048;
constexpr UINT WM_UPG_STEP_APPLY = WM_USER + 2049;
constexpr UINT WM_UPG_APPLY_FAILED = WM_USER + 2050;
constexpr UINT WM_UPG_STEP_START = WM_USER + 2051;
constexpr UINT WM_UPG_START_FAILED = WM_USER + 2052;
constexpr UINT WM_UPG_GAME_STARTED = WM_USER + 2053;
constexpr UINT WM_UPG_DONE = WM_USER + 2054;
// wParam: size of all cabinets in KB.
constexpr UINT WM_UPG_TOTAL_SIZE = WM_USER + 2055;
// wParam: bytes of the current file so far; lParam: its bytes in all.
constexpr UINT WM_UPG_PROGRESS = 10000;

// The window text of the upgrade dialog, by which downloads find it.
constexpr wchar_t kUpgradeWindowTitle[] = L"Lumo游戏升级";

// What a game-list load fetches after the hall login: the online-count list
// gamelist.xml and the game tree file, both from the web base, and the error
// sum with which a failed load is reported. The files live in the folder
// given (the program folder, with its trailing backslash).
#pragma once

#include <windows.h>

#include <string>

#include "hall/login/OnlineCountList.h"

// Posted to the game tree panel when a game-list load has ended.
constexpr UINT WM_GAMELIST_FAILED = WM_USER + 1001;  // wParam error sum, lParam second code
constexpr UINT WM_GAMELIST_LOADED = WM_USER + 1002;  // wParam, lParam 0

// Terms of the error sum of one load; each says what failed.
enum enGameListError
{
    GAMELIST_NO_COUNTS = 1,              // neither fetched nor local (set, not added)
    GAMELIST_TREE_FETCHES_FAILED = 10,   // the tree file was due and eight fetches failed
    GAMELIST_NO_DOM = 100,
    GAMELIST_TREE_NO_ROOT = 10000,
    GAMELIST_TREE_NO_ID = 100000,
    GAMELIST_TREE_NOT_XML = 1000000,
    GAMELIST_TREE_NOT_SAVED = 10000000,
};

struct stGameListErrors
{
    int sum = 0;
    int second = 0;
};

// Fetches web base + "lumogameconfig/gamelist.xml" (unless localOnly) and
// reads it into the counts; a fetched list that reads replaces gamelist.xml.
// FALSE when it cannot be fetched or read (the counts and the copy stay as
// they were).
BOOL DownloadGameList(const std::string& folder, const std::string& webBase, BOOL localOnly, stOnlineCounts& counts);

// Fetches web base + "lumogameconfig/" + tree file name, keeps it in the
// folder under its name once it reads as a tree file (XML with the root
// "gamelist"), and stamps it with the tree code when there is one. A
// fetched file that does not read so adds 1 000 000 to the sum and leaves
// the copy as it was, one that cannot be saved 10 000 000; a failed fetch
// adds nothing.
BOOL DownloadTreeFile(const std::string& folder, const std::string& webBase, const std::string& treeName,
                      const std::string& treeCode, stGameListErrors& errors);

// Reads the tree file's stamp into code, or writes code as its stamp.
BOOL AccessTreeCode(const std::string& treePath, std::string& code, BOOL read);

// A game-list load of the online counts: up to five attempts `pause` ms
// apart (every attempt is followed by the pause); the result is posted to
// the panel, WM_GAMELIST_LOADED or WM_GAMELIST_FAILED with error sum 1.
// 0 after a success, -1 after five failures.
int LoadOnlineCountsWithRetry(HWND panel, const std::string& folder, const std::string& webBase,
                              stOnlineCounts& counts, stGameListErrors& errors, DWORD pause = 100);

// "对不起,加载游戏列表失败(错误码:%d:%d),\n请重新登录!" with the two values.
std::string GameListFailureText(const stGameListErrors& errors);
// What the panel does on WM_GAMELIST_FAILED: closes the waiting tip, shows
// the failure and records login-watch code 2.
void ShowGameListFailure(const stGameListErrors& errors);

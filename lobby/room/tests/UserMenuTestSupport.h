// The room's user menu as a test sees it: the tracker records the items of
// the menu the room built (text, command, greyed) and answers a command; or
// shows the real menu long enough for a picture.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "WindowPicture.h"
#include "room/window/DlgRoom.h"
#include "ui/controls/SkinMenu.h"

struct stMenuLine
{
    std::string strText;  // a sub-menu's items follow it, indented by two blanks
    UINT nCommand = 0;
    bool bGreyed = false;
};

inline std::vector<stMenuLine> g_menuLines;
inline UINT g_menuChoice = 0;
inline std::string g_menuPicture;  // when set, the real menu is shown and saved under this name

inline std::string MenuText(const std::wstring& text)
{
    char bytes[512] = {};
    ::WideCharToMultiByte(936, 0, text.c_str(), -1, bytes, sizeof bytes, nullptr, nullptr);
    return bytes;
}

// Every item of the menu and its sub-menus, in order; an owner-drawn
// item's data is the skin menu's record of it.
inline void RecordMenu(HMENU menu, const std::string& indent)
{
    for (int index = 0; index < ::GetMenuItemCount(menu); ++index) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_DATA | MIIM_ID | MIIM_STATE | MIIM_FTYPE | MIIM_SUBMENU;
        ::GetMenuItemInfoW(menu, static_cast<UINT>(index), TRUE, &info);
        if (info.fType & MFT_SEPARATOR) {
            g_menuLines.push_back({indent + "-", 0, false});
            continue;
        }
        const auto* record = reinterpret_cast<const stSkinMenuItem*>(info.dwItemData);
        g_menuLines.push_back({indent + (record ? MenuText(record->strText) : std::string()),
                               info.hSubMenu ? 0 : info.wID, (info.fState & MFS_GRAYED) != 0});
        if (info.hSubMenu)
            RecordMenu(info.hSubMenu, indent + "  ");
    }
}

inline UINT RecordUserMenu(CSkinMenu& menu, POINT point, HWND owner)
{
    g_menuLines.clear();
    RecordMenu(menu, "");
    if (g_menuPicture.empty())
        return g_menuChoice;
    const std::string name = g_menuPicture;
    RunLater(300, [name] {
        if (HWND shown = ::FindWindowA("#32768", nullptr))
            WindowPicture(shown).Save(name);
        ::EndMenu();
    });
    ::TrackPopupMenu(menu, TPM_NONOTIFY | TPM_RETURNCMD, point.x, point.y, 0, owner, nullptr);
    return g_menuChoice;
}

inline std::vector<std::string> MenuTexts()
{
    std::vector<std::string> texts;
    for (const stMenuLine& line : g_menuLines)
        texts.push_back(line.strText);
    return texts;
}

inline const stMenuLine* MenuLine(UINT command)
{
    for (const stMenuLine& line : g_menuLines)
        if (line.nCommand == command)
            return &line;
    return nullptr;
}

// The owner-drawn pop-up menus of the lobby: items keep their texts as wide
// strings in records of their own, may carry a small image, are painted in
// the shared skin menu colours, and accelerator texts after a tab line up.
// The window that tracks the menu hands its WM_MEASUREITEM and WM_DRAWITEM
// for menu items to HandleMenuMessage.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ImageList.h"
#include "Menu.h"
#include "ui/skin/SkinGlobals.h"

class CSkinMenu;

struct stSkinMenuItem
{
    std::wstring strText;       // a tab separates the label from the accelerator
    int nImageIndex = -1;       // in its own image list; -1 none
    int nImageMarker = -1;      // -1 without image, 0 with one
    UINT nFlags = 0;            // as appended, owner-draw always set
    UINT_PTR nCommandId = 0;    // or the submenu handle
    std::unique_ptr<CImageList> pImageList;
    CSkinMenu* pMenu = nullptr; // the menu that appended it
};

class CSkinMenu : public CMenu
{
public:
    CSkinMenu();
    ~CSkinMenu() override;

    // Builds the menu from the program's menu resource; callers track
    // submenu 0. FALSE when the resource is missing.
    virtual BOOL LoadMenu(UINT resourceId);
    virtual BOOL LoadMenu(const char* resourceName);
    // Deletes submenu objects and item records and destroys the handle.
    virtual BOOL DestroyMenu();

    // Command id 0 makes a separator; MF_POPUP takes a submenu handle as id.
    BOOL AppendMenu(const char* text, UINT flags, UINT_PTR commandId, int image = -1);
    BOOL AppendMenuWide(const wchar_t* text, UINT flags, UINT_PTR commandId, int image = -1);
    // A new submenu that this menu owns.
    CSkinMenu* AppendPopupMenu(const char* text);
    CSkinMenu* AppendPopupMenuWide(const wchar_t* text);
    // Changes the item of the command here or in a submenu (depth first):
    // text when given; the image number of the list, or no image.
    BOOL ModifyItem(const char* text, UINT commandId, HIMAGELIST images = nullptr, int image = 0);
    BOOL ModifyItemWide(const wchar_t* text, UINT commandId, HIMAGELIST images = nullptr, int image = 0);
    // By position (MF_BYPOSITION) or by command.
    BOOL RemoveMenu(UINT item, UINT flags);

    void MeasureItem(MEASUREITEMSTRUCT* measure) override;
    void DrawItem(DRAWITEMSTRUCT* draw) override;

    // Routes a menu item's WM_MEASUREITEM or WM_DRAWITEM to its menu; TRUE
    // when it was one of ours.
    static BOOL HandleMenuMessage(UINT msg, LPARAM lParam);

    // The record of the item with that command, here or in a submenu.
    stSkinMenuItem* FindItem(UINT commandId, CSkinMenu** owner = nullptr);
    const std::vector<std::unique_ptr<stSkinMenuItem>>& Items() const { return m_items; }

    int m_nImageWidth = 16;
    int m_nImageHeight = 15;

private:
    BOOL LoadMenuTemplate(const void* resource);
    stSkinMenuItem* AddRecord(const wchar_t* text, UINT flags, UINT_PTR commandId);
    void AlignAccelerators();
    void RemoveRecordsOf(CSkinMenu* submenu);
    void DrawCheckMark(HDC dc, const RECT& square, bool selected, bool hasCheckBitmap);
    void DrawImage(HDC dc, const stSkinMenuItem& item, const RECT& r, int f, UINT state);
    void DrawText(HDC dc, const stSkinMenuItem& item, const RECT& r, UINT state, COLORREF textColour);

    std::vector<std::unique_ptr<stSkinMenuItem>> m_items;
    std::vector<std::unique_ptr<CSkinMenu>> m_submenus;
    CSkinGlobals m_globals;
    BOOL m_bFirstDraw = TRUE;
};

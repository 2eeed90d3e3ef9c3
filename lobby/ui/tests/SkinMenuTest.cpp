// The owner-drawn menu: loading a menu resource, accelerator columns,
// item sizes, removal, and a picture of a tracked pop-up.
#include "ListsTestSupport.h"

#include "ui/chat/ChatResource.h"
#include "ui/skin/SkinColours.h"

namespace {

// Loads menu resources into CSkinMenu and checks the result from two sides: the real HMENU through
// Win32 calls, and the stSkinMenuItem records that hold each item's text and flags. FindItem
// searches from the top menu, returns the record and hands back through its second argument the
// pop-up that holds it, so most tests use it to reach a submenu. The fixture creates the shared
// host window first, which the tracked pop-up needs as its owner. That last test also writes the
// global menu colours before the menu is shown.
class SkinMenu : public ListsTest
{
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        ASSERT_TRUE(host.Create(400, 300, "菜单"));
    }
    HostWindow& host = SharedHost();
};

// Cuts the text before the tab that separates it from the accelerator. Without a tab, find gives
// npos and substr returns the whole text.
std::wstring Label(const stSkinMenuItem& item)
{
    return item.strText.substr(0, item.strText.find(L'\t'));
}

TEST_F(SkinMenu, LoadsTheChatMenuWithOwnerDrawnPopupItems)
{
    CSkinMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_RICHEDIT_MENU));
    HMENU popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(::GetMenuItemCount(popup), 3);
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    // The same mask serves the second query on the bar below, so cbSize and fMask are set just
    // once.
    info.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_ID;
    ASSERT_TRUE(::GetMenuItemInfoW(popup, 0, TRUE, &info));
    EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
    EXPECT_EQ(info.wID, UINT(ID_RICHEDIT_COPY));
    // An owner-drawn item has no string of its own in the menu; its text is reached through the
    // record pointer kept in dwItemData.
    EXPECT_EQ(reinterpret_cast<stSkinMenuItem*>(info.dwItemData)->strText, L"复制");
    // The bar itself stays a plain string item.
    ASSERT_TRUE(::GetMenuItemInfoW(menu, 0, TRUE, &info));
    EXPECT_FALSE(info.fType & MFT_OWNERDRAW);
    EXPECT_FALSE(CSkinMenu().LoadMenu(9999));
}

TEST_F(SkinMenu, AcceleratorsStartInOneColumn)
{
    CSkinMenu menu;
    ASSERT_TRUE(menu.LoadMenu(300));
    CSkinMenu* popup = nullptr;
    ASSERT_NE(menu.FindItem(401, &popup), nullptr);
    HDC screen = ::GetDC(nullptr);
    NONCLIENTMETRICSA metrics = {};
    // The size must be filled in before the call, or the system rejects the structure.
    metrics.cbSize = sizeof metrics;
    ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT font = ::CreateFontIndirectA(&metrics.lfMenuFont);
    HGDIOBJ old = ::SelectObject(screen, font);
    auto width = [&](const std::wstring& text) {
        SIZE size = {};
        ::GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
        return static_cast<int>(size.cx);
    };
    const int open = width(Label(*menu.FindItem(401)));
    const int save = width(Label(*menu.FindItem(402)));
    int widest = 0;
    for (const auto& item : popup->Items()) {
        std::wstring label = Label(*item);
        // Removes trailing spaces, so the width is that of the unpadded label. With "Open  " the
        // last other character is at 3 and erasing starts at 4; for a label of spaces only, npos +
        // 1 is 0 and everything goes.
        label.erase(label.find_last_not_of(L' ') + 1);  // as loaded, before the padding
        widest = std::max(widest, width(label + L" "));
    }
    EXPECT_GE(open, widest);
    EXPECT_GE(save, widest);
    // Padding is made of whole spaces, so two padded labels can still differ by up to the width of
    // one space.
    EXPECT_LT(std::abs(open - save), width(L" ") + 1);
    EXPECT_EQ(menu.FindItem(401)->strText.substr(menu.FindItem(401)->strText.find(L'\t')), L"\tCtrl+O");
    ::SelectObject(screen, old);
    ::DeleteObject(font);
    ::ReleaseDC(nullptr, screen);
}

TEST_F(SkinMenu, MeasuresSeparatorsAtHalfTheMenuHeight)
{
    CSkinMenu menu;
    ASSERT_TRUE(menu.LoadMenu(300));
    CSkinMenu* popup = nullptr;
    menu.FindItem(401, &popup);
    const stSkinMenuItem* separator = nullptr;
    for (const auto& item : popup->Items()) {
        if (item->nFlags & MF_SEPARATOR)
            separator = item.get();
    }
    ASSERT_NE(separator, nullptr);
    // Just the control type and the record pointer are filled in; width and height start at 0 and
    // are left for MeasureItem to set.
    MEASUREITEMSTRUCT measure = {ODT_MENU, 0, 0, 0, 0, reinterpret_cast<ULONG_PTR>(separator)};
    popup->MeasureItem(&measure);
    EXPECT_EQ(measure.itemHeight, UINT(::GetSystemMetrics(SM_CYMENU) / 2));
    EXPECT_EQ(measure.itemWidth, 0u);
    measure.itemData = reinterpret_cast<ULONG_PTR>(menu.FindItem(401));
    popup->MeasureItem(&measure);
    // A text item is as high as the system's menu height but at least 19: a system height of 18
    // gives 19, one of 22 stays 22.
    EXPECT_EQ(measure.itemHeight, UINT(std::max(::GetSystemMetrics(SM_CYMENU), 15 + 4)));
    EXPECT_GT(measure.itemWidth, UINT(2 * 16 + 1));
}

TEST_F(SkinMenu, RemovingASubmenuDeletesItsRecords)
{
    CSkinMenu menu;
    ASSERT_TRUE(menu.LoadMenu(300));
    CSkinMenu* popup = nullptr;
    menu.FindItem(405, &popup);
    ASSERT_NE(popup, nullptr);
    CSkinMenu* room = nullptr;
    menu.FindItem(401, &room);
    // Counted before the removals, as both checks below are relative to it.
    const size_t before = room->Items().size();
    ASSERT_TRUE(room->RemoveMenu(5, MF_BYPOSITION));  // "更多"
    // Item 405 lay inside the removed submenu, so its record must go too, while the parent list
    // loses just the one entry.
    EXPECT_EQ(menu.FindItem(405), nullptr);
    EXPECT_EQ(room->Items().size(), before - 1);
    EXPECT_TRUE(room->RemoveMenu(407, MF_BYCOMMAND));
    EXPECT_EQ(menu.FindItem(407), nullptr);
    EXPECT_EQ(::GetMenuItemCount(*room), static_cast<int>(before) - 2);
}

TEST_F(SkinMenu, TrackedPopupUsesTheSkinColours)
{
    g_clrMenuBk = RGB(236, 244, 255);
    g_clrMenuSelBk = RGB(120, 170, 230);
    g_clrMenuText = RGB(20, 40, 90);
    g_clrMenuFrameLine = RGB(40, 90, 160);
    CSkinMenu menu;
    ASSERT_TRUE(menu.LoadMenu(300));
    COLORREF background = 0;
    // Must be scheduled before TrackPopupMenu, which does not return until the menu closes;
    // EndMenu inside the callback ends it.
    RunLater(300, [&] {
        // "#32768" is the system's window class for pop-up menus. If none is found, background
        // stays 0 and the last check fails.
        HWND popup = ::FindWindowA("#32768", nullptr);
        if (popup) {
            const WindowPicture picture(popup);
            picture.Save("menu.bmp");
            background = picture.Pixel(picture.Width() - 8, picture.Height() / 2);
        }
        ::EndMenu();
    });
    POINT at = {40, 40};
    ::ClientToScreen(host, &at);
    ::TrackPopupMenu(menu.GetSubMenu(0), TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, host, nullptr);
    EXPECT_EQ(background, g_clrMenuBk);
}

}  // namespace

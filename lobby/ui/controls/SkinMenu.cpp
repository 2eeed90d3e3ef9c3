/*
 * Keeps a record for each item it appends, gives the record's address to Windows as item data, and
 * measures and paints the items itself. Resource templates and append calls both go through
 * AppendMenuWide, which makes the record before the Windows item. The address comes back in the
 * measure and draw messages, where HandleMenuMessage uses it to reach the menu that owns the item.
 * Records and submenu objects therefore have to live as long as the Windows items that point to
 * them.
 */
#include "ui/controls/SkinMenu.h"

#include <algorithm>

#include "Application.h"
#include "DeviceContext.h"
#include "GdiObject.h"

namespace {

// Windows kind: 0 old non-NT, 1 non-NT 4 or later, 2 NT below 4, 3 NT 4 or
// later. A new shell (1 or 3) frames images and check marks in 3-D and
// selects the menu font for measuring.
int WindowsKind()
{
    // Worked out once, on the first call. A failed version query counts as kind 2, so NewShell is
    // false then.
    static const int kind = [] {
        OSVERSIONINFOA version = {};
        version.dwOSVersionInfoSize = sizeof version;
        if (!::GetVersionExA(&version))
            return 2;
        const bool nt = version.dwPlatformId == VER_PLATFORM_WIN32_NT;
        const bool four = version.dwMajorVersion >= 4;
        return nt ? (four ? 3 : 2) : (four ? 1 : 0);
    }();
    return kind;
}

bool NewShell()
{
    return WindowsKind() == 1 || WindowsKind() == 3;
}

// Creates a new font on each call; the caller has to select it out of its device context and
// delete it.
HFONT CreateMenuFont()
{
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return ::CreateFontIndirectA(&metrics.lfMenuFont);
}

int TextWidth(HDC dc, const std::wstring& text)
{
    SIZE size = {};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

std::wstring Widen(const char* text)
{
    if (!text)
        return {};
    // With -1 as length the count includes the terminator: "abc" gives 4, so the string gets 3
    // characters and the second call writes the terminator onto the string's own. Failure (0) and
    // empty text (1) both give an empty string.
    const int length = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring wide(length > 0 ? length - 1 : 0, L'\0');
    if (length > 1)
        ::MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
    return wide;
}

// Two strokes: up the left side and along the top in the first colour, then down the right side
// and back along the bottom in the second. LineTo leaves out its end pixel, so the bottom left
// corner keeps the first colour. Light then dark looks raised, dark then light sunken.
void Frame3D(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight)
{
    CPen light;
    CPen dark;
    light.CreatePen(PS_SOLID, 1, topLeft);
    dark.CreatePen(PS_SOLID, 1, bottomRight);
    CSelectObject select(dc, light.GetSafeHandle());
    ::MoveToEx(dc, r.left, r.bottom - 1, nullptr);
    ::LineTo(dc, r.left, r.top);
    ::LineTo(dc, r.right - 1, r.top);
    ::SelectObject(dc, dark);
    ::LineTo(dc, r.right - 1, r.bottom - 1);
    ::LineTo(dc, r.left, r.bottom - 1);
}

void FrameIn(HDC dc, const RECT& r, COLORREF colour)
{
    CBrush brush;
    brush.CreateSolidBrush(colour);
    ::FrameRect(dc, &r, brush);
}

void Fill(HDC dc, const RECT& r, COLORREF colour)
{
    CBrush brush;
    brush.CreateSolidBrush(colour);
    ::FillRect(dc, &r, brush);
}

}  // namespace

CSkinMenu::CSkinMenu() = default;

CSkinMenu::~CSkinMenu()
{
    DestroyMenu();
}

// Each submenu's destructor runs this same function on its own level, so clearing m_submenus takes
// down the whole tree below.
BOOL CSkinMenu::DestroyMenu()
{
    m_submenus.clear();
    m_items.clear();
    if (!m_hMenu)
        return FALSE;
    return ::DestroyMenu(Detach());
}

BOOL CSkinMenu::LoadMenu(UINT resourceId)
{
    return LoadMenu(MAKEINTRESOURCEA(resourceId));
}

BOOL CSkinMenu::LoadMenu(const char* resourceName)
{
    HINSTANCE instance = CApplication::GetInstance();
    HRSRC found = ::FindResourceA(instance, resourceName, reinterpret_cast<LPCSTR>(RT_MENU));
    HGLOBAL loaded = found ? ::LoadResource(instance, found) : nullptr;
    const void* resource = loaded ? ::LockResource(loaded) : nullptr;
    if (!resource)
        return FALSE;
    // The old menu is given up only once the new resource is in hand; a missing resource returns
    // earlier and leaves the current menu as it was.
    DestroyMenu();
    if (!CreateMenu())
        return FALSE;
    return LoadMenuTemplate(resource);
}

// Walks the template with a stack instead of recursion; the top entry is the menu being filled. An
// item is a flags word, a command id (absent for a pop-up) and a null-terminated wide text, and
// MF_END marks the last item of a level.
BOOL CSkinMenu::LoadMenuTemplate(const void* resource)
{
    auto words = static_cast<const WORD*>(resource);
    // The header's second word is the offset of the items after it.
    const WORD* p = words + 2 + words[1] / sizeof(WORD);
    struct Open
    {
        CSkinMenu* menu;
        bool ended;
    };
    std::vector<Open> stack = {{this, false}};
    while (!stack.empty()) {
        const WORD flags = *p++;
        const bool popup = (flags & MF_POPUP) != 0;
        const WORD id = popup ? 0 : *p++;
        const wchar_t* text = reinterpret_cast<const wchar_t*>(p);
        p += wcslen(text) + 1;
        const UINT passed = flags & ~MF_END;
        Open& current = stack.back();
        if (popup) {
            // A pop-up that is last in its menu only marks that menu as ended, since the pop-up's
            // own items still follow. This must precede push_back, which may move the entries and
            // leave the reference current dangling.
            if (flags & MF_END)
                current.ended = true;
            CSkinMenu* submenu = current.menu->AppendPopupMenuWide(text);
            if (!submenu)
                return FALSE;
            stack.push_back({submenu, false});
            continue;
        }
        current.menu->AppendMenuWide(text, passed, id);
        if (flags & MF_END)
            current.ended = true;
        // One item can close several levels: if the bar's last pop-up holds a single item, that
        // item ends the pop-up, the bar was already marked, and both are popped. Accelerators are
        // aligned here because the widest label is known only when a level is full.
        while (!stack.empty() && stack.back().ended) {
            stack.back().menu->AlignAccelerators();
            stack.pop_back();
        }
    }
    // The bar itself shows plain strings; only the pop-ups are owner-drawn.
    for (const auto& item : m_items) {
        // The loop variable refers into the vector, so the address difference is the index, which
        // equals the menu position because the menu was built from empty with one record per item.
        const int position = static_cast<int>(&item - &m_items[0]);
        const UINT popup = item->nFlags & MF_POPUP;
        ::ModifyMenuW(m_hMenu, position, MF_BYPOSITION | MF_STRING | popup, item->nCommandId, item->strText.c_str());
    }
    return TRUE;
}

// The vector holds pointers, so when it grows the records themselves stay put and the addresses
// already handed to Windows remain valid.
stSkinMenuItem* CSkinMenu::AddRecord(const wchar_t* text, UINT flags, UINT_PTR commandId)
{
    auto record = std::make_unique<stSkinMenuItem>();
    record->strText = text ? text : L"";
    record->nFlags = flags | MF_OWNERDRAW;
    record->nCommandId = commandId;
    record->pMenu = this;
    m_items.push_back(std::move(record));
    return m_items.back().get();
}

BOOL CSkinMenu::AppendMenu(const char* text, UINT flags, UINT_PTR commandId, int image)
{
    return AppendMenuWide(Widen(text).c_str(), flags, commandId, image);
}

BOOL CSkinMenu::AppendMenuWide(const wchar_t* text, UINT flags, UINT_PTR commandId, int image)
{
    if (commandId == 0 && !(flags & MF_POPUP))
        flags = MF_SEPARATOR;
    stSkinMenuItem* record = AddRecord(text, flags, commandId);
    record->nImageIndex = image;
    record->nImageMarker = image >= 0 ? 0 : -1;
    if (::AppendMenuW(m_hMenu, record->nFlags, commandId, reinterpret_cast<LPCWSTR>(record)))
        return TRUE;
    m_items.pop_back();
    return FALSE;
}

CSkinMenu* CSkinMenu::AppendPopupMenu(const char* text)
{
    return AppendPopupMenuWide(Widen(text).c_str());
}

// The item's record keeps the submenu handle as its id, by which RemoveMenu finds it again. The
// returned pointer is only borrowed: it lasts until the pop-up is removed or this menu is
// destroyed.
CSkinMenu* CSkinMenu::AppendPopupMenuWide(const wchar_t* text)
{
    auto submenu = std::make_unique<CSkinMenu>();
    if (!submenu->CreatePopupMenu())
        return nullptr;
    CSkinMenu* raw = submenu.get();
    m_submenus.push_back(std::move(submenu));
    if (!AppendMenuWide(text, MF_POPUP, reinterpret_cast<UINT_PTR>(raw->m_hMenu))) {
        m_submenus.pop_back();
        return nullptr;
    }
    return raw;
}

// Pop-up items are passed over because their id is a handle, not a command. The first match wins,
// and owner is written only on a hit.
stSkinMenuItem* CSkinMenu::FindItem(UINT commandId, CSkinMenu** owner)
{
    for (const auto& item : m_items) {
        if (!(item->nFlags & MF_POPUP) && item->nCommandId == commandId) {
            if (owner)
                *owner = this;
            return item.get();
        }
    }
    for (const auto& submenu : m_submenus) {
        if (stSkinMenuItem* found = submenu->FindItem(commandId, owner))
            return found;
    }
    return nullptr;
}

BOOL CSkinMenu::ModifyItem(const char* text, UINT commandId, HIMAGELIST images, int image)
{
    const std::wstring wide = Widen(text);
    // Widen turns null into an empty string, so null is passed on as null; otherwise a call that
    // only changes the image would blank the text.
    return ModifyItemWide(text ? wide.c_str() : nullptr, commandId, images, image);
}

BOOL CSkinMenu::ModifyItemWide(const wchar_t* text, UINT commandId, HIMAGELIST images, int image)
{
    stSkinMenuItem* record = FindItem(commandId);
    // A command without a record gets one in this menu, so an item put into the handle by other
    // means can become owner-drawn too.
    if (!record)
        record = AddRecord(nullptr, 0, commandId);
    if (text)
        record->strText = text;
    record->pImageList.reset();
    record->nImageIndex = -1;
    record->nImageMarker = -1;
    // The image is copied by way of an icon into a list holding just that one, hence index 0, and
    // the record does not depend on the caller's list. If a step fails, the record stays without
    // an image, as reset above.
    if (images) {
        int width = 0;
        int height = 0;
        ImageList_GetIconSize(images, &width, &height);
        auto copy = std::make_unique<CImageList>();
        HICON icon = ImageList_GetIcon(images, image, ILD_NORMAL);
        if (icon && copy->Create(width, height, ILC_COLOR32 | ILC_MASK, 1, 1) &&
            ImageList_ReplaceIcon(*copy, -1, icon) >= 0) {
            record->pImageList = std::move(copy);
            record->nImageIndex = 0;
            record->nImageMarker = 0;
        }
        if (icon)
            ::DestroyIcon(icon);
    }
    record->nFlags |= MF_OWNERDRAW;
    return ::ModifyMenuW(m_hMenu, commandId, MF_BYCOMMAND | MF_OWNERDRAW, commandId,
                         reinterpret_cast<LPCWSTR>(record));
}

void CSkinMenu::RemoveRecordsOf(CSkinMenu* submenu)
{
    // Runs from the last position to the first, because each removal shifts the later items down
    // by one.
    for (int i = submenu->GetMenuItemCount() - 1; i >= 0; --i)
        submenu->RemoveMenu(i, MF_BYPOSITION);
}

// Removal by position does the work on records and submenus. Removal by command finds the owning
// menu and the position there, then comes back through this function.
BOOL CSkinMenu::RemoveMenu(UINT item, UINT flags)
{
    if (flags & MF_BYPOSITION) {
        HMENU sub = GetSubMenu(static_cast<int>(item));
        if (sub) {
            auto owned = std::find_if(m_submenus.begin(), m_submenus.end(),
                                      [&](const auto& menu) { return menu->m_hMenu == sub; });
            if (owned != m_submenus.end()) {
                RemoveRecordsOf(owned->get());
                m_items.erase(std::remove_if(m_items.begin(), m_items.end(),
                                             [&](const auto& r) { return r->nCommandId == reinterpret_cast<UINT_PTR>(sub); }),
                              m_items.end());
                // Windows detaches the pop-up here without destroying it, so this has to come
                // before the erase, which destroys the submenu object and its handle.
                const BOOL removed = ::RemoveMenu(m_hMenu, item, flags);
                m_submenus.erase(owned);  // destroys the submenu handle too
                return removed;
            }
        } else {
            const UINT id = GetMenuItemID(static_cast<int>(item));
            auto record = std::find_if(m_items.begin(), m_items.end(), [&](const auto& r) { return r->nCommandId == id; });
            if (record != m_items.end())
                m_items.erase(record);
        }
        return ::RemoveMenu(m_hMenu, item, flags);
    }
    CSkinMenu* owner = nullptr;
    if (FindItem(item, &owner) && owner) {
        for (int i = 0; i < owner->GetMenuItemCount(); ++i) {
            if (owner->GetMenuItemID(i) == item)
                return owner->RemoveMenu(i, MF_BYPOSITION);
        }
    }
    return ::RemoveMenu(m_hMenu, item, flags);
}

// Pads the labels that precede a tab to a common width. DrawText sets the accelerator at the right
// edge anyway, so the padding serves MeasureItem: the full text then measures as the widest label
// plus the accelerator, which keeps a column free for the shortcuts.
void CSkinMenu::AlignAccelerators()
{
    CClientDC screen(nullptr);
    HFONT font = CreateMenuFont();
    CSelectObject select(screen, font);
    int widest = 0;
    for (const auto& item : m_items) {
        const std::wstring label = item->strText.substr(0, item->strText.find(L'\t'));
        widest = std::max(widest, TextWidth(screen, label + L" "));
    }
    for (const auto& item : m_items) {
        const size_t tab = item->strText.find(L'\t');
        if (tab == std::wstring::npos)
            continue;
        std::wstring label = item->strText.substr(0, tab);
        // Whole spaces may overshoot a little: with a widest of 52 pixels, a label of 30 and
        // spaces of 4, six are added and it ends at 54.
        while (TextWidth(screen, label) < widest)
            label += L' ';
        item->strText = label + item->strText.substr(tab);
    }
    ::SelectObject(screen, ::GetStockObject(SYSTEM_FONT));
    ::DeleteObject(font);
}

// Non-zero data of an ODT_MENU item is taken to be a stSkinMenuItem, so a window must not route
// menu items here whose data means something else. The record's pMenu picks the menu, so one call
// serves submenus at any depth.
BOOL CSkinMenu::HandleMenuMessage(UINT msg, LPARAM lParam)
{
    if (msg == WM_MEASUREITEM) {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        auto* record = reinterpret_cast<stSkinMenuItem*>(measure->itemData);
        if (measure->CtlType != ODT_MENU || !record || !record->pMenu)
            return FALSE;
        record->pMenu->MeasureItem(measure);
        return TRUE;
    }
    if (msg == WM_DRAWITEM) {
        auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        auto* record = reinterpret_cast<stSkinMenuItem*>(draw->itemData);
        if (draw->CtlType != ODT_MENU || !record || !record->pMenu)
            return FALSE;
        record->pMenu->DrawItem(draw);
        return TRUE;
    }
    return FALSE;
}

void CSkinMenu::MeasureItem(MEASUREITEMSTRUCT* measure)
{
    auto* record = reinterpret_cast<stSkinMenuItem*>(measure->itemData);
    const int menuHeight = ::GetSystemMetrics(SM_CYMENU);
    if (record->nFlags & MF_SEPARATOR) {
        measure->itemWidth = 0;
        measure->itemHeight = menuHeight / 2;
        return;
    }
    CClientDC screen(nullptr);
    HFONT font = CreateMenuFont();
    HGDIOBJ old = NewShell() ? ::SelectObject(screen, font) : nullptr;
    int width = 0;
    if (WindowsKind() == 0) {
        TEXTMETRICA metrics = {};
        ::GetTextMetricsA(screen, &metrics);
        width = TextWidth(screen, record->strText) + 3 + 3 * metrics.tmAveCharWidth;
    } else {
        width = TextWidth(screen, record->strText);
    }
    if (old)
        ::SelectObject(screen, old);
    ::DeleteObject(font);
    // With the default image width of 16, a text of 80 pixels asks for 80 + 32 + 1 = 113. The
    // height leaves room for the image and its 4 pixels of frame.
    measure->itemWidth = width + 2 * m_nImageWidth + 1;
    measure->itemHeight = std::max(menuHeight, m_nImageHeight + 4);
}

void CSkinMenu::DrawItem(DRAWITEMSTRUCT* draw)
{
    HDC dc = draw->hDC;
    const auto* record = reinterpret_cast<const stSkinMenuItem*>(draw->itemData);
    if (m_bFirstDraw) {
        // The frame round the whole pop-up, drawn once.
        m_bFirstDraw = FALSE;
        RECT clip = {};
        ::GetClipBox(dc, &clip);
        // The clip is widened first because the frame lies 3 pixels outside it. Rectangle fills
        // its inside as well, so this has to happen before the item is painted.
        RECT enlarged = {clip.left - 3, clip.top - 3, clip.right + 6, clip.bottom + 6};
        CRgn region;
        region.CreateRectRgn(enlarged.left, enlarged.top, enlarged.right, enlarged.bottom);
        ::SelectClipRgn(dc, region);
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, g_clrMenuFrameLine);
        CSelectObject select(dc, pen.GetSafeHandle());
        ::Rectangle(dc, clip.left - 3, clip.top - 3, clip.right + 3, clip.bottom + 3);
    }
    RECT r = draw->rcItem;
    {
        // Adds the item's surroundings to the clip region, since the fill below reaches 2 pixels
        // past the item on both sides.
        CRgn item;
        item.CreateRectRgn(r.left - 2, r.top - 2, r.right + 2, r.bottom + 2);
        ::ExtSelectClipRgn(dc, item, RGN_OR);
    }
    r.left -= 2;
    r.right += 2;
    Fill(dc, r, g_clrMenuBk);
    if (record->nFlags & MF_SEPARATOR) {
        RECT line = r;
        line.top += (r.bottom - r.top) / 2;
        ::DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        return;
    }
    const UINT state = draw->itemState;
    const bool selected = (state & ODS_SELECTED) != 0;
    const bool checked = (state & ODS_CHECKED) != 0;
    // The marker alone is not enough: AppendMenuWide can set it without a list, and DrawImage
    // dereferences the list.
    const bool hasImage = record->nImageMarker == 0 && record->pImageList;
    COLORREF textColour = g_clrMenuText;
    if (selected) {
        RECT selection = r;
        // Keeps the highlight off the image square, which by default ends 20 pixels in; the
        // highlight then starts at 21.
        if (hasImage || checked)
            selection.left = r.left + m_nImageWidth + 5;
        Fill(dc, selection, g_clrMenuSelBk);
        textColour = g_clrMenuSelText;
    }
    // Centres the image square in the row: a row of 25 gives (25 - 15 - 4) / 2 = 3. A row lower
    // than the square gives 0.
    const int f = std::max(0, static_cast<int>((r.bottom - r.top - m_nImageHeight - 4) / 2));
    if (hasImage) {
        DrawImage(dc, *record, r, f, state);
    } else if (checked) {
        const RECT square = {r.left + 1, r.top + f + 2, r.left + m_nImageWidth + 1, r.top + f + m_nImageHeight + 2};
        // For a menu, hwndItem holds the menu handle. The item's check bitmap is not drawn; its
        // presence only selects the round mark instead of the tick.
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_CHECKMARKS;
        ::GetMenuItemInfoA(reinterpret_cast<HMENU>(draw->hwndItem), draw->itemID, FALSE, &info);
        DrawCheckMark(dc, square, selected, info.hbmpChecked != nullptr);
    }
    DrawText(dc, *record, r, state, textColour);
}

void CSkinMenu::DrawImage(HDC dc, const stSkinMenuItem& item, const RECT& r, int f, UINT state)
{
    const bool selected = (state & ODS_SELECTED) != 0;
    const bool grayed = (state & (ODS_GRAYED | ODS_DISABLED)) != 0;
    const bool checked = (state & ODS_CHECKED) != 0;
    // With the default 16 by 15 image the rectangles nest: square is 20 by 19, inner 18 by 17, and
    // the image starts 2 pixels in, so filling inner leaves the frame of square untouched.
    const RECT inner = {r.left + 1, r.top + f + 1, r.left + m_nImageWidth + 3, r.top + f + m_nImageHeight + 3};
    const RECT square = {r.left, r.top + f, r.left + m_nImageWidth + 4, r.top + f + m_nImageHeight + 4};
    const COLORREF highlight = ::GetSysColor(COLOR_3DHILIGHT);
    const COLORREF shadow = ::GetSysColor(COLOR_3DSHADOW);
    FrameIn(dc, inner, g_clrMenuBk);
    const int x = r.left + 2;
    const int y = r.top + f + 2;
    if (grayed) {
        FrameIn(dc, square, g_clrMenuBk);
        // Embossed: the image's shape in highlight one pixel down-right,
        // then in shadow in place.
        HICON icon = ImageList_GetIcon(*item.pImageList, item.nImageIndex, ILD_NORMAL);
        if (icon) {
            ::DrawState(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, x, y, 0, 0, DST_ICON | DSS_DISABLED);
            ::DestroyIcon(icon);
        }
        return;
    }
    if (selected) {
        Fill(dc, inner, g_clrMenuBk);
        // Sunken when the item is also checked, raised when it is only selected.
        if (NewShell())
            checked ? Frame3D(dc, square, shadow, highlight) : Frame3D(dc, square, highlight, shadow);
    } else if (checked) {
        Fill(dc, inner, ::GetSysColor(COLOR_3DLIGHT));
        if (NewShell())
            Frame3D(dc, square, shadow, highlight);
    } else {
        Fill(dc, inner, g_clrMenuBk);
        FrameIn(dc, square, g_clrMenuBk);
    }
    item.pImageList->Draw(dc, item.nImageIndex, x, y, ILD_TRANSPARENT);
}

void CSkinMenu::DrawCheckMark(HDC dc, const RECT& square, bool selected, bool hasCheckBitmap)
{
    Fill(dc, square, selected || !NewShell() ? ::GetSysColor(COLOR_MENU) : ::GetSysColor(COLOR_3DLIGHT));
    if (NewShell())
        Frame3D(dc, square, ::GetSysColor(COLOR_3DSHADOW), ::GetSysColor(COLOR_3DHILIGHT));
    const COLORREF ink = ::GetSysColor(COLOR_MENUTEXT);
    if (hasCheckBitmap) {
        CBrush brush;
        CPen pen;
        brush.CreateSolidBrush(ink);
        pen.CreatePen(PS_SOLID, 1, ink);
        CSelectObject b(dc, brush.GetSafeHandle());
        CSelectObject p(dc, pen.GetSafeHandle());
        ::Ellipse(dc, square.left + 5, square.top + 4, square.left + 11, square.top + 10);
        return;
    }
    const int x = square.left + 4;
    const int y = square.top + 4;
    // The tick fills a 7 by 7 field. These points make the short left stroke and thicken the tip;
    // the loop draws the rising stroke, from (2,5), (2,6) and (3,3) to (5,2), (5,3) and (6,0). The
    // offsets do not follow the image size fields.
    const POINT fixed[] = {{0, 2}, {0, 3}, {0, 4}, {1, 3}, {1, 4}, {1, 5}, {2, 4}, {6, 1}, {6, 2}};
    for (const POINT& p : fixed)
        ::SetPixel(dc, x + p.x, y + p.y, ink);
    for (int i = 0; i < 4; ++i) {
        ::SetPixel(dc, x + 2 + i, y + 5 - i, ink);
        ::SetPixel(dc, x + 2 + i, y + 6 - i, ink);
        ::SetPixel(dc, x + 3 + i, y + 3 - i, ink);
    }
}

void CSkinMenu::DrawText(HDC dc, const stSkinMenuItem& item, const RECT& r, UINT state, COLORREF textColour)
{
    if (item.strText.empty())
        return;
    RECT text = {r.left + m_nImageWidth + 9, r.top - 1, r.right, r.bottom - 1};
    std::wstring label = item.strText;
    std::wstring accelerator;
    const size_t tab = item.strText.find(L'\t');
    if (tab != std::wstring::npos) {
        label = item.strText.substr(0, tab);
        // The label ends at the first tab and the accelerator starts after the last, so with two
        // tabs the part between them is not drawn.
        accelerator = item.strText.substr(item.strText.rfind(L'\t') + 1);
        text.right -= m_nImageWidth;
    }
    ::SetBkMode(dc, TRANSPARENT);
    auto draw = [&](RECT at, COLORREF colour) {
        ::SetTextColor(dc, colour);
        ::DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &at, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
        if (!accelerator.empty())
            ::DrawTextW(dc, accelerator.c_str(), static_cast<int>(accelerator.size()), &at,
                        DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
    };
    const bool grayed = (state & (ODS_GRAYED | ODS_DISABLED)) != 0;
    if (!grayed) {
        draw(text, textColour);
    } else if (state & ODS_SELECTED) {
        draw(text, g_clrMenuBk);
    } else {
        RECT shifted = text;
        ::OffsetRect(&shifted, 1, 1);
        // The light copy goes first, so that the gray text lies over it and only an edge of light
        // shows.
        draw(shifted, ::GetSysColor(COLOR_3DHILIGHT));
        draw(text, ::GetSysColor(COLOR_GRAYTEXT));
    }
}

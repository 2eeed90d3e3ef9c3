// A menu handle, owned by the object when it created or loaded it.
#pragma once

#include <windows.h>

// Holds one menu handle, which the destructor destroys together with its submenus unless Detach
// gave it away. CreateMenu and CreatePopupMenu go through Attach, and the item calls act on the
// held handle. A menu set on a window is destroyed with that window, so it must be detached here
// first.
class CMenu
{
public:
    CMenu() = default;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;
    virtual ~CMenu()
    {
        if (m_hMenu)
            ::DestroyMenu(Detach());
    }

    HMENU m_hMenu = nullptr;
    operator HMENU() const { return m_hMenu; }
    HMENU GetSafeHmenu() const { return m_hMenu; }

    BOOL Attach(HMENU menu)
    {
        // Replacing a held handle would lose the first menu undestroyed.
        if (m_hMenu || !menu)
            return FALSE;
        m_hMenu = menu;
        return TRUE;
    }
    HMENU Detach()
    {
        HMENU menu = m_hMenu;
        m_hMenu = nullptr;
        return menu;
    }
    BOOL CreateMenu() { return Attach(::CreateMenu()); }
    BOOL CreatePopupMenu() { return Attach(::CreatePopupMenu()); }

    int GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
    // UINT(-1) for an item that opens a submenu.
    UINT GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
    // The submenu still belongs to this menu; another CMenu attached to it must detach it before
    // going.
    HMENU GetSubMenu(int position) const { return ::GetSubMenu(m_hMenu, position); }
    // `item` is a command id unless `enable` contains MF_BYPOSITION; the result is the previous
    // state, or UINT(-1) when there is no such item.
    UINT EnableMenuItem(UINT item, UINT enable) { return ::EnableMenuItem(m_hMenu, item, enable); }
    UINT CheckMenuItem(UINT item, UINT check) { return ::CheckMenuItem(m_hMenu, item, check); }
    // The chosen command with TPM_RETURNCMD, else whether it succeeded.
    BOOL TrackPopupMenu(UINT flags, int x, int y, HWND owner) const
    {
        return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner, nullptr);
    }

    // Hooks for owner-drawn items: a derived class overrides them, and these leave the structures
    // untouched.
    virtual void MeasureItem(MEASUREITEMSTRUCT*) {}
    virtual void DrawItem(DRAWITEMSTRUCT*) {}
};

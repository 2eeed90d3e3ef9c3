/*
 * Turns two system-wide hot keys into actions on the lobby's windows. The dialog's window and its
 * two atoms, which serve as hot key ids, must exist before RegisterHotKeys is called. The boss key
 * flips between hiding and showing the thread's windows, and g_bBossHidden carries that state to
 * other dialogs.
 */
#include "ui/dialogs/DlgHotKey.h"

#include <algorithm>

#include "net/util/WindowUtil.h"
#include "ui/skin/HallMainWindow.h"
#include "ui/skin/UiResource.h"

BOOL g_bBossHidden = FALSE;

namespace {

// The high byte holds the MOD_ flags and the low byte the virtual key: 0x06 is MOD_CONTROL |
// MOD_SHIFT, 0x20 is VK_SPACE.
constexpr WORD kDefaultBossKey = 0x0620;     // Ctrl+Shift+Space
constexpr WORD kDefaultShowTopKey = 0x0174;  // Alt+F5

// A stale atom of an earlier process is replaced by a fresh one.
ATOM RenewAtom(const std::string& name)
{
    if (ATOM stale = ::GlobalFindAtomA(name.c_str()))
        ::GlobalDeleteAtom(stale);
    return ::GlobalAddAtomA(name.c_str());
}

// Windows keeps an old hot key beside a new one with the same window and id, so without
// unregistering first the former key would go on firing.
void Register(HWND window, ATOM id, WORD value)
{
    ::UnregisterHotKey(window, id);
    ::RegisterHotKey(window, id, HIBYTE(value), LOBYTE(value));  // a key held elsewhere just never fires
}

}  // namespace

CDlgHotKey::CDlgHotKey(HWND parent) : CDialog(IDD_HOTKEY, parent) {}

CDlgHotKey::~CDlgHotKey()
{
    // The window goes first: OnDestroy still needs the atoms to unregister the keys.
    DestroyWindow();
    for (ATOM id : {m_nBossId, m_nTopId}) {
        if (id)
            ::GlobalDeleteAtom(id);
    }
}

BOOL CDlgHotKey::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_nBossId = RenewAtom(m_strBossAtom);
    m_nTopId = RenewAtom(m_strTopAtom);
    return TRUE;
}

void CDlgHotKey::OnDestroy()
{
    UnregisterHotKeys();
    CDialog::OnDestroy();
}

void CDlgHotKey::UnregisterHotKeys()
{
    ::UnregisterHotKey(m_hWnd, m_nBossId);
    ::UnregisterHotKey(m_hWnd, m_nTopId);
}

void CDlgHotKey::RegisterHotKeys()
{
    IHallMainWindow* main = GetHallMainWindow();
    if (!main || !m_hWnd)
        return;
    WORD boss = main->GetBossKey();
    if (boss == 0) {
        boss = kDefaultBossKey;
        main->SetBossKey(boss);
    }
    const WORD top = main->GetShowTopKey() ? main->GetShowTopKey() : kDefaultShowTopKey;
    Register(m_hWnd, m_nBossId, boss);
    Register(m_hWnd, m_nTopId, top);
}

void CDlgHotKey::OnHotKey(int id, UINT, UINT)
{
    IHallMainWindow* main = GetHallMainWindow();
    if (id == m_nBossId) {
        if (main)
            main->SendBossKeyToRooms();
        SetWindowPos(nullptr, -100, -100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
        m_bHidden = !m_bHidden;
        // Set before the windows are shown again, so code that runs while they appear already sees
        // the new state.
        g_bBossHidden = m_bHidden;
        if (m_bHidden)
            m_arrKeptHidden = HideThreadWindows();
        else
            ShowThreadWindows();
        return;
    }
    if (id == m_nTopId && main) {
        main->BringToFront();
        if (CWindow* window = CApplication::GetMainWindow())
            window->SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    }
    Invalidate();
}

void CDlgHotKey::ShowThreadWindows()
{
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM self) {
            // Windows created while the lobby was hidden are not in this list, so they are shown
            // here for the first time.
            const auto& kept = reinterpret_cast<CDlgHotKey*>(self)->m_arrKeptHidden;
            if (std::find(kept.begin(), kept.end(), window) == kept.end())
                ::ShowWindow(window, SW_SHOW);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(this));
}

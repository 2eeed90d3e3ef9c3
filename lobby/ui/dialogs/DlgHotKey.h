// The lobby's two system-wide hot keys, owned by an invisible child dialog
// of the main window: the boss key hides every window of the lobby at once
// and brings back exactly those when pressed again; the show-on-top key
// brings the main window to the front.
#pragma once

#include <string>
#include <vector>

#include "Dialog.h"

// TRUE while the boss key keeps the lobby hidden; nothing pops up meanwhile.
extern BOOL g_bBossHidden;

class CDlgHotKey : public CDialog
{
public:
    explicit CDlgHotKey(HWND parent = nullptr);
    ~CDlgHotKey() override;

    // Registers both keys again with the main window's current settings; a
    // boss key of 0 becomes Ctrl+Shift+Space (written back), a show-on-top
    // key of 0 registers Alt+F5.
    void RegisterHotKeys();
    // Neither key fires any more.
    void UnregisterHotKeys();

    ATOM GetBossId() const { return m_nBossId; }
    ATOM GetTopId() const { return m_nTopId; }

protected:
    BOOL OnInitDialog() override;
    void OnHotKey(int id, UINT modifiers, UINT key) override;
    void OnDestroy() override;

private:
    void ShowThreadWindows();

    std::string m_strBossAtom = "LUMOGAMEBOSSHOTKEY";
    std::string m_strTopAtom = "LUMOGAMESHOWTOPHOTKEY";
    ATOM m_nBossId = 0;
    ATOM m_nTopId = 0;
    BOOL m_bHidden = FALSE;
    std::vector<HWND> m_arrKeptHidden;  // already invisible when the lobby was hidden
};

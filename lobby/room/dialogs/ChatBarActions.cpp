/*
 * Carries out the chat bar's font, face and phrase choices against the room's skin. The phrase
 * menu works in two stages: showing it reloads the phrases into the skin's map and posts the
 * chosen command, and running that command later looks the phrase up in the same map. The function
 * that tracks the menu is shared by the whole program and can be replaced.
 */
#include "room/dialogs/ChatBarActions.h"

#include "RichEditCtrl.h"
#include "net/wire/CurrentUser.h"
#include "room/dialogs/DialogsResource.h"
#include "room/dialogs/DlgPhraseSetting.h"
#include "store/Setting.h"
#include "ui/controls/SkinMenu.h"
#include "ui/dialogs/DlgChatFont.h"
#include "ui/dialogs/PicPopup.h"
#include "ui/skin/SkinConfig.h"
#include "ui/skin/SkinGlobals.h"

namespace {

UINT TrackAtCursor(HMENU menu, POINT screenPoint, HWND owner)
{
    // TPM_RETURNCMD gives back the chosen command, or 0 when the menu is dismissed. TPM_NONOTIFY
    // keeps the owner from being notified of the choice as well.
    return static_cast<UINT>(
        ::TrackPopupMenu(menu, TPM_NONOTIFY | TPM_RETURNCMD, screenPoint.x, screenPoint.y, 0, owner, nullptr));
}

PhraseMenuTracker g_tracker = &TrackAtCursor;

}  // namespace

BOOL ChooseChatFont(HWND owner, const RECT& button, CSkinConfig& skin, CSetting& setting)
{
    CChatTextFormat& format = skin.m_fmtChat;
    CDlgChatFont dialog(owner);
    dialog.SetAnchorRect(button.left, button.top, button.right, button.bottom);
    dialog.m_clrColour = RGB(format.nRed, format.nGreen, format.nBlue);
    // A height other than 180 selects the second size, so an unexpected value still opens the
    // dialog on a valid entry.
    dialog.m_nSizeIndex = format.nHeight == 180 ? 0 : 1;
    dialog.m_pSkin = &skin;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // A colour of -1 from the dialog keeps the chat text's present colour.
    const COLORREF colour = dialog.m_clrColour == static_cast<COLORREF>(-1)
                                ? RGB(format.nRed, format.nGreen, format.nBlue)
                                : dialog.m_clrColour;
    // Starting from a new format gives the fields not set below their defaults instead of
    // leftovers from the old format.
    CChatTextFormat chosen;
    chosen.nFlag = 0;
    chosen.bFlag1 = 0;
    chosen.bFlag2 = 0;
    chosen.nHeight = CDlgChatFont::HeightOfSize(dialog.m_nSizeIndex);
    chosen.nRed = GetRValue(colour);
    chosen.nGreen = GetGValue(colour);
    chosen.nBlue = GetBValue(colour);
    format = chosen;
    setting.fontclr = colour;
    setting.fontsize = chosen.nHeight;
    setting.SavePersonalSetting(std::to_string(g_CurrentUser.nUserId));
    return TRUE;
}

void PickChatFace(CRichEditCtrl& edit, const RECT& button, CSkinConfig& skin)
{
    // The tips are built in the order of the faces, so the picker's index serves both lists.
    const auto& faces = skin.m_faces.Faces();
    std::vector<std::string> tips;
    for (const stFaceItem& face : faces)
        tips.push_back(face.strTip + " " + face.strCode);
    CPicPopup picker;
    picker.SetColors(g_clrMenuFrameLine, g_clrMenuSelBk, g_clrMenuText, RGB(255, 255, 255));
    // A picker that fails to open, a cancelled one and an index outside the list all end in the
    // else branch, which leaves the text as it is.
    if (picker.Init(button.left, button.top, skin.m_faces.FaceImages(), tips, edit.GetParent()) &&
        picker.DoModal() == PIC_POPUP_CHOSEN && picker.m_nCurrent >= 0 &&
        static_cast<size_t>(picker.m_nCurrent) < faces.size()) {
        edit.ReplaceSel(faces[static_cast<size_t>(picker.m_nCurrent)].strCode, TRUE);
    } else {
        const long end = edit.GetTextLength();
        edit.SetSel(end, end);
    }
    ::SetFocus(edit);
}

CSkinMenu* BuildPhraseMenu(CSkinMenu& menu, CSkinConfig& skin)
{
    skin.LoadPhrases(CDlgPhraseSetting::PhraseFilePath());
    if (!menu.LoadMenu(IDR_PHRASE_MENU))
        return nullptr;
    CSkinMenu* popup = nullptr;
    // The popup is recognised by the settings command it holds in the resource, so the search must
    // come before its items are removed.
    if (!menu.FindItem(kPhraseSettingsCommand, &popup) || !popup)
        return nullptr;
    while (popup->GetMenuItemCount() > 0)
        popup->RemoveMenu(0, MF_BYPOSITION);
    for (const auto& [number, phrase] : skin.m_mapPhrases) {
        // Phrase 100 gets command 9900, the last one; phrase 101 would pass it and gets no item.
        if (kPhraseCommandBase + static_cast<UINT>(number) <= kPhraseCommandLast)
            popup->AppendMenu(phrase.c_str(), MF_OWNERDRAW, kPhraseCommandBase + static_cast<UINT>(number));
    }
    return popup;
}

void SetPhraseMenuTracker(PhraseMenuTracker tracker)
{
    g_tracker = tracker ? tracker : &TrackAtCursor;
}

void ShowPhraseMenu(HWND roomWindow, HWND menuOwner, CSkinConfig* skin)
{
    if (!skin)
        return;
    CSkinMenu menu;
    CSkinMenu* popup = BuildPhraseMenu(menu, *skin);
    if (!popup)
        return;
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    // Posting lets this function return and its local menu go away before the command runs. A
    // result of 0 posts nothing.
    if (const UINT command = g_tracker(*popup, cursor, menuOwner))
        ::PostMessageA(roomWindow, WM_COMMAND, command, 0);
}

void RunPhraseCommand(UINT command, CSkinConfig* skin, HWND dialogParent,
                      const std::function<void(const std::string&)>& send)
{
    if (!skin || skin->m_mapPhrases.empty() || command < kPhraseCommandBase || command > kPhraseCommandLast)
        return;
    // This is command 9801, so phrase 1 opens the dialog and its text is not sent.
    if (command == kPhraseSettingsCommand) {
        CDlgPhraseSetting dialog(dialogParent);
        dialog.DoModal();
        return;
    }
    // Command 9805 looks up phrase 5. The map may have gaps, so a number inside the range can
    // still find nothing.
    const auto phrase = skin->m_mapPhrases.find(static_cast<int>(command - kPhraseCommandBase));
    if (phrase != skin->m_mapPhrases.end())
        send(phrase->second);
}

// What the room window does for its chat input bar's buttons and for the
// phrase menu's commands: the chat font, the face picker, the phrase menu
// built from config\phrase.xml, and a chosen phrase sent or the phrases
// dialog opened. The room window calls these with its first skin.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

class CRichEditCtrl;
class CSetting;
class CSkinConfig;
class CSkinMenu;

// The phrase menu's commands: 9800 + the phrase's number in the file; the
// file's first phrase is the way into the phrases dialog.
constexpr UINT kPhraseCommandBase = 9800;
constexpr UINT kPhraseSettingsCommand = kPhraseCommandBase + 1;
constexpr UINT kPhraseCommandLast = 9900;

// The chat font dialog under the button. On OK the skin's chat text takes
// the size (180 or 240 twips) and colour in 宋体 on white, and the user's
// settings keep both, saved at once. TRUE on OK.
BOOL ChooseChatFont(HWND owner, const RECT& button, CSkinConfig& skin, CSetting& setting);

// The face picker at the button's top left; a picked face's code replaces
// the edit's selection (one undoable change), else the caret goes to the
// end.
void PickChatFace(CRichEditCtrl& edit, const RECT& button, CSkinConfig& skin);

// Reads the phrases again from the file and puts them into the first popup
// of the phrase menu in place of its items; the popup, or null when the
// menu cannot be loaded.
CSkinMenu* BuildPhraseMenu(CSkinMenu& menu, CSkinConfig& skin);
// The phrase menu at the cursor, owned by the main window; a chosen
// command is posted to the room window.
void ShowPhraseMenu(HWND roomWindow, HWND menuOwner, CSkinConfig* skin);
// What tracks the menu (TrackPopupMenu returning the command); tests put
// their own in its place. Null restores the default.
using PhraseMenuTracker = UINT (*)(HMENU menu, POINT screenPoint, HWND owner);
void SetPhraseMenuTracker(PhraseMenuTracker tracker);

// A phrase command: the settings entry opens the phrases dialog; phrase n
// goes to `send` as a typed line. Nothing without phrases or for a number
// without a phrase.
void RunPhraseCommand(UINT command, CSkinConfig* skin, HWND dialogParent,
                      const std::function<void(const std::string&)>& send);

// What the chat input bar asks of its room window: the line to send, the
// arrow keys' recall, the font, face and phrase choosers (ChatBarActions.h
// does their work), and the skin its buttons take. The room window
// implements it; tests use doubles.
#pragma once

#include <windows.h>

#include <string>

class CSkinConfig;

class IChatInputOwner
{
public:
    virtual ~IChatInputOwner() = default;

    // A typed line, blanks trimmed, never empty.
    virtual void SendChatLine(const std::string& text) = 0;
    // Up (-1) or Down (1) in the input line.
    virtual void RecallSentLine(int direction) = 0;
    // The button's screen rectangle anchors each chooser.
    virtual void OpenFontChooser(const RECT& button) = 0;
    virtual void OpenFacePicker(const RECT& button) = 0;
    virtual void OpenPhraseMenu() = 0;
    // The room's first skin configuration, or null.
    virtual CSkinConfig* GetChatSkin() = 0;
};

// What the chat input bar asks of its room window: the line to send, the
// arrow keys' recall, the font, face and phrase choosers (ChatBarActions.h
// does their work), and the skin its buttons take. The room window
// implements it; tests use doubles.
#pragma once

#include <windows.h>

#include <functional>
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
    // Runs a modal step of the bar (its length message): a room closed
    // meanwhile deletes the bar only after the step has returned.
    virtual void KeepOpenDuring(const std::function<void()>& modalStep) { modalStep(); }
};

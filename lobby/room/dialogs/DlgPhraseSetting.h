// The ten quick phrases of the chat bar's phrase menu ("短语设置"), read
// from and written to the program's config\phrase.xml through the scene
// skin's phrase table. OK checks every phrase (not empty, at most 80 bytes,
// no forbidden word) and rewrites the file; the file keeps the menu's way
// back into this dialog, "短语设置......", as its first item.
#pragma once

#include <array>
#include <string>

#include "room/dialogs/RoomSkinDialog.h"

class CSkinConfig;

class CDlgPhraseSetting : public CRoomSkinDialog
{
public:
    static constexpr int kPhraseCount = 10;
    static constexpr size_t kMaxPhraseBytes = 80;
    // The menu entry that opens this dialog, saved after the ten phrases.
    static constexpr const char* kSettingsEntry = "短语设置......";

    // Reads the phrases of the scene skin (g_pSkinConfig); none without it.
    explicit CDlgPhraseSetting(HWND parent);

    static std::string PhraseFilePath();
    // The phrases that Reset puts into the edits.
    static const std::array<const char*, kPhraseCount>& BuiltInPhrases();

    std::array<std::string, kPhraseCount> m_arrPhrases;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(UINT code, UINT id, HWND control) override;

private:
    void ShowPhrases();
    void ReadPhrases();
    // The first failing phrase's message and focus; TRUE when all pass.
    BOOL CheckPhrases();
    void WarnWhenTooLong(UINT editId);

    CSkinButton m_btnReset;
    CSkinButton m_btnOK;
    CSkinButton m_btnCancel;
};

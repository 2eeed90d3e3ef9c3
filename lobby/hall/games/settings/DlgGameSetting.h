// The settings of a chat room's game: its program and arguments, how the
// microphone is taken (voice activation or a push-to-talk key), the
// lobby's call-out key, the microphone input volume of the sound card, the
// voice output volume and the activation sensitivity. Modal.
//
// The two voice values go to the game's registry record as soon as their
// sliders are released (Cancel keeps them). The call-out key and the
// microphone mode go to the personal settings on OK; the program, the
// arguments and the push-to-talk key are read by the caller after IDOK.
#pragma once

#include <string>

#include "settings/GameSettingHosts.h"
#include "settings/MixerControl.h"
#include "ui/controls/FlatComboBox.h"
#include "ui/controls/SkinButton.h"
#include "ui/controls/SkinSliderCtrl.h"
#include "ui/skin/SkinDialog.h"

class CGameRegistry;

class CDlgGameSetting : public CSkinDialog
{
public:
    // Reads the push-to-talk key, the program and its arguments from the
    // record, which must outlive the dialog.
    CDlgGameSetting(const std::string& displayName, CGameRegistry* registry, IGameSettingRoom* room,
                    IGameSettingLobby* lobby, HWND parent);
    ~CDlgGameSetting() override;

    const std::string& GetExePath() const { return m_strExePath; }
    const std::string& GetExeArgument() const { return m_strExeArgument; }
    int GetAudioKey() const { return m_nAudioKey; }

    std::string m_strGameName;  // kept for the room window; not used here

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnPaint() override;
    BOOL OnCommand(UINT code, UINT id, HWND control) override;
    LRESULT OnNotify(NMHDR* header) override;

    // Asks the user for a program, starting from the path; false when none
    // was picked. Tests answer it themselves.
    virtual bool ChooseProgram(std::string& path);

private:
    void FillKeyCombo(CFlatComboBox& combo);
    void ShowHotKey(int hotKey, CFlatComboBox& combo, int ctrlId, int altId, int shiftId);
    int ReadHotKey(const CFlatComboBox& combo, int ctrlId, int altId, int shiftId) const;
    void ApplyMicMode(bool hotKey);
    bool IsChecked(int id) const;
    void OpenMicrophoneMixer(CMixerControl& mixer);
    // The check's message with caption 102; the dialog stays open.
    void Refuse(const char* message);
    bool TestRegisterTalkKey(int hotKey);

    std::string m_strDisplayName;
    CGameRegistry* m_pRegistry;
    IGameSettingRoom* m_pRoom;
    IGameSettingLobby* m_pLobby;
    std::string m_strExePath;
    std::string m_strExeArgument;
    int m_nAudioKey;
    int m_nInitialAudioKey;
    int m_nInitialShowTopKey = 0;
    int m_nInitialMicMode = 0;
    bool m_bSoundTest = false;

    CSkinButton m_btnOK, m_btnCancel, m_btnBrowse;
    CFlatComboBox m_cbTalkKey, m_cbCallKey;
    CSkinSliderCtrl m_sliderMic, m_sliderOutput, m_sliderSensitivity;
};

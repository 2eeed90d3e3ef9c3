/*
 * Runs the settings dialog for a game's program, its hot keys and its voice options. OnInitDialog
 * fills the controls from the registry record, the lobby and the microphone mixer, and keeps
 * starting values to compare with later. The sliders act as soon as they are released, in
 * OnNotify, while the other entries wait for OnOK, which checks them before it stores any. OnOK
 * puts the path, arguments and talk key into members and hands the call key and microphone mode to
 * the lobby if they changed. The room pointer may be null; the registry and lobby pointers are
 * used without a test.
 */
#include "settings/DlgGameSetting.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <cctype>

#include "DeviceContext.h"
#include "net/util/FileUtil.h"
#include "net/util/UserMessage.h"
#include "res/GamesResource.h"
#include "room/core/HotKeyNames.h"
#include "store/GameRegistry.h"
#include "ui/skin/UiResource.h"

namespace {

// A hot key is one number, with RegisterHotKey's modifiers in the high byte and the virtual key in
// the low one: 0x174 is MOD_ALT (1) and VK_F5 (0x74).
const int kDefaultShowTopKey = 0x174;  // Alt+F5
const int kOutputMin = -20, kOutputMax = 2;
const int kSensitivityMin = 5, kSensitivityMax = 95;
// Both the typing limit of the edit boxes and the length OnOK reads back; if the second were
// smaller, a long path would be cut.
const int kMaxPathText = 255;

// A digit or a letter without modifiers would fire while typing.
bool IsBareLetterOrDigit(int hotKey)
{
    // A modifier lifts the value above 0xFF, so only unmodified keys can fall in this range: A is
    // 0x41 and is caught, Ctrl+A is 0x241 and is not. The codes 0x3A to 0x40 between the digits
    // and the letters are caught too.
    return hotKey >= 0x30 && hotKey <= 0x5A;
}

bool EndsWithExe(const std::string& path)
{
    // A shorter path would wrap the subtraction below and make substr throw.
    if (path.size() < 4)
        return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".exe";
}

std::string ItemText(HWND dialog, int id, int most)
{
    // The extra character is for the terminator GetDlgItemTextA writes. The resize then cuts the
    // text to the length copied, so an empty or failed read gives an empty string.
    std::string text(static_cast<size_t>(most) + 1, '\0');
    const int length = ::GetDlgItemTextA(dialog, id, &text[0], most + 1);
    text.resize(static_cast<size_t>(std::max(length, 0)));
    return text;
}

} // namespace

// The registry is read while the members are initialised, so it must not be null. Members are
// initialised in the order the class declares them, so m_nAudioKey must stay declared before
// m_nInitialAudioKey, which copies it.
CDlgGameSetting::CDlgGameSetting(const std::string& displayName, CGameRegistry* registry, IGameSettingRoom* room,
                                 IGameSettingLobby* lobby, HWND parent)
    : CSkinDialog(IDD_GAME_SETTING, parent),
      m_strDisplayName(displayName),
      m_pRegistry(registry),
      m_pRoom(room),
      m_pLobby(lobby),
      m_strExePath(registry->GetExePath()),
      m_strExeArgument(registry->GetExeArgument()),
      m_nAudioKey(static_cast<int>(registry->GetAudioKey() & 0xFFFF)),
      m_nInitialAudioKey(m_nAudioKey)
{
}

CDlgGameSetting::~CDlgGameSetting()
{
    m_bSoundTest = false;  // the test sound ends with the dialog
}

BOOL CDlgGameSetting::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    // The controls are attached before anything else because the skin, combo and slider calls
    // below work through these members.
    m_btnOK.SubclassDlgItem(IDOK, m_hWnd);
    m_btnCancel.SubclassDlgItem(IDCANCEL, m_hWnd);
    m_btnBrowse.SubclassDlgItem(IDC_SETTING_BROWSE, m_hWnd);
    m_cbTalkKey.SubclassDlgItem(IDC_SETTING_TALK_KEY, m_hWnd);
    m_cbCallKey.SubclassDlgItem(IDC_SETTING_CALL_KEY, m_hWnd);
    m_sliderMic.SubclassDlgItem(IDC_SETTING_MIC_VOLUME, m_hWnd);
    m_sliderOutput.SubclassDlgItem(IDC_SETTING_OUT_VOLUME, m_hWnd);
    m_sliderSensitivity.SubclassDlgItem(IDC_SETTING_SENSITIVITY, m_hWnd);
    TakeSkinsFromMainWindow();
    if (m_pControlSkin) {
        ApplyButtonSkin(m_btnOK);
        ApplyButtonSkin(m_btnCancel);
        ApplyButtonSkin(m_btnBrowse);
    }

    m_strTitle = "游戏设置";
    if (!m_strDisplayName.empty())
        m_strTitle += " - " + m_strDisplayName;
    SetWindowText(m_strTitle);

    FillKeyCombo(m_cbTalkKey);
    FillKeyCombo(m_cbCallKey);
    ShowHotKey(m_nAudioKey, m_cbTalkKey, IDC_SETTING_TALK_CTRL, IDC_SETTING_TALK_ALT, IDC_SETTING_TALK_SHIFT);
    m_nInitialShowTopKey = m_pLobby->GetShowTopKey() & 0xFFFF;
    // A stored 0 is shown as the default key. The default also becomes the starting value, so OnOK
    // passes the key to the lobby only if the user picks another one.
    if (!m_nInitialShowTopKey)
        m_nInitialShowTopKey = kDefaultShowTopKey;
    ShowHotKey(m_nInitialShowTopKey, m_cbCallKey, IDC_SETTING_CALL_CTRL, IDC_SETTING_CALL_ALT, IDC_SETTING_CALL_SHIFT);

    ::SendDlgItemMessageA(m_hWnd, IDC_SETTING_EXE_PATH, EM_LIMITTEXT, kMaxPathText, 0);
    ::SendDlgItemMessageA(m_hWnd, IDC_SETTING_EXE_ARGS, EM_LIMITTEXT, kMaxPathText, 0);
    ::SetDlgItemTextA(m_hWnd, IDC_SETTING_EXE_PATH, m_strExePath.c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_SETTING_EXE_ARGS, m_strExeArgument.c_str());

    CMixerControl mixer;
    OpenMicrophoneMixer(mixer);
    long left = -1, right = -1;
    if (mixer.HasControl()) {
        m_sliderMic.SetRange(mixer.GetMinimum(), mixer.GetMaximum(), TRUE);
        // Both channels start at -1; the slider follows the right one unless that is still -1, and
        // then the left.
        if (mixer.GetValue(left, right) == 1)
            m_sliderMic.SetPos(right != -1 ? right : left);
    } else {
        m_sliderMic.SetRange(0, 0, TRUE);
    }

    m_sliderOutput.SetRange(kOutputMin, kOutputMax, TRUE);
    // A stored volume outside the slider's range is shown at the nearer end: -30 as -20, 10 as 2.
    m_sliderOutput.SetPos(std::clamp(static_cast<int>(m_pRegistry->GetVolume()), kOutputMin, kOutputMax));

    m_sliderSensitivity.SetRange(kSensitivityMin, kSensitivityMax, TRUE);
    // Any stored type other than 1 counts as voice activation, so the starting mode is 0 or 1 and
    // can be compared with the one OnOK reads from the buttons.
    m_nInitialMicMode = m_pLobby->GetMicActiveType() == 1 ? 1 : 0;
    ApplyMicMode(m_nInitialMicMode == 1);
    m_sliderSensitivity.SetPos(m_pRegistry->GetVolumeSensitivity());
    return TRUE;
}

void CDlgGameSetting::OpenMicrophoneMixer(CMixerControl& mixer)
{
    // Asks for the microphone's volume on the recording line, not for its level in playback.
    // OnInitDialog and OnNotify each open it anew for a mixer object of their own.
    mixer.Open(m_hWnd, MIXERLINE_COMPONENTTYPE_DST_WAVEIN, MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE,
               MIXERCONTROL_CONTROLTYPE_VOLUME);
}

void CDlgGameSetting::FillKeyCombo(CFlatComboBox& combo)
{
    // Entries are added in list order because the combo's selection index is used directly as the
    // key index in ShowHotKey and ReadHotKey; a combo that sorts its entries would break that
    // match.
    for (int i = 0; i < kHotKeyListSize; ++i)
        combo.AddString(HotKeyEntry(i).pszName);
}

void CDlgGameSetting::ShowHotKey(int hotKey, CFlatComboBox& combo, int ctrlId, int altId, int shiftId)
{
    int ctrl = 0, alt = 0, shift = 0;
    combo.SetCurSel(HotKeyToKeyIndex(hotKey, &ctrl, &alt, &shift));
    ::CheckDlgButton(m_hWnd, ctrlId, ctrl ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, altId, alt ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, shiftId, shift ? BST_CHECKED : BST_UNCHECKED);
}

int CDlgGameSetting::ReadHotKey(const CFlatComboBox& combo, int ctrlId, int altId, int shiftId) const
{
    // GetCurSel gives -1 when nothing is selected, which is read as the first entry of the key
    // list.
    return KeyIndexToHotKey(std::max(combo.GetCurSel(), 0), IsChecked(ctrlId), IsChecked(altId), IsChecked(shiftId));
}

bool CDlgGameSetting::IsChecked(int id) const
{
    return ::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED;
}

// Used at the start and on each click of the two mode buttons, so the marks and the enabled
// controls stay in step: hot key mode opens the talk key and its modifiers and greys the
// sensitivity slider, voice mode does the reverse.
void CDlgGameSetting::ApplyMicMode(bool hotKey)
{
    ::CheckDlgButton(m_hWnd, IDC_SETTING_MIC_HOTKEY, hotKey ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_SETTING_MIC_VOICE, hotKey ? BST_UNCHECKED : BST_CHECKED);
    ::EnableWindow(m_sliderSensitivity, !hotKey);
    for (int id : {IDC_SETTING_TALK_KEY, IDC_SETTING_TALK_CTRL, IDC_SETTING_TALK_ALT, IDC_SETTING_TALK_SHIFT})
        ::EnableWindow(GetDlgItem(id), hotKey);
}

BOOL CDlgGameSetting::OnCommand(UINT code, UINT id, HWND control)
{
    switch (id) {
    case IDC_SETTING_MIC_VOICE:
    case IDC_SETTING_MIC_HOTKEY:
        if (code == BN_CLICKED) {
            ApplyMicMode(id == IDC_SETTING_MIC_HOTKEY);
            return TRUE;
        }
        break;
    case IDC_SETTING_BROWSE:
        if (code == BN_CLICKED) {
            // One less than MAX_PATH, so that the text and its terminator fit the buffer in
            // ChooseProgram.
            std::string path = ItemText(m_hWnd, IDC_SETTING_EXE_PATH, MAX_PATH - 1);
            if (ChooseProgram(path))
                ::SetDlgItemTextA(m_hWnd, IDC_SETTING_EXE_PATH, path.c_str());
            return TRUE;
        }
        break;
    case IDC_SETTING_SOUND_TEST:
        if (code == BN_CLICKED) {
            // The voice engine plays the test outside the lobby; switching
            // it on only takes the stored output volume.
            m_bSoundTest = !m_bSoundTest;
            if (m_bSoundTest)
                m_pRegistry->GetVolume();
            return TRUE;
        }
        break;
    }
    return CSkinDialog::OnCommand(code, id, control);
}

LRESULT CDlgGameSetting::OnNotify(NMHDR* header)
{
    // A trackbar sends this code when the mouse lets go of it, so a drag is applied once at its
    // end and not at each step.
    if (header->code != NM_RELEASEDCAPTURE)
        return CSkinDialog::OnNotify(header);
    switch (header->idFrom) {
    case IDC_SETTING_MIC_VOLUME: {
        CMixerControl mixer;
        OpenMicrophoneMixer(mixer);
        if (mixer.HasControl())
            mixer.SetValue(m_sliderMic.GetPos(), m_sliderMic.GetPos());
        break;
    }
    case IDC_SETTING_OUT_VOLUME:
        // Stored before the room is told, since the call to the room passes -1 and not the new
        // level. Without a room the level is only stored.
        m_pRegistry->SetVolume(m_sliderOutput.GetPos());
        if (m_pRoom)
            m_pRoom->ApplyVoiceVolume(-1);
        break;
    case IDC_SETTING_SENSITIVITY:
        m_pRegistry->SetVolumeSensitivity(m_sliderSensitivity.GetPos());
        if (m_pRoom)
            m_pRoom->ApplyVoiceSensitivity(-1);
        break;
    }
    return 0;
}

bool CDlgGameSetting::ChooseProgram(std::string& path)
{
    char file[MAX_PATH] = {};
    // string::copy writes no terminator; the zeroed buffer and the one character held back supply
    // it.
    path.copy(file, MAX_PATH - 1);
    OPENFILENAMEA choice = {};
    choice.lStructSize = sizeof(choice);
    choice.hwndOwner = m_hWnd;
    // The filter is a label and a pattern, each ended by a zero, and the list needs one more zero
    // at its end, which the literal's own terminator provides.
    choice.lpstrFilter = "应用程序(*.exe)\0*.exe\0";
    choice.lpstrFile = file;
    choice.nMaxFile = MAX_PATH;
    choice.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER;
    // Cancelling and failing look alike here, and both leave the caller's path untouched.
    if (!::GetOpenFileNameA(&choice))
        return false;
    path = file;
    return true;
}

void CDlgGameSetting::Refuse(const char* message)
{
    SkinMessageBoxId(message, IDS_PRODUCT_TITLE, m_hWnd, MB_OK, 0);
}

bool CDlgGameSetting::TestRegisterTalkKey(int hotKey)
{
    // The key is tried on the lobby's window under an atom of its own, and
    // given back at once: the chat-room panels register it for real.
    ATOM atom = ::GlobalFindAtomA("test_network_audio");
    // Added only when the lookup finds none, because each GlobalAddAtomA call on an existing name
    // raises its reference count.
    if (!atom)
        atom = ::GlobalAddAtomA("test_network_audio");
    HWND owner = m_pLobby->GetHotKeyWindow();
    // Registration fails when the combination is already taken, which is what the trial is meant
    // to find out.
    if (!::RegisterHotKey(owner, atom, (hotKey >> 8) & 0xFF, hotKey & 0xFF))
        return false;
    ::UnregisterHotKey(owner, atom);
    return true;
}

// Every check comes before the first change to a member or the lobby, so a refused entry leaves
// the dialog open with nothing stored by this method.
void CDlgGameSetting::OnOK()
{
    std::string path = ItemText(m_hWnd, IDC_SETTING_EXE_PATH, kMaxPathText);
    // Only leading blanks are removed. A path of nothing but blanks becomes empty, which is
    // accepted as no program and skips both file checks.
    path.erase(0, path.find_first_not_of(' ') == std::string::npos ? path.size() : path.find_first_not_of(' '));
    const std::string argument = ItemText(m_hWnd, IDC_SETTING_EXE_ARGS, kMaxPathText);
    if (!path.empty() && !FileExists(path)) {
        Refuse("所选择的游戏程序文件不存在,请重新设置");
        return;
    }
    if (!path.empty() && !EndsWithExe(path)) {
        Refuse("所选择的不是程序文件,请重新设置");
        return;
    }
    const int talkKey = ReadHotKey(m_cbTalkKey, IDC_SETTING_TALK_CTRL, IDC_SETTING_TALK_ALT, IDC_SETTING_TALK_SHIFT);
    if (IsBareLetterOrDigit(talkKey)) {
        Refuse("语音激活热键不能设置为单一的字母或数字！");
        return;
    }
    // An unchanged key is not tried: it may already be registered, and the trial would then fail
    // against the user's own setting.
    if (talkKey != m_nInitialAudioKey && !TestRegisterTalkKey(talkKey)) {
        Refuse("语音热键注册失败,请重新设置");
        return;
    }
    const int callKey = ReadHotKey(m_cbCallKey, IDC_SETTING_CALL_CTRL, IDC_SETTING_CALL_ALT, IDC_SETTING_CALL_SHIFT);
    if (IsBareLetterOrDigit(callKey)) {
        Refuse("平台呼出热键不能设置为单一的字母或数字！");
        return;
    }
    m_strExePath = path;
    m_strExeArgument = argument;
    m_nAudioKey = talkKey;

    const bool callKeyChanged = callKey != m_nInitialShowTopKey;
    if (callKeyChanged)
        m_pLobby->SetShowTopKey(callKey);
    const int micMode = IsChecked(IDC_SETTING_MIC_VOICE) ? 0 : 1;
    const bool micModeChanged = micMode != m_nInitialMicMode;
    if (micModeChanged)
        m_pLobby->SetMicActiveType(micMode);
    // One save covers both settings, and it comes after both setters so that it includes their new
    // values.
    if (callKeyChanged || micModeChanged)
        m_pLobby->SavePersonalSetting();
    EndDialog(IDOK);
}

void CDlgGameSetting::OnPaint()
{
    CPaintDC dc(m_hWnd);
    PaintSkin(dc);
}

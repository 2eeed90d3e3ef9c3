// The game settings dialog: its checks on OK, what it stores where, the
// voice sliders and the microphone mixer through a stand-in sound card.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "GamesTestSupport.h"
#include "res/GamesResource.h"
#include "settings/DlgGameSetting.h"
#include "settings/MixerApi.h"
#include "store/GameRegistry.h"

namespace {

// A record name of its own, deleted before and after each test, so stored values do not pass from
// one test to another.
const char kGame[] = "settest";

// Keeps what the dialog stores and notes the setter calls in order; the getters leave no trace, so
// an empty list means that nothing was changed.
class FakeLobby : public IGameSettingLobby
{
public:
    HWND GetHotKeyWindow() const override { return window; }
    int GetShowTopKey() const override { return showTopKey; }
    void SetShowTopKey(int hotKey) override
    {
        showTopKey = hotKey;
        calls.push_back("show-top " + std::to_string(hotKey));
    }
    int GetMicActiveType() const override { return micActiveType; }
    void SetMicActiveType(int type) override
    {
        micActiveType = type;
        calls.push_back("mic " + std::to_string(type));
    }
    void SavePersonalSetting() override { calls.push_back("save"); }

    HWND window = nullptr;
    int showTopKey = 0;
    int micActiveType = 0;
    std::vector<std::string> calls;
};

// Notes the panel number with each call, which shows whether the dialog addressed one panel or,
// with -1, all of them.
class FakeRoom : public IGameSettingRoom
{
public:
    void ApplyVoiceVolume(int panel) override { calls.push_back("volume " + std::to_string(panel)); }
    void ApplyVoiceSensitivity(int panel) override { calls.push_back("sensitivity " + std::to_string(panel)); }
    std::vector<std::string> calls;
};

// A sound card whose wave-in line has a line-in and a two-channel
// microphone with a volume of 0..65535.
class FakeMixer : public IMixerApi
{
public:
    UINT GetDeviceCount() override { return devices; }
    // The handle only has to be non-null, because CMixerControl takes null as "no mixer". The
    // count of open mixers goes back to 0 when each Open is matched by a Close.
    MMRESULT Open(HMIXER* mixer, UINT, HWND) override
    {
        *mixer = reinterpret_cast<HMIXER>(this);
        ++opened;
        return MMSYSERR_NOERROR;
    }
    MMRESULT GetCaps(HMIXER, MIXERCAPSA*) override { return MMSYSERR_NOERROR; }
    MMRESULT GetLineInfo(HMIXER, MIXERLINEA* line, DWORD flags) override
    {
        // The destination answers for whichever component type is asked. Its two connections make
        // CMixerControl query sources 0 and 1.
        if (flags == MIXER_GETLINEINFOF_COMPONENTTYPE) {
            line->dwDestination = 1;
            line->cConnections = 2;
            line->cChannels = 2;
            line->dwLineID = 100;
            return MMSYSERR_NOERROR;
        }
        // The microphone is source 1, behind the line-in, so the search has to go past a source of
        // the wrong kind.
        line->dwComponentType = line->dwSource == 1 ? MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE
                                                    : MIXERLINE_COMPONENTTYPE_SRC_LINE;
        line->dwLineID = 200 + line->dwSource;
        line->cChannels = 2;
        return MMSYSERR_NOERROR;
    }
    MMRESULT GetLineControl(HMIXER, MIXERLINECONTROLSA* controls) override
    {
        // Only the microphone's line, 200 + 1, has the control. A request that still carried the
        // destination's id 100 would fail, so a working slider proves that the source was
        // selected.
        if (controls->dwLineID != 201)
            return MIXERR_INVALCONTROL;
        controls->pamxctrl->dwControlID = 7;
        controls->pamxctrl->Bounds.dwMinimum = 0;
        controls->pamxctrl->Bounds.dwMaximum = 65535;
        return MMSYSERR_NOERROR;
    }
    MMRESULT GetDetails(HMIXER, MIXERCONTROLDETAILS* details) override
    {
        auto* values = static_cast<MIXERCONTROLDETAILS_UNSIGNED*>(details->paDetails);
        // Both values are filled without a look at the channel count; the buffer of CMixerControl
        // has room for two.
        values[0].dwValue = left;
        values[1].dwValue = right;
        return MMSYSERR_NOERROR;
    }
    MMRESULT SetDetails(HMIXER, MIXERCONTROLDETAILS* details) override
    {
        auto* values = static_cast<MIXERCONTROLDETAILS_UNSIGNED*>(details->paDetails);
        left = values[0].dwValue;
        right = values[1].dwValue;
        ++writes;
        return MMSYSERR_NOERROR;
    }
    void Close(HMIXER) override { --opened; }
    void ReportLineFailure() override { ++failures; }

    UINT devices = 1;
    // The channels start with different values, so that a test can tell which of them the slider
    // shows.
    DWORD left = 1000, right = 30000;
    int opened = 0, writes = 0, failures = 0;
};

// The dialog with the file dialog answered by the test.
class TestableGameSetting : public CDlgGameSetting
{
public:
    using CDlgGameSetting::CDlgGameSetting;
    // While empty, ChooseProgram answers as if the user had cancelled the file dialog.
    std::string chosen;

protected:
    bool ChooseProgram(std::string& path) override
    {
        if (chosen.empty())
            return false;
        path = chosen;
        return true;
    }
};

class GameSetting : public HallGamesTest
{
protected:
    void SetUp() override
    {
        HallGamesTest::SetUp();
        DeleteRecord(kGame);
        // The dialog tries out its hot keys on a real window, so the fake lobby passes on the main
        // window of the test.
        lobby.window = main.m_hWnd;
        // Done before a test opens its dialog, so that the microphone slider does not reach the
        // machine's own sound card.
        SetMixerApi(&mixer);
    }
    void TearDown() override
    {
        delete dialog;
        SetMixerApi(nullptr);
        DeleteRecord(kGame);
        HallGamesTest::TearDown();
    }

    // Opens the dialog modeless, as the room would open it modal.
    TestableGameSetting& Open()
    {
        // The old dialog holds a plain pointer to the record, so it is deleted before the record
        // is replaced. A test may therefore call Open repeatedly.
        delete dialog;
        registry = std::make_unique<CGameRegistry>(kGame, 0);
        dialog = new TestableGameSetting("五子棋", registry.get(), &room, &lobby, main.m_hWnd);
        EXPECT_TRUE(dialog->Create(main.m_hWnd));
        dialog->ShowWindow(SW_SHOW);
        return *dialog;
    }

    // The key with Ctrl or without modifiers.
    void SelectKey(int comboId, int index, bool ctrl = false)
    {
        ::SendDlgItemMessageA(dialog->m_hWnd, comboId, CB_SETCURSEL, index, 0);
        // Alt and Shift are reached as Ctrl + 1 and Ctrl + 2, so the ids of the three boxes must
        // stay consecutive in the resource file for both keys.
        const int ctrlId = comboId == IDC_SETTING_TALK_KEY ? IDC_SETTING_TALK_CTRL : IDC_SETTING_CALL_CTRL;
        ::CheckDlgButton(dialog->m_hWnd, ctrlId, ctrl ? BST_CHECKED : BST_UNCHECKED);
        ::CheckDlgButton(dialog->m_hWnd, ctrlId + 1, BST_UNCHECKED);  // Alt
        ::CheckDlgButton(dialog->m_hWnd, ctrlId + 2, BST_UNCHECKED);  // Shift
    }

    // Presses OK; true when the dialog closed.
    bool PressOK()
    {
        // Old messages are dropped, so that the list holds only what this press caused.
        // SendMessage returns after OK has been handled, and the dialog object outlives its
        // window, so its getters can still be read.
        messages.shown.clear();
        dialog->SendMessage(WM_COMMAND, IDOK, 0);
        return !::IsWindow(dialog->m_hWnd);
    }

    int SliderPos(int id) { return static_cast<int>(::SendDlgItemMessageA(dialog->m_hWnd, id, TBM_GETPOS, 0, 0)); }
    int SliderMax(int id) { return static_cast<int>(::SendDlgItemMessageA(dialog->m_hWnd, id, TBM_GETRANGEMAX, 0, 0)); }

    // TBM_SETPOS moves a slider without notifying the parent. This sends the notification that a
    // trackbar gives when the user lets go of it, which is what makes the dialog store the value.
    void Release(int id)
    {
        NMHDR header = {::GetDlgItem(dialog->m_hWnd, id), static_cast<UINT_PTR>(id), NM_RELEASEDCAPTURE};
        dialog->SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&header));
    }

    FakeLobby lobby;
    FakeRoom room;
    FakeMixer mixer;
    std::unique_ptr<CGameRegistry> registry;
    TestableGameSetting* dialog = nullptr;
};

// Indexes of the key list.
const int kKeyA = 10, kKeyQ = 26, kKeySpace = 36, kKeyF11 = 50;

} // namespace

TEST_F(GameSetting, HotKeysMayNotBeABareLetterOrDigit)
{
    struct Case
    {
        int talkIndex;
        bool talkCtrl;
        int callIndex;
        const char* message;  // empty: accepted
    };
    // Index 0 is refused like the bare letter A; with Ctrl, A is accepted. F11 and Space pass
    // without a modifier. The last row has a valid talk key, so the message must come from the
    // check of the call-out key.
    const Case cases[] = {
        {kKeyA, false, kKeySpace, "语音激活热键不能设置为单一的字母或数字！"},
        {0, false, kKeySpace, "语音激活热键不能设置为单一的字母或数字！"},
        {kKeyA, true, kKeySpace, ""},
        {kKeyF11, false, kKeySpace, ""},
        {kKeyF11, false, kKeyQ, "平台呼出热键不能设置为单一的字母或数字！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Open();
        SelectKey(IDC_SETTING_TALK_KEY, c.talkIndex, c.talkCtrl);
        SelectKey(IDC_SETTING_CALL_KEY, c.callIndex);
        EXPECT_EQ(PressOK(), !*c.message);
        // A hot-key value has the modifiers in the high byte and the key code in the low one: Ctrl
        // + A is 0x200 + 0x41 = 0x241, and F11 alone is 0x7A.
        if (*c.message)
            EXPECT_EQ(messages.shown, std::vector<std::string>{c.message});
        else
            EXPECT_EQ(dialog->GetAudioKey(), c.talkCtrl ? 0x241 : 0x7A);
    }
}

TEST_F(GameSetting, TalkKeyTakenElsewhereIsRefused)
{
    // Function key n stands at index 39 + n in the key list, so F9 is 48 and F11 is 50.
    const int f9 = 48;
    // Windows gives a key combination to one registration at a time, so the dialog's own attempt
    // at Ctrl+F9 fails while this one is held.
    ASSERT_TRUE(::RegisterHotKey(main.m_hWnd, 0x5A5A, MOD_CONTROL, VK_F9));
    Open();
    SelectKey(IDC_SETTING_TALK_KEY, f9, true);
    EXPECT_FALSE(PressOK());
    EXPECT_EQ(messages.shown, std::vector<std::string>{"语音热键注册失败,请重新设置"});
    ::UnregisterHotKey(main.m_hWnd, 0x5A5A);
    // The refusal left the dialog open with its selection, so the same choice goes through once
    // the combination is free.
    EXPECT_TRUE(PressOK());
    EXPECT_EQ(dialog->GetAudioKey(), 0x200 | VK_F9);
}

TEST_F(GameSetting, ProgramPathMustBeAnExistingProgram)
{
    const std::string folder = GetAppFolder();
    // The upper-case extension checks that case does not matter. Two bytes are enough, as the file
    // only has to exist and be named like a program.
    WriteBytes(folder + "settest.EXE", "MZ");
    WriteBytes(folder + "settest.txt", "text");
    struct Case
    {
        std::string path;
        const char* message;
    };
    const Case cases[] = {
        {"", ""},
        {"   " + folder + "settest.EXE", ""},
        {folder + "missing.exe", "所选择的游戏程序文件不存在,请重新设置"},
        {folder + "settest.txt", "所选择的不是程序文件,请重新设置"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Open();
        ::SetDlgItemTextA(dialog->m_hWnd, IDC_SETTING_EXE_PATH, c.path.c_str());
        ::SetDlgItemTextA(dialog->m_hWnd, IDC_SETTING_EXE_ARGS, "-room 3");
        const bool closed = PressOK();
        EXPECT_EQ(closed, !*c.message);
        if (*c.message) {
            EXPECT_EQ(messages.shown, std::vector<std::string>{c.message});
        } else {
            // The three leading blanks of the second case must be gone from the returned path.
            EXPECT_EQ(dialog->GetExePath(), c.path.empty() ? "" : folder + "settest.EXE");
            EXPECT_EQ(dialog->GetExeArgument(), "-room 3");
        }
    }
    // Neither the call-out key nor the microphone mode changed.
    EXPECT_TRUE(lobby.calls.empty());
}

TEST_F(GameSetting, CallOutKeyAndMicModeGoToThePersonalSettings)
{
    Open();
    // The fake lobby reports 0, no key set, and the dialog then offers Alt+F5 (39 + 5 = 44).
    EXPECT_EQ(::SendDlgItemMessageA(dialog->m_hWnd, IDC_SETTING_CALL_KEY, CB_GETCURSEL, 0, 0), 44);  // Alt+F5
    EXPECT_EQ(::IsDlgButtonChecked(dialog->m_hWnd, IDC_SETTING_CALL_ALT), BST_CHECKED);
    EXPECT_EQ(::IsDlgButtonChecked(dialog->m_hWnd, IDC_SETTING_MIC_VOICE), BST_CHECKED);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog->m_hWnd, IDC_SETTING_TALK_KEY)));
    // The message only reports a click; the buttons themselves do not change. The test therefore
    // sets both check marks by hand before it presses OK.
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SETTING_MIC_HOTKEY, BN_CLICKED), 0);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog->m_hWnd, IDC_SETTING_TALK_KEY)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog->m_hWnd, IDC_SETTING_SENSITIVITY)));
    ::CheckDlgButton(dialog->m_hWnd, IDC_SETTING_MIC_VOICE, BST_UNCHECKED);
    ::CheckDlgButton(dialog->m_hWnd, IDC_SETTING_MIC_HOTKEY, BST_CHECKED);
    SelectKey(IDC_SETTING_CALL_KEY, kKeySpace, true);
    ASSERT_TRUE(PressOK());
    // 544 is 0x220, Ctrl (0x200) with Space (0x20). Saving has to come last, after both values
    // have been handed over.
    EXPECT_EQ(lobby.calls, (std::vector<std::string>{"show-top 544", "mic 1", "save"}));
}

TEST_F(GameSetting, SlidersShowAndStoreTheVoiceValues)
{
    struct Case
    {
        int stored;
        int shown;
    };
    // Stored values outside the slider's range are shown at its nearer end: 5 becomes 2 and -30
    // becomes -20, while -7 lies inside and stays.
    for (const Case& c : {Case{5, 2}, Case{-30, -20}, Case{-7, -7}}) {
        registry = std::make_unique<CGameRegistry>(kGame, 0);
        // Open creates a new record object, so the value reaches the dialog only if SetVolume has
        // really stored it.
        registry->SetVolume(c.stored);
        Open();
        EXPECT_EQ(SliderPos(IDC_SETTING_OUT_VOLUME), c.shown) << c.stored;
    }
    ::SendDlgItemMessageA(dialog->m_hWnd, IDC_SETTING_OUT_VOLUME, TBM_SETPOS, TRUE, -3);
    Release(IDC_SETTING_OUT_VOLUME);
    ::SendDlgItemMessageA(dialog->m_hWnd, IDC_SETTING_SENSITIVITY, TBM_SETPOS, TRUE, 70);
    Release(IDC_SETTING_SENSITIVITY);
    // One call for each released slider, addressed to the whole room.
    EXPECT_EQ(room.calls, (std::vector<std::string>{"volume -1", "sensitivity -1"}));
    dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
    // Cancel keeps what the sliders stored.
    CGameRegistry reread(kGame, 0);
    EXPECT_EQ(reread.GetVolume(), -3);
    EXPECT_EQ(reread.GetVolumeSensitivity(), 70);
}

TEST_F(GameSetting, MicrophoneSliderFollowsTheMixer)
{
    Open();
    EXPECT_EQ(SliderMax(IDC_SETTING_MIC_VOLUME), 65535);
    EXPECT_EQ(SliderPos(IDC_SETTING_MIC_VOLUME), 30000);  // the right channel
    EXPECT_EQ(mixer.failures, 0);
    ::SendDlgItemMessageA(dialog->m_hWnd, IDC_SETTING_MIC_VOLUME, TBM_SETPOS, TRUE, 12345);
    Release(IDC_SETTING_MIC_VOLUME);
    // The single slider writes the same value to both channels, so a difference between them is
    // lost.
    EXPECT_EQ(mixer.left, 12345u);
    EXPECT_EQ(mixer.right, 12345u);
    EXPECT_EQ(mixer.opened, 0);  // each use closes its mixer again
    PumpMessages(500);
    WindowPicture(dialog->m_hWnd).Save("game_setting.bmp");

    // Without a device CMixerControl::Open gives up before it opens a mixer, so there are no
    // bounds and the slider's maximum is 0.
    mixer.devices = 0;
    Open();
    EXPECT_EQ(SliderMax(IDC_SETTING_MIC_VOLUME), 0);
    Release(IDC_SETTING_MIC_VOLUME);
    // Still the one write from above: releasing the slider without a control must not reach the
    // mixer.
    EXPECT_EQ(mixer.writes, 1);
}

TEST_F(GameSetting, BrowsePutsTheChosenProgramInThePath)
{
    // The answer is set before the button is pressed, because ChooseProgram is called while the
    // click is being handled.
    Open().chosen = "C:\\Games\\wzq\\wzq.exe";
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SETTING_BROWSE, BN_CLICKED), 0);
    char text[MAX_PATH];
    ::GetDlgItemTextA(dialog->m_hWnd, IDC_SETTING_EXE_PATH, text, MAX_PATH);
    EXPECT_STREQ(text, "C:\\Games\\wzq\\wzq.exe");
    // The title ends with the display name that Open passed to the constructor.
    EXPECT_EQ(dialog->GetWindowText(), "游戏设置 - 五子棋");
}

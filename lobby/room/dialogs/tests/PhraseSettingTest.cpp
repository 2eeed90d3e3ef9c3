// The quick phrases dialog: the phrase file's order, the checks of each
// phrase, Reset and Cancel.
#include "DialogTestSupport.h"

#include <filesystem>

#include "room/dialogs/DialogsResource.h"
#include "room/dialogs/DlgPhraseSetting.h"
#include "ui/chat/PhraseFile.h"
#include "ui/skin/UiResource.h"

namespace {

// Runs the quick phrases dialog against a real phrase file and checks what OK writes, what it
// refuses and what Reset and Cancel leave alone. SetUp writes the file anew, so each test starts
// from the same single phrase. Run schedules the user's actions and then enters the modal loop;
// afterwards the tests read the file back, either as bytes or through the phrase loader. The file
// keeps phrases in the reverse of the dialog's order, which the expected item numbers reflect.
class PhraseSetting : public RoomDialogTest
{
protected:
    void SetUp() override
    {
        RoomDialogTest::SetUp();
        g_pSkinConfig = &sceneSkin;
        path = CDlgPhraseSetting::PhraseFilePath();
        std::filesystem::create_directories(GetAppFolder() + "config");
        // The file as the program ships it: phrases, no settings entry.
        WriteBytes(path, "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<PharseConfig>\r\n"
                         "\t<PharseItem>\xBF\xEC\xB5\xE3</PharseItem>\r\n</PharseConfig>\r\n");  // 快点
    }
    void TearDown() override
    {
        g_pSkinConfig = nullptr;
        RoomDialogTest::TearDown();
    }

    INT_PTR Run(CDlgPhraseSetting& dialog, const std::function<void(HWND)>& action)
    {
        Skin(dialog);
        // Capturing by reference works because DoModal keeps this frame alive while the action
        // runs. The action has to close the dialog, or Run does not return.
        RunLater(60, [&] { action(dialog); });
        return dialog.DoModal();
    }
    static void TypeAll(HWND window, const std::vector<std::string>& phrases)
    {
        // Relies on the phrase edits having consecutive ids. A shorter list leaves the remaining
        // edits untouched.
        for (size_t i = 0; i < phrases.size(); ++i)
            ::SetDlgItemTextA(window, IDC_PHRASE_FIRST + static_cast<int>(i), phrases[i].c_str());
    }
    static std::vector<std::string> Numbered(const char* stem)
    {
        std::vector<std::string> phrases;
        for (int i = 1; i <= CDlgPhraseSetting::kPhraseCount; ++i)
            phrases.push_back(stem + std::to_string(i));
        return phrases;
    }
    static std::string Chinese(int characters)
    {
        std::string text;
        // Each character is two bytes, so 40 of them make exactly the 80 bytes a phrase may have.
        for (int i = 0; i < characters; ++i)
            text += "\xBA\xC3";  // 好
        return text;
    }

    std::string path;
};

}  // namespace

TEST_F(PhraseSetting, SavedFileHoldsTheSettingsEntryFirstAndThePhrasesLastFirst)
{
    CDlgPhraseSetting dialog(nullptr);
    // The constructor has already read the file, before any window exists.
    EXPECT_EQ("快点", dialog.m_arrPhrases[0]);
    std::string title;
    ASSERT_EQ(IDOK, Run(dialog, [&](HWND window) {
                  title = TextOf(window);
                  TypeAll(window, Numbered("短语"));
                  Click(window, IDOK);
              }));
    EXPECT_EQ("短语设置", title);
    EXPECT_TRUE(messages.shown.empty());

    CSkinConfig reader{TRUE};
    ASSERT_TRUE(LoadPhrases(reader, path));
    // Ten phrases and the settings entry.
    ASSERT_EQ(11u, reader.m_mapPhrases.size()) << "the shipped phrase is gone";
    EXPECT_EQ("短语设置......", reader.m_mapPhrases[1]);
    // Item 2 holds 短语10 and item 11 holds 短语1, since 12 - 2 = 10 and 12 - 11 = 1.
    for (int item = 2; item <= 11; ++item)
        EXPECT_EQ("短语" + std::to_string(12 - item), reader.m_mapPhrases[item]);

    // Opened again: the first phrase on top, the settings entry nowhere.
    CDlgPhraseSetting again(nullptr);
    std::vector<std::string> shown;
    Run(again, [&](HWND window) {
        for (int id = IDC_PHRASE_FIRST; id <= IDC_PHRASE_LAST; ++id)
            shown.push_back(ItemText(window, id));
        Click(window, IDCANCEL);
    });
    EXPECT_EQ(Numbered("短语"), shown);
}

TEST_F(PhraseSetting, EachPhraseIsCheckedInTurn)
{
    // The numbers count from 1, as the messages do. 41 characters are 82 bytes, and a phrase of
    // blanks counts as empty.
    const struct {
        int number;
        std::string text;
        const char* message;
    } cases[] = {
        {1, Chinese(41), "您的第1条配置已经超过80个英文字符或40个汉字，请修改!"},
        {3, "   ", "您的第3条配置为空,请修改!"},
        {5, "", "您的第5条配置为空,请修改!"},
        {2, "你是个傻逼", "您的第2条配置中包含违反规定的词语,请修改!"},
    };
    for (const auto& c : cases) {
        CDlgPhraseSetting dialog(nullptr);
        HWND focused = nullptr, expected = nullptr;
        const std::string before = ReadBytes(path);
        const INT_PTR result = Run(dialog, [&](HWND window) {
            std::vector<std::string> phrases = Numbered("短语");
            phrases[static_cast<size_t>(c.number - 1)] = c.text;
            TypeAll(window, phrases);
            // Filling in the overlong phrase already raises a warning for the change itself, so
            // the list is cleared to leave only the answer to OK.
            messages.shown.clear();
            Click(window, IDOK);
            // Focus is read right after the click, while the refused dialog is still open; it must
            // be on the phrase at fault.
            focused = ::GetFocus();
            expected = ::GetDlgItem(window, IDC_PHRASE_FIRST - 1 + c.number);
            CancelLater(window);
        });
        EXPECT_EQ(IDCANCEL, result) << c.message;
        ASSERT_EQ(1u, messages.shown.size()) << c.message;
        EXPECT_EQ(c.message, messages.shown[0].strText);
        EXPECT_EQ(static_cast<UINT>(IDS_PRODUCT_TITLE), messages.shown[0].nCaptionId);
        EXPECT_EQ(expected, focused) << c.message;
        EXPECT_EQ(before, ReadBytes(path)) << "nothing saved";
    }
}

TEST_F(PhraseSetting, FortyChineseCharactersPassAndLeadingBlanksAreDropped)
{
    CDlgPhraseSetting dialog(nullptr);
    ASSERT_EQ(IDOK, Run(dialog, [&](HWND window) {
                  std::vector<std::string> phrases = Numbered("短语");
                  phrases[0] = Chinese(40);
                  phrases[1] = "  前面有空格";
                  TypeAll(window, phrases);
                  Click(window, IDOK);
              }));
    EXPECT_TRUE(messages.shown.empty());
    CSkinConfig reader{TRUE};
    ASSERT_TRUE(LoadPhrases(reader, path));
    // The first phrase is the last item, 11, and the second is item 10, here without its two
    // leading blanks.
    EXPECT_EQ(Chinese(40), reader.m_mapPhrases[11]);
    EXPECT_EQ("前面有空格", reader.m_mapPhrases[10]);
}

TEST_F(PhraseSetting, TypingPastTheLimitWarnsOnEveryChange)
{
    CDlgPhraseSetting dialog(nullptr);
    std::string kept;
    Run(dialog, [&](HWND window) {
        // Counts only the warnings caused by the four changes that follow.
        messages.shown.clear();
        // The texts set below count as 80, 80, 81 and 82 bytes, so the last two warn and the first
        // two do not.
        HWND edit = ::GetDlgItem(window, IDC_PHRASE_FIRST + 4);
        ::SetWindowTextA(edit, Chinese(40).c_str());
        ::SetWindowTextA(edit, (" " + Chinese(40)).c_str());  // the leading blank does not count
        ::SetWindowTextA(edit, (Chinese(40) + "a").c_str());
        ::SetWindowTextA(edit, (Chinese(40) + "ab").c_str());
        kept = ItemText(window, IDC_PHRASE_FIRST + 4);
        Click(window, IDCANCEL);
    });
    EXPECT_EQ((std::vector<std::string>(2, "您的配置已经超过80个英文字符或40个汉字，请修改!")), messages.Texts());
    EXPECT_EQ(Chinese(40) + "ab", kept) << "the text stays as typed";
}

TEST_F(PhraseSetting, ResetThenCancelLeavesTheFile)
{
    const std::string before = ReadBytes(path);
    CDlgPhraseSetting dialog(nullptr);
    std::string first, last;
    EXPECT_EQ(IDCANCEL, Run(dialog, [&](HWND window) {
                  // Reset fills the edits with the built-in phrases but does not write them, so
                  // Cancel afterwards still leaves the file byte for byte as it was.
                  Click(window, IDC_PHRASE_RESET);
                  first = ItemText(window, IDC_PHRASE_FIRST);
                  last = ItemText(window, IDC_PHRASE_LAST);
                  Capture(window, "dialog-phrase-setting.bmp");
                  Click(window, IDCANCEL);
              }));
    EXPECT_EQ(CDlgPhraseSetting::BuiltInPhrases()[0], first);
    EXPECT_EQ("玩游戏，为一个人……", last);
    EXPECT_EQ(before, ReadBytes(path));
}

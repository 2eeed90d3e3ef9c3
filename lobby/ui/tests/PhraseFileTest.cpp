// The quick-chat phrase file: reversed order on disk, the numbering of the
// table, clearing, read-only files and the messages of failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ui/dialogs/DlgMsgBox.h"
#include "ui/dialogs/SkinnedUserMessages.h"
#include "ui/chat/PhraseFile.h"
#include "ui/skin/SkinConfig.h"
#include "UiTestSupport.h"
#include "WindowPicture.h"

namespace {

// Message boxes asked for through the forwarders are the skinned ones, as in the lobby.
const bool g_skinnedMessages = (InstallSkinnedUserMessages(), true);

// A root without items, the state from which a first save starts.
const char kShippedFile[] = "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<PharseConfig></PharseConfig>\r\n";

// Binary mode keeps the \r\n pairs as they are on disk, which the byte-for-byte comparisons depend
// on.
std::string ReadFileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

// Items are named by their place in the file, from p1 on, so a test can tell which ones are left
// after a clear.
std::string FileWithItems(int count)
{
    std::string items;
    for (int n = 1; n <= count; ++n)
        items += "<PharseItem>p" + std::to_string(n) + "</PharseItem>";
    return "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<PharseConfig>" + items + "</PharseConfig>\r\n";
}

class PhraseFile : public ComTest
{
protected:
    void SetUp() override
    {
        ComTest::SetUp();
        m_path = GetAppFolder() + "phrase-test.xml";
        // Windows refuses to delete a read-only file, so the attribute has to go first, here and
        // in TearDown; a test that stopped halfway may have left such a file.
        ClearReadOnlyAttribute(m_path);
        std::filesystem::remove(m_path);
    }
    void TearDown() override
    {
        ClearReadOnlyAttribute(m_path);
        std::filesystem::remove(m_path);
        ComTest::TearDown();
    }

    // Answers the next message box with Enter and records its texts; looks
    // again every 50 ms until the box is there (for 5 s at most).
    static void ExpectMessage(std::string& seen, int attempts = 100)
    {
        // Each look that finds no box schedules the next with one attempt fewer, 100 looks of 50
        // ms in all. The string is held by reference and must live until the box has been
        // answered, and the call must come before the one that opens the box, since that one
        // blocks.
        RunLater(50, [&seen, attempts] {
            HWND box = FindMessageBox();
            if (!box && attempts > 1)
                return ExpectMessage(seen, attempts - 1);
            char caption[64] = {};
            ::GetWindowTextA(box, caption, sizeof caption);
            // The message is taken from the dialog object, as the window text gives the caption
            // alone. If the window is no CDlgMsgBox, the recorded text says so and the comparison
            // in the test fails.
            auto* message = dynamic_cast<CDlgMsgBox*>(CWindow::FromHandle(box));
            seen = std::string(caption) + "|" + (message ? message->GetText() : "(no message box)") + "|";
            ::PostMessageA(box, WM_KEYDOWN, VK_RETURN, 1);
            ::PostMessageA(box, WM_KEYUP, VK_RETURN, 0xC0000001);
        });
    }

    // Fills the slots from 0 on and leaves the others as they are, which is empty for a fresh
    // array.
    static void Phrases(std::string (&texts)[PHRASE_SLOTS], std::initializer_list<const char*> first)
    {
        int position = 0;
        for (const char* text : first)
            texts[position++] = text;
    }

    std::string m_path;
    CSkinConfig m_skin{TRUE};
};

} // namespace

TEST_F(PhraseFile, PhrasesAreStoredReversedAndListedInTheUsersOrder)
{
    WriteFileBytes(m_path, kShippedFile);
    std::string texts[PHRASE_SLOTS];
    Phrases(texts, {"你好", "再见", "快点吧"});
    ASSERT_TRUE(ClearPhraseFile(m_path));
    ASSERT_TRUE(SavePhrases(m_skin, m_path, texts));
    // Saving numbers the phrases by their slot, from 0, while loading numbers them from 1 in file
    // order. As the file is reversed, 你好 is 0 after the save and 3 after the load.
    EXPECT_EQ((std::map<int, std::string>{{0, "你好"}, {1, "再见"}, {2, "快点吧"}}), m_skin.m_mapPhrases);
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<PharseConfig><PharseItem>快点吧</PharseItem>\n\t"
              "<PharseItem>再见</PharseItem>\n\t<PharseItem>你好</PharseItem>\n\t</PharseConfig>\r\n",
              ReadFileBytes(m_path));

    ASSERT_TRUE(LoadPhrases(m_skin, m_path));
    EXPECT_EQ((std::map<int, std::string>{{1, "快点吧"}, {2, "再见"}, {3, "你好"}}), m_skin.m_mapPhrases);
    std::vector<std::string> shown;
    // Walking the table from its highest number down undoes the reversal on disk and gives the
    // user's order again.
    for (auto phrase = m_skin.m_mapPhrases.rbegin(); phrase != m_skin.m_mapPhrases.rend(); ++phrase)
        shown.push_back(phrase->second);
    EXPECT_EQ((std::vector<std::string>{"你好", "再见", "快点吧"}), shown);

    // Saved again after a clear, the file is the same.
    std::string first = ReadFileBytes(m_path);
    // Without this clear the save would add the three items a second time after those already
    // there.
    ASSERT_TRUE(ClearPhraseFile(m_path));
    ASSERT_TRUE(SavePhrases(m_skin, m_path, texts));
    EXPECT_EQ(first, ReadFileBytes(m_path));
}

TEST_F(PhraseFile, ReadingStopsAtTheFirstOtherNode)
{
    // A root of the right name counts as loaded even with no items; another root name or broken
    // XML does not. In the third case the leading Other is passed over, reading begins at the
    // first PharseItem and ends at the next Other, so b is never reached.
    struct Case
    {
        const char* root;
        bool loaded;
        std::map<int, std::string> phrases;
    } cases[] = {
        {"<PharseConfig>\n  <PharseItem>a</PharseItem>\n  <PharseItem>b</PharseItem>\n</PharseConfig>", true,
         {{1, "a"}, {2, "b"}}},
        {"<PharseConfig><PharseItem>a</PharseItem><!-- x --><PharseItem>b</PharseItem></PharseConfig>", true, {{1, "a"}}},
        {"<PharseConfig><Other/><PharseItem>a</PharseItem><Other/><PharseItem>b</PharseItem></PharseConfig>", true,
         {{1, "a"}}},
        {"<PharseConfig/>", true, {}},
        {"<Phrases><PharseItem>a</PharseItem></Phrases>", false, {}},
        {"<PharseConfig><PharseItem>a", false, {}},
    };
    for (const Case& c : cases) {
        WriteFileBytes(m_path, std::string("<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n") + c.root);
        // An old entry is planted before each load to show that the table is emptied first, also
        // when the load fails.
        m_skin.m_mapPhrases = {{9, "old"}};
        EXPECT_EQ(c.loaded, LoadPhrases(m_skin, m_path)) << c.root;
        EXPECT_EQ(c.phrases, m_skin.m_mapPhrases) << c.root;
    }
    std::filesystem::remove(m_path);
    m_skin.m_mapPhrases = {{9, "old"}};
    EXPECT_FALSE(LoadPhrases(m_skin, m_path));
    EXPECT_TRUE(m_skin.m_mapPhrases.empty());
}

TEST_F(PhraseFile, ClearRemovesTwentyItemsAtMost)
{
    WriteFileBytes(m_path, FileWithItems(25));
    ASSERT_TRUE(ClearPhraseFile(m_path));
    ASSERT_TRUE(LoadPhrases(m_skin, m_path));
    // Of 25 items the first 20 are gone; p21 to p25 remain and are numbered from 1 again.
    EXPECT_EQ((std::map<int, std::string>{{1, "p21"}, {2, "p22"}, {3, "p23"}, {4, "p24"}, {5, "p25"}}),
              m_skin.m_mapPhrases);
}

TEST_F(PhraseFile, SaveWithoutClearAddsAfterTheItemsAndEmptyTextsAreSkipped)
{
    WriteFileBytes(m_path, FileWithItems(2));
    std::string texts[PHRASE_SLOTS];
    // Slots 5 and 19 keep their numbers in the table after the save. On disk the higher slot comes
    // first, after the two items already there, so the load gives p1, p2, y, x as 1 to 4.
    texts[5] = "x";
    texts[19] = "y";
    ASSERT_TRUE(SavePhrases(m_skin, m_path, texts));
    EXPECT_EQ((std::map<int, std::string>{{5, "x"}, {19, "y"}}), m_skin.m_mapPhrases);
    ASSERT_TRUE(LoadPhrases(m_skin, m_path));
    EXPECT_EQ((std::map<int, std::string>{{1, "p1"}, {2, "p2"}, {3, "y"}, {4, "x"}}), m_skin.m_mapPhrases);

    std::string empty[PHRASE_SLOTS];
    ASSERT_TRUE(ClearPhraseFile(m_path));
    // With nothing to write, the save still succeeds and leaves the table empty.
    ASSERT_TRUE(SavePhrases(m_skin, m_path, empty));
    EXPECT_TRUE(m_skin.m_mapPhrases.empty());
    ASSERT_TRUE(LoadPhrases(m_skin, m_path));
    EXPECT_TRUE(m_skin.m_mapPhrases.empty());
}

TEST_F(PhraseFile, ReadOnlyFileIsMadeWritableAndSaved)
{
    WriteFileBytes(m_path, kShippedFile);
    std::wstring wide(m_path.begin(), m_path.end());
    ASSERT_TRUE(::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
    std::string texts[PHRASE_SLOTS];
    Phrases(texts, {"只读"});
    ASSERT_TRUE(ClearPhraseFile(m_path));
    ASSERT_TRUE(SavePhrases(m_skin, m_path, texts));
    ASSERT_TRUE(LoadPhrases(m_skin, m_path));
    EXPECT_EQ((std::map<int, std::string>{{1, "只读"}}), m_skin.m_mapPhrases);
    // If the attributes could not be read, the call would return all bits set, so a missing file
    // fails this check too.
    EXPECT_FALSE(::GetFileAttributesW(wide.c_str()) & FILE_ATTRIBUTE_READONLY);
}

TEST_F(PhraseFile, MissingFileIsNeverCreated)
{
    std::string message;
    // Arranged before the clear, because the message box holds up that call until it is answered.
    ExpectMessage(message);
    EXPECT_FALSE(ClearPhraseFile(m_path));
    EXPECT_EQ("提示|删除配置文件失败! .....|", message);

    std::string texts[PHRASE_SLOTS];
    Phrases(texts, {"a"});
    m_skin.m_mapPhrases = {{1, "old"}};
    EXPECT_FALSE(SavePhrases(m_skin, m_path, texts));  // no message
    // The save fails but has emptied the table all the same; the old phrase is not kept.
    EXPECT_TRUE(m_skin.m_mapPhrases.empty());
    EXPECT_FALSE(std::filesystem::exists(m_path));
}

// The edit box: keys that move the caret, delete, type and paste without
// splitting a GBK character; the length limit; the mask; the window that
// scrolls to the caret; Enter's messages; the caret's blinking.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "GUI/Controls/Edit.h"
#if defined(_WIN32)
#  include "Sound/SoundSlots.h"
#endif
#include "GUI/Frame/AreaChain.h"
#include "WidgetScene.h"

namespace {

// Feeds an edit box single key events and checks its text, its caret, the pixels it draws, the
// messages to the host and, on Windows, sounds and pasting. Press hands one event to InKey and
// Type sends a string byte by byte, as a GBK character arrives in two events. The text is read
// straight from the box, while its look needs a Show first and is then read from a row of the
// screen. Positions and lengths are bytes, not characters, and a byte is 6 pixels wide at the
// default size.
constexpr uint32_t kKeyDown = 256;
constexpr uint32_t kChar = 258;
constexpr uint16_t kRed = 0x7C00;
constexpr uint16_t kCaretColour = 0x03E0;

// A key event as the host hands it over: (character, virtual key, message).
QKey Key(unsigned char c, unsigned char virtualKey = 0, uint32_t message = kChar)
{
    return QKey{c, virtualKey, message};
}

class EditTest : public fixture::WidgetScene
{
protected:
    std::vector<fixture::PackImage> Images() override
    {
        return {fixture::Plain("EditCurs00", 2, 12, kCaretColour), fixture::Plain("EditCurs01", 2, 12, kCaretColour),
                fixture::Plain("EditCurs02", 2, 12, kCaretColour)};
    }
    void SetUp() override
    {
        WidgetScene::SetUp();
        // Three caret images share this prefix and take turns when the caret blinks. The box is
        // 120 wide and 20 high with a maximum length of 30, and the expected columns and rows
        // below follow from that.
        char caret[] = "EditCurs0";
        m_pEdit = new QEdit(10, 100, 130, 120, 30, caret, nullptr);
    }
    void TearDown() override
    {
        // The box goes before the scene it was made in. A test that deletes it must set the
        // pointer to null, which makes this line harmless.
        delete m_pEdit;
        WidgetScene::TearDown();
    }
    void Press(QKey key) { m_pEdit->InKey(&key); }
    void Type(const std::string& bytes)
    {
        // Unsigned, so that the bytes of a GBK character stay 128 to 255 and do not turn negative.
        for (unsigned char c : bytes)
            Press(Key(c));
    }
    std::string Text() { return reinterpret_cast<char*>(m_pEdit->GetText()); }
    // The columns of row y inked in the colour.
    std::vector<int> Inked(int y, uint16_t colour)
    {
        std::vector<int> columns;
        // Covers the full width of the screen, so ink outside the box is found too. Earlier draws
        // stay on the screen unless it is cleared.
        for (int x = 0; x < 800; ++x)
            if (Render().GetPixel(x, y) == colour)
                columns.push_back(x);
        return columns;
    }

    QEdit* m_pEdit = nullptr;
};

TEST_F(EditTest, KeysMoveTheCaretOverWholeCharacters)
{
    // Two bytes in GBK. Typing them one at a time leaves half a character for a moment, with the
    // caret at 2.
    const std::string zhong = "中";
    const struct
    {
        const char* what;
        QKey key;
        std::string text;
        int caret;
    } steps[] = {
        {"a", Key('a'), "a", 1},
        {"first half", Key(zhong[0]), "a" + zhong.substr(0, 1), 2},
        {"second half", Key(zhong[1]), "a" + zhong, 3},
        {"Left", Key(0, 0x25), "a" + zhong, 1},
        {"Backspace", Key(8), zhong, 0},
        {"Left at 0", Key(0, 0x25), zhong, 0},
        {"Right", Key(0, 0x27), zhong, 2},
        {"Right at the end", Key(0, 0x27), zhong, 2},
        {"Home", Key(0, 0x24), zhong, 0},
        {"Delete", Key(0, 0x2E), "", 0},
        {"Tab", Key(9, 0, kKeyDown), "", 0},
        {"Escape", Key(27), "", 0},
        {"control code", Key(0x13), "", 0},
        {"DEL", Key(0x7F), "", 0},
        {"b", Key('b'), "b", 1},
        {"End", Key(0, 0x23), "b", 1},
    };
    // One box goes through all the steps, so each row starts from the text and caret of the one
    // before. Left goes from 3 to 1, over both bytes at once, Backspace then takes the a before
    // the caret, and Delete removes the whole character. Tab, Escape, the control code and DEL
    // must leave no byte in the text.
    for (const auto& step : steps)
    {
        Press(step.key);
        EXPECT_EQ(step.text, Text()) << step.what;
        EXPECT_EQ(step.caret, m_pEdit->m_nCaretPos) << step.what;
    }
}

// Typing stops at 9 bytes for a maximum of 10, while SetText fills all 10 and puts the caret at 0.
// The maximum itself is held to 199, and a font size of 1 becomes 12. Entering the created state
// empties the text.
TEST_F(EditTest, TheMaximumLengthHoldsTypingToOneLess)
{
    m_pEdit->SetMaxTextLength(10);
    Type(std::string(12, 'x'));
    EXPECT_EQ(std::string(9, 'x'), Text());
    char fifteen[] = "abcdefghijklmno";
    m_pEdit->SetText(fifteen);
    EXPECT_EQ("abcdefghij", Text());
    EXPECT_EQ(0, m_pEdit->m_nCaretPos);
    m_pEdit->SetMaxTextLength(500);
    EXPECT_EQ(199, m_pEdit->m_nMaxLength);
    m_pEdit->SetFontSize(1);
    EXPECT_EQ(12, m_pEdit->m_nFontSize);
    m_pEdit->SetState(AREA_CREATED, Frame().GetChain(CHAIN_LAYER_BOTTOM));
    EXPECT_EQ("", Text());
}

TEST_F(EditTest, TheMaskShowsOneWhiteStarPerByte)
{
    m_pEdit->m_bPassword = true;
    // Red is set to show that the mask does not use the text colour: the stars are white and no
    // red is found.
    m_pEdit->SetTextColor(kRed);
    Type("secret");
    m_pEdit->Show(&Render());
    // y = 100 + (20 - 12) / 2 - 3; a star every 6 pixels from the left.
    EXPECT_EQ((std::vector<int>{10, 16, 22, 28, 34, 40}), Inked(101, 0x7FFF));
    EXPECT_EQ((std::vector<int>{11, 17, 23, 29, 35, 41}), Inked(102, 0x7FFF));
    EXPECT_TRUE(Inked(101, kRed).empty());
}

TEST_F(EditTest, TheWindowEndsAtTheCaret)
{
    m_pEdit->SetTextColor(kRed);
    m_pEdit->m_bFocus = true;
    // Of these 30 letters the last is dropped, because typing stops one below the maximum.
    Type("0123456789abcdefghijklmnopqrst");
    m_pEdit->Show(&Render());
    // 120 / 6 = 20 bytes: 10 to 29, the caret after them.
    const std::vector<int> inked = Inked(101, kRed);
    ASSERT_EQ(20u, inked.size());
    EXPECT_EQ(10, inked.front());
    // The twentieth letter starts at 10 + 19 * 6 = 124, and the caret follows at 10 + 20 * 6 =
    // 130. The caret is 2 x 12, so its last pixel is at (131, 112).
    EXPECT_EQ(124, inked.back());
    EXPECT_EQ(kCaretColour, Render().GetPixel(130, 101));
    EXPECT_EQ(kCaretColour, Render().GetPixel(131, 112));
}

TEST_F(EditTest, TheWindowNeverStartsOnASecondByte)
{
    m_pEdit->SetTextColor(kRed);
    m_pEdit->SetMaxTextLength(40);
    // 9 letters and 11 characters; with the caret at 30 the window of 20
    // bytes would start at byte 10, the second half of the first one.
    std::string text = "abcdefghi";
    for (int i = 0; i < 11; ++i)
        text += "中";
    m_pEdit->SetText(text.data());
    // Has to come after SetText, which puts the caret back to 0.
    m_pEdit->m_nCaretPos = 30;
    m_pEdit->Show(&Render());
    const std::vector<int> inked = Inked(101, kRed);
    ASSERT_EQ(10u, inked.size());  // ten whole characters from byte 11
    EXPECT_EQ(10, inked.front());
    // A character takes two bytes and so 12 pixels; the tenth starts at 118. Had the window begun
    // at byte 10, halves of neighbouring characters would have been joined into wrong ones.
    EXPECT_EQ(10 + 9 * 12, inked.back());
}

TEST_F(EditTest, EnterTellsTheHostThenRunsTheCallback)
{
    // The callback is a plain function pointer, so the lambda cannot capture anything and reaches
    // the test through static variables. They keep their values between runs and are set again
    // each time.
    static size_t sentBeforeCallback;
    static EditTest* self;
    self = this;
    m_pEdit->m_pfnOnEnter = [](void*) { sentBeforeCallback = self->Sent().size(); };
    Press(Key(13));
    const std::vector<fixture::SentMessage> sent = Sent();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(WM_AREA_LOSTFOCUS, sent[0].message);
    EXPECT_EQ(WM_AREA_GETFOCUS, sent[1].message);
    EXPECT_EQ(reinterpret_cast<intptr_t>(m_pEdit), sent[1].lParam);
    // Both messages were already out when the callback ran, so a callback may count on the host
    // having been told.
    EXPECT_EQ(2u, sentBeforeCallback);
    EXPECT_TRUE(m_pEdit->m_bFocus);
}

TEST_F(EditTest, TheCaretChangesAfterMoreThan100Milliseconds)
{
    m_pEdit->m_bFocus = true;
    std::vector<int> frames;
    for (int i = 0; i < 4; ++i)
    {
        m_pEdit->Show(&Render());  // starts the clock
        // Exactly 100 ms must not change the caret; the one added below does. Four rounds over
        // three images give 1, 2, 0, 1.
        Now() += 100;
        m_pEdit->Show(&Render());
        Now() += 1;
        m_pEdit->Show(&Render());
        frames.push_back(m_pEdit->m_nCaretFrame);
    }
    EXPECT_EQ((std::vector<int>{1, 2, 0, 1}), frames);
    m_pEdit->m_bFocus = false;
    Clear();
    m_pEdit->Show(&Render());
    // The text is empty, so this is where the caret would stand. Without the focus it is not
    // drawn.
    EXPECT_EQ(0, Render().GetPixel(10, 101));
}

TEST_F(EditTest, ABoxInAChainTellsTheHostWhenItGoesWithTheFocus)
{
    Frame().Add(m_pEdit, CHAIN_LAYER_BOTTOM);
    m_pEdit->m_bFocus = true;
    AfxSetNowFocus(m_pEdit);
    // Drops what adding the box and setting the focus may have sent, so the list below holds only
    // what the destructor causes.
    ForgetSent();
    delete m_pEdit;
    // Otherwise TearDown would delete the box a second time.
    m_pEdit = nullptr;
    EXPECT_EQ((std::vector<unsigned>{WM_AREA_LOSTFOCUS}), SentIds());
    EXPECT_EQ(nullptr, AfxGetNowFocus());
    EXPECT_EQ(0, Frame().GetChain(CHAIN_LAYER_BOTTOM)->GetCount());
}

#if defined(_WIN32)
// The box with the engine's sound device and the sounds in wav\.
class EditSoundTest : public EditTest
{
public:
    void SetUp() override
    {
        EditTest::SetUp();
        std::filesystem::copy(WIDGET_FIXTURES "/wav", "wav");
        // Needs the window of the view manager, so the base SetUp has to run first; TearDown frees
        // the sound before that window goes.
        ASSERT_TRUE(AfxCreateSound(AfxGetViewManager()->GetMainWnd()));
    }
    void TearDown() override
    {
        engine::FreeSound();
        EditTest::TearDown();
    }
    // The sound last played, or "" for none.
    static std::string Played()
    {
        DxSoundBuffer* buffer = AfxGetSoundBuffer();
        const int current = buffer->GetCurrentIndex();
        // The index is -1 until a first sound, so it is checked before the entry is read.
        return current < 0 ? "" : buffer->GetEntry(current)->szName;
    }
};

TEST_F(EditSoundTest, KeysPlayTheirSounds)
{
    const struct
    {
        const char* what;
        QKey key;
        const char* sound;
    } steps[] = {
        {"Tab going down", Key(9, 0, kKeyDown), "wav\\MsgType.wav"},
        {"Left", Key(0, 0x25), "wav\\MsgType.wav"},
        {"Home", Key(0, 0x24), "wav\\MsgBack.wav"},
        {"a going down", Key('a', 0, kKeyDown), "wav\\MsgType.wav"},
        {"Backspace", Key(8), "wav\\MsgBack.wav"},
        {"Enter", Key(13), "wav\\MsgBell.wav"},
    };
    for (const auto& step : steps)
    {
        Press(step.key);
        EXPECT_EQ(step.sound, Played()) << step.what;
    }
    // The a came only as a key going down, which plays a sound but types nothing. Text is entered
    // by the character message.
    EXPECT_EQ("", Text());
}

TEST_F(EditTest, PastingInsertsTheClipboardsBytes)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    const char text[] = "中文";
    // The clipboard takes only movable memory. The size includes the closing zero, which marks the
    // end of CF_TEXT.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
    std::memcpy(GlobalLock(block), text, sizeof text);
    GlobalUnlock(block);
    // From here on the system owns the block, so it must not be freed or written to.
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
    Type("a");
    Press(Key(0, PASTE_KEY));
    EXPECT_EQ("a中文", Text());
    // One byte for the a and two for each pasted character: the caret ends after the pasted text.
    EXPECT_EQ(5, m_pEdit->m_nCaretPos);
}
#endif

}  // namespace

// The chat view: faces from Pic\face.xml, chat text written with face
// pictures while the user's clipboard survives, links, Ctrl+V and the
// skinned bar of the rich edit.
#include "ListsTestSupport.h"

#include "net/util/GlobalCopy.h"
#include "ui/chat/ChatTextWriter.h"
#include "ui/chat/FaceStore.h"
#include "ui/chat/RichEditCtrlEx.h"

namespace {

// Notes the addresses the view wants to open instead of starting a browser, so a test can compare
// them.
class RecordingRichEdit : public CRichEditCtrlEx
{
public:
    std::vector<std::string> launched;

protected:
    void LaunchWebLink(const std::string& url) override { launched.push_back(url); }
};

class ChatView : public ListsTest
{
protected:
    // Builds a read-only view in the shared host window with the face store loaded. The OLE
    // interface has to be handed over before any Write, because Write passes on the one the view
    // holds.
    void SetUp() override
    {
        ListsTest::SetUp();
        ASSERT_TRUE(faces.LoadFaces(GetAppFolder()));
        ASSERT_TRUE(host.Create(360, 240, "聊天"));
        const RECT client = host.GetClientRect();
        ASSERT_TRUE(view.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY |
                                    ES_WANTRETURN | ES_NOHIDESEL,
                                client, host, 105));
        view.SetAutoUrlDetect(TRUE);
        // The view doesn't update its bar by itself on a change; the scroll bar test calls
        // SyncScrollBar when it wants that.
        view.SetSyncOnChange(FALSE);
        view.SetOleCallback(TRUE);
        IRichEditOle* ole = nullptr;
        view.SendMessage(EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole));
        ASSERT_NE(ole, nullptr);
        ASSERT_TRUE(view.SetRichEditOle(ole));
        // EM_GETOLEINTERFACE added a reference for the caller, and this gives it back. TearDown
        // makes the view drop its interface before the base fixture cleans up.
        ole->Release();
        view.SetEventMask(ENM_LINK | ENM_CHANGE);
        format.nRed = 84;
        format.nGreen = 84;
        format.nBlue = 84;
    }
    void TearDown() override
    {
        view.ReleaseRichEditOle();
        ListsTest::TearDown();
    }

    // Writes one line through the writer as the chat does, always into this view with the
    // fixture's format. The arguments carry pointers to both, so a test can change the format
    // between calls.
    void Write(CChatTextWriter& writer, const std::string& text)
    {
        stFaceTextArgs args;
        args.pRichEdit = &view;
        args.strText = text;
        args.pFormat = &format;
        args.pRichEditOle = view.GetRichEditOle();
        args.bNewLine = TRUE;
        writer.InsertFaceText(args);
    }

    static void PutClipboardText(HWND owner, const std::string& text)
    {
        // The extra byte is the terminating zero that CF_TEXT data needs. Once SetClipboardData
        // has taken the block it belongs to the system, so it isn't freed here.
        HGLOBAL block = GlobalCopy(text.c_str(), text.size() + 1);
        ASSERT_NE(nullptr, block);
        ASSERT_TRUE(::OpenClipboard(owner));
        ::EmptyClipboard();
        ::SetClipboardData(CF_TEXT, block);
        ::CloseClipboard();
    }
    // Returns an empty string when the clipboard can't be opened or holds no text. The data
    // belongs to the clipboard, so the text is copied before it is closed.
    static std::string ClipboardText(HWND owner)
    {
        std::string text;
        if (::OpenClipboard(owner)) {
            if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
                text = static_cast<const char*>(::GlobalLock(data));
                ::GlobalUnlock(data);
            }
            ::CloseClipboard();
        }
        return text;
    }
    // Inserted face pictures are OLE objects in the view, so tests compare this count before and
    // after a Write.
    LONG ObjectCount() { return view.GetRichEditOle()->GetObjectCount(); }

    CFaceStore faces;
    HostWindow& host = SharedHost();
    RecordingRichEdit view;
    CChatTextFormat format;
};

TEST_F(ChatView, FacesComeFromTheFaceFileAndStrip)
{
    ASSERT_EQ(faces.Faces().size(), 4u);
    EXPECT_EQ(faces.FaceSize().cx, 20);
    EXPECT_EQ(faces.FaceSize().cy, 20);
    EXPECT_EQ(faces.Faces()[3].strCode2, ":)");
    EXPECT_EQ(faces.Faces()[0].strTip, "微笑");
    for (const stFaceItem& face : faces.Faces())
        EXPECT_NE(face.hMetafile, nullptr);
    std::vector<stTextSegment> segments;
    // The text falls into four parts: the words before the face, the face /wx, the words after it,
    // and the face code at the end, whose text is kept in its segment.
    faces.SplitText("你好/wx朋友:)", segments);
    ASSERT_EQ(segments.size(), 4u);
    EXPECT_EQ(segments[1].nType, SEGMENT_FACE);
    EXPECT_EQ(segments[1].hMetafile, faces.Faces()[0].hMetafile);
    EXPECT_EQ(segments[3].strText, ":)");
    // Put off until first asked for, whichever way: the same faces.
    CFaceStore deferred, splitFirst;
    // One store is first asked for its faces and the other first splits a text; each of the two
    // calls has to trigger the load on its own.
    deferred.LoadFacesOnFirstUse(GetAppFolder());
    EXPECT_EQ(faces.Faces().size(), deferred.Faces().size());
    EXPECT_EQ(faces.FaceImages().GetImageCount(), deferred.FaceImages().GetImageCount());
    splitFirst.LoadFacesOnFirstUse(GetAppFolder());
    splitFirst.SplitText("你好/wx朋友:)", segments);
    ASSERT_EQ(segments.size(), 4u);
    EXPECT_EQ(segments[1].hMetafile, splitFirst.Faces()[0].hMetafile);
    EXPECT_EQ(faces.FaceSize().cx, splitFirst.FaceSize().cx);
    CFaceStore missing;
    // With no faces loaded a code such as /wx is ordinary text, so one plain segment comes back.
    EXPECT_FALSE(missing.LoadFaceXml(GetAppFolder() + "Pic\\none.xml"));
    missing.SplitText("/wx", segments);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].nType, SEGMENT_TEXT);
}

TEST_F(ChatView, PastingFacesKeepsTheUsersClipboardText)
{
    CChatTextWriter writer(faces);
    PutClipboardText(host, "用户自己的文字");
    const LONG before = ObjectCount();
    Write(writer, "大家好/wx 今天/kk:)");
    EXPECT_EQ(ClipboardText(host), "用户自己的文字");
    // The codes /wx, /kk and :) make three pictures.
    EXPECT_EQ(writer.PictureCount(), 3);
    EXPECT_EQ(ObjectCount() - before, 3);
    // The view is read-only again and holds the text around the faces.
    EXPECT_TRUE(view.GetStyle() & ES_READONLY);
    const std::string text = view.GetTextRange(0, view.GetTextLength());
    EXPECT_NE(text.find("大家好"), std::string::npos);
    // The code itself is gone from the text, since the picture took its place.
    EXPECT_EQ(text.find("/wx"), std::string::npos);
}

TEST_F(ChatView, PastingFacesKeepsTheUsersClipboardBitmap)
{
    CChatTextWriter writer(faces);
    HDC screen = ::GetDC(nullptr);
    // The odd size of 37 x 11 makes the user's bitmap recognisable afterwards. The clipboard owns
    // it after SetClipboardData, so the test doesn't delete it.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 37, 11);
    ::ReleaseDC(nullptr, screen);
    ASSERT_TRUE(::OpenClipboard(host));
    ::EmptyClipboard();
    ::SetClipboardData(CF_BITMAP, bitmap);
    ::CloseClipboard();
    Write(writer, "/dy");
    ASSERT_TRUE(::OpenClipboard(host));
    HBITMAP after = static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP));
    BITMAP info = {};
    ASSERT_NE(after, nullptr);
    ::GetObjectA(after, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 37);
    EXPECT_EQ(info.bmHeight, 11);
    // A metafile still on offer would be left over from pasting the face.
    EXPECT_FALSE(::IsClipboardFormatAvailable(CF_ENHMETAFILE));
    ::CloseClipboard();
}

TEST_F(ChatView, TextWithoutFacesLeavesTheClipboardAlone)
{
    CChatTextWriter writer(faces);
    PutClipboardText(host, "原样");
    // The sequence number rises with each change of the clipboard, so this also catches a writer
    // that empties it and puts the same text back. The text ends in /w, the beginning of a face
    // code but not a whole one.
    DWORD sequence = ::GetClipboardSequenceNumber();
    Write(writer, "没有表情的一句话 /w");
    EXPECT_EQ(::GetClipboardSequenceNumber(), sequence);
    EXPECT_EQ(writer.PictureCount(), 0);
}

// Once a paste placed nothing in a view, its faces go in as static
// pictures and the clipboard is not touched again; a face written while
// another program holds the clipboard open still shows.
TEST_F(ChatView, AViewThatTookNoPastedFaceGetsItsLaterFacesWithoutTheClipboard)
{
    CChatTextWriter writer(faces);
    // Sets by hand the state of a view in which a paste placed nothing, so the test doesn't need a
    // paste that fails.
    view.SetTakesNoPastedPicture();
    PutClipboardText(host, "原样");
    const DWORD sequence = ::GetClipboardSequenceNumber();
    const LONG before = ObjectCount();
    Write(writer, "大家好/wx 今天/kk");
    EXPECT_EQ(::GetClipboardSequenceNumber(), sequence);
    EXPECT_EQ(ObjectCount() - before, 2);
    EXPECT_EQ(ClipboardText(host), "原样");
}

TEST_F(ChatView, AFaceWrittenWhileAnotherProgramHoldsTheClipboardStillShows)
{
    CChatTextWriter writer(faces);
    PutClipboardText(host, "别人的");
    // Both events are manual-reset and stay set, so it doesn't matter whether the waiting side
    // arrives before or after the signal.
    HANDLE opened = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // Shared with the thread and kept on the test's stack, so the thread has to end before the
    // test returns.
    struct stHolder
    {
        HANDLE opened, release;
        BOOL held = FALSE;
    } holder{opened, release};
    HANDLE thread = ::CreateThread(
        nullptr, 0,
        [](void* arg) -> DWORD {
            auto* h = static_cast<stHolder*>(arg);
            // The clipboard is opened by one window or thread at a time, so a second thread
            // holding it blocks this one as another program would. The wait has a limit, so the
            // thread lets go even if the test never signals.
            h->held = ::OpenClipboard(nullptr);
            ::SetEvent(h->opened);
            ::WaitForSingleObject(h->release, 10000);
            if (h->held)
                ::CloseClipboard();
            return 0;
        },
        &holder, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // Once this event is set, the thread has stored its result and held can be read.
    ASSERT_EQ(::WaitForSingleObject(opened, 10000), WAIT_OBJECT_0);
    const LONG before = ObjectCount();
    // The result is only asserted after the thread has been released and joined; asserting here
    // would leave the clipboard held by a running thread.
    if (holder.held)
        Write(writer, "你好/dy");
    ::SetEvent(release);
    ::WaitForSingleObject(thread, 10000);
    ::CloseHandle(thread);
    ::CloseHandle(opened);
    ::CloseHandle(release);
    ASSERT_TRUE(holder.held);
    EXPECT_EQ(ObjectCount() - before, 1);
    // A busy clipboard is a passing state and must not mark the view as one that takes no pasted
    // pictures.
    EXPECT_FALSE(view.TakesNoPastedPicture());
    EXPECT_EQ(ClipboardText(host), "别人的");
}

TEST_F(ChatView, FormatAppliesItsFieldsAndCutsLongFaceNames)
{
    format.bBold = 1;
    format.nHeight = 220;
    // 300 doesn't fit in a byte and is cut to its low eight bits, 300 - 256 = 44.
    format.nRed = 300;  // components are bytes
    // 30 letters and a double-byte character: the field holds 31 bytes, not
    // the character's second byte, so the character goes whole.
    format.strFaceName = std::string(30, 'a') + "体";
    // The view is empty, so the format goes to the insertion point and is read back from there.
    view.SetSel(0, -1);
    CChatTextWriter::SetRichEditCharFormat(&view, &format);
    CHARFORMAT2A chars = {};
    // The size tells the control which version of the structure it was given.
    chars.cbSize = sizeof chars;
    view.SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&chars));
    EXPECT_TRUE(chars.dwEffects & CFE_BOLD);
    EXPECT_FALSE(chars.dwEffects & (CFE_ITALIC | CFE_UNDERLINE | CFE_AUTOCOLOR));
    // The height is in twips, twentieths of a point, so 220 is 11 points.
    EXPECT_EQ(220, chars.yHeight);
    EXPECT_EQ(RGB(300 & 0xFF, 84, 84), chars.crTextColor);
    EXPECT_EQ(GB2312_CHARSET, chars.bCharSet);
    EXPECT_EQ(std::string(30, 'a'), chars.szFaceName);
}

TEST_F(ChatView, StaticPicturesShowFacesInTheView)
{
    CChatTextWriter writer(faces);
    writer.SetPictureInsertion(CChatTextWriter::INSERT_STATIC_PICTURE);
    PutClipboardText(host, "不变");
    const LONG before = ObjectCount();
    Write(writer, "[系统] 欢迎来到斗地主房间/wx");
    Write(writer, "张三：大家好:)/kk");

    Write(writer, "李四：你好/dy/ab 一起玩吧");
    // One face in the first line and two in each of the others make five.
    EXPECT_EQ(ObjectCount() - before, 5);
    EXPECT_EQ(ClipboardText(host), "不变");
    // Gives the view time to paint before its picture is taken.
    PumpMessages(150);
    const WindowPicture picture(host);
    picture.Save("chat_view.bmp");
    // The red face of /wx is drawn somewhere in the view.
    const WindowPicture inside(view);
    // Counts the pixels of exactly this red. A face covers 20 x 20 = 400 pixels, so 50 proves it
    // was drawn without depending on its exact shape.
    int red = 0;
    for (int y = 0; y < inside.Height(); ++y) {
        for (int x = 0; x < inside.Width(); ++x)
            red += inside.Pixel(x, y) == RGB(230, 40, 40);
    }
    EXPECT_GT(red, 50);
}

// Simulates a click on a web link and one on a file link in the same text; only the web link may
// be launched and reported to the host.
TEST_F(ChatView, OnlyWebLinksOpen)
{
    view.SetReadOnly(FALSE);
    view.ReplaceSel("看 http://127.0.0.1/room 或 file:///c:/windows/notepad.exe");
    const std::string text = view.GetTextRange(0, view.GetTextLength());
    auto linkAt = [&](const char* start, const char* end) {
        // Builds the notification by hand and sends it to the parent, as the control does for a
        // real click.
        ENLINK link = {};
        link.nmhdr.hwndFrom = view;
        link.nmhdr.idFrom = 105;
        link.nmhdr.code = EN_LINK;
        link.msg = WM_LBUTTONDOWN;
        // Character positions of the byte offsets (two bytes per Chinese character).
        auto chars = [&](size_t bytes) {
            // With no output buffer the call returns the number of characters needed. In a Chinese
            // code page the character and the space before the first link are three bytes but two
            // characters, so that link starts at position 2.
            return static_cast<LONG>(::MultiByteToWideChar(CP_ACP, 0, text.c_str(), static_cast<int>(bytes), nullptr, 0));
        };
        const size_t from = text.find(start);
        // A null end means the link reaches to the end of the text.
        const size_t to = end ? text.find(end) : text.size();
        link.chrg = {chars(from), chars(to)};
        host.SendMessage(WM_NOTIFY, 105, reinterpret_cast<LPARAM>(&link));
    };
    linkAt("http://", " 或");
    linkAt("file:", nullptr);
    PumpMessages(30);
    EXPECT_EQ(view.launched, std::vector<std::string>{"http://127.0.0.1/room"});
    int opened = 0;
    for (const RecordedMessage& m : host.messages)
        opened += m.msg == WM_RICHEDIT_LINK_OPENED;
    // One opened link gives one message; the refused file link must not send any.
    EXPECT_EQ(opened, 1);
}

TEST_F(ChatView, CtrlVPastesOnlyText)
{
    view.SetReadOnly(FALSE);
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    // A sent key message doesn't change the keyboard state, so Ctrl is marked as down by its high
    // bit for this thread. It is cleared again at the end, or later tests would run with Ctrl
    // held.
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 8, 8);
    ::ReleaseDC(nullptr, screen);
    ASSERT_TRUE(::OpenClipboard(host));
    ::EmptyClipboard();
    ::SetClipboardData(CF_BITMAP, bitmap);
    ::CloseClipboard();
    // Only a bitmap is on the clipboard, so the paste must add neither text nor an object.
    view.SendMessage(WM_KEYDOWN, 'V', 1);
    EXPECT_EQ(view.GetTextLength(), 0);
    EXPECT_EQ(ObjectCount(), 0);
    PutClipboardText(host, "粘贴的字");
    view.SendMessage(WM_KEYDOWN, 'V', 1);
    EXPECT_EQ(view.GetTextRange(0, view.GetTextLength()), "粘贴的字");
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
}

TEST_F(ChatView, SkinnedBarShowsOnceTheTextOverflows)
{
    // The starting state is an empty view, which needs neither the bar nor a narrower text area.
    view.SyncScrollBar();
    EXPECT_FALSE(view.ScrollBar().IsWindowVisible());
    EXPECT_FALSE(view.IsNarrow());
    CChatTextWriter writer(faces);
    // Thirty lines don't fit in a host only 240 pixels high, so the text has to scroll.
    for (int i = 0; i < 30; ++i)
        Write(writer, "第" + std::to_string(i) + "行");
    view.SyncScrollBar();
    EXPECT_TRUE(view.ScrollBar().IsWindowVisible());
    EXPECT_TRUE(view.IsNarrow());
    RECT format = {};
    view.SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    // The rectangle in which the text is laid out ends at least 16 pixels before the client edge,
    // so no text runs under the bar.
    EXPECT_LE(format.right, view.GetClientRect().right - 16);
}

}  // namespace

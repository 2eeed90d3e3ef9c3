// DirectX result texts (Windows only: the names come from the DirectX
// headers).
#include <gtest/gtest.h>

#include <ddraw.h>
#include <mmsystem.h>  // WAVEFORMATEX, left out by WIN32_LEAN_AND_MEAN
#include <dsound.h>

#include <set>
#include <string>

#include "Engine/DirectXError.h"
#include "Engine/UserMessage.h"

namespace {

// What the last message box call received. The texts are copied into strings, so they can be
// compared after the call has returned and its buffers are gone.
struct Box
{
    // Compared as a plain value, never followed.
    void* owner;
    std::string text;
    std::string caption;
};

// Shared by the handler and the test; each call replaces it, so a test must check it before the
// next error is reported.
Box s_lastBox;

// Stands in for the message box. The 1 it returns comes back as the result of DDError.
int RecordBox(void* owner, const char* text, const char* caption, unsigned)
{
    s_lastBox = Box{owner, text, caption};
    return 1;
}

}  // namespace

TEST(DirectXError, DDErrorNamesTheResultAndItsPlace)
{
    // The handler stays installed until it is replaced, so the test ends by setting it back to
    // null.
    engine::SetMessageBoxHandler(RecordBox);
    const HWND owner = reinterpret_cast<HWND>(0x1234);
    EXPECT_EQ(DDError(DDERR_SURFACELOST, owner, "View.cpp", 42), 1);
    EXPECT_EQ(s_lastBox.owner, owner);
    EXPECT_EQ(s_lastBox.caption, "Error");
    EXPECT_EQ(s_lastBox.text, "DirectDraw Error DDERR_SURFACELOST\nFILE: View.cpp\nLINE: 42");
    // A code without a name still reports its file and line.
    DDError(0x12345678, nullptr, "a.cpp", 7);
    EXPECT_EQ(s_lastBox.text, "DirectDraw Error Unknown Error\nFILE: a.cpp\nLINE: 7");
    engine::SetMessageBoxHandler(nullptr);
}

// Texts are compared character by character. The two named codes near the end have no sentence of
// their own and share the fallback with an unknown number.
TEST(DirectXError, SentencesForDirectDrawResults)
{
    struct Case
    {
        HRESULT result;
        const char* sentence;
    };
    const Case cases[] = {
        {DD_OK, "No error."},
        {DDERR_GENERIC, "Generic failure."},
        {DDERR_OUTOFMEMORY, "DirectDraw does not have enough memory to perform the operation."},
        {DDERR_SURFACELOST, "Access to this surface is being refused because the surface memory is gone. The "
                            "DirectDrawSurface object representing this surface should have Restore called on it."},
        {DDERR_WASSTILLDRAWING, "Informs DirectDraw that the previous Blt which is transfering information to or "
                                "from this Surface is incomplete."},
        {DDERR_INVALIDMODE, "DirectDraw does not support the requested mode."},
        {DDERR_NOEXCLUSIVEMODE, "Operation requires the application to have exclusive mode but the application "
                                "does not have exclusive mode."},
        {DDERR_CANTLOCKSURFACE, "Unrecognized error value."},
        {DDERR_NOTPAGELOCKED, "Unrecognized error value."},
        {0x12345678, "Unrecognized error value."},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(DXErrorToString(c.result), c.sentence) << std::hex << c.result;
}

TEST(DirectXError, DirectSoundNames)
{
    EXPECT_STREQ(engine::DirectSoundResultName(DSERR_BUFFERLOST), "DSERR_BUFFERLOST");
    // This result gives a Chinese sentence instead of its name. The comparison is by bytes, so
    // this file and the library must be compiled with the same text encoding.
    EXPECT_STREQ(engine::DirectSoundResultName(DSERR_NODRIVER), "无法使用声卡");
    EXPECT_STREQ(engine::DirectSoundResultName(0x12345678), "Unknown Error");
    DSError(DSERR_BUFFERLOST);  // shows nothing
}

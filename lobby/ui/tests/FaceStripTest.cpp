// The faces' picture strip as users' skins hold it: whole strips in any of
// the forms the picture decoder reads, and strips that are cut, claim more
// than they hold or are far larger than a face strip
// (make_face_strip_fixtures.py, one folder a row). A strip the store takes
// gives its cells with the pixels drawn in them; any other leaves every face
// without a picture, written as its code, and nothing made up.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "net/util/FileUtil.h"
#include "ui/chat/FaceStore.h"

namespace {

struct StripRow
{
    const char* folder;  // under face-strips, beside the test program
    bool taken;          // its four cells become the faces' pictures
};

std::ostream& operator<<(std::ostream& out, const StripRow& row)
{
    return out << row.folder;
}

// The colour at the middle of the store's cell, drawn as the chat draws it.
COLORREF CellMiddle(const CFaceStore& faces, int cell)
{
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP canvas = ::CreateCompatibleBitmap(screen, 20, 20);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(memory, canvas);
    ImageList_Draw(faces.FaceImages(), cell, memory, 0, 0, ILD_NORMAL);
    const COLORREF middle = ::GetPixel(memory, 10, 10);
    ::SelectObject(memory, old);
    ::DeleteObject(canvas);
    ::DeleteDC(memory);
    return middle;
}

// Within the few steps a JPEG's colours stray.
bool Near(COLORREF colour, COLORREF expected)
{
    return std::abs(GetRValue(colour) - GetRValue(expected)) <= 24 &&
           std::abs(GetGValue(colour) - GetGValue(expected)) <= 24 &&
           std::abs(GetBValue(colour) - GetBValue(expected)) <= 24;
}

class FaceStrip : public ::testing::TestWithParam<StripRow>
{
protected:
    // The face file is read through the system's XML document.
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr))); }
    void TearDown() override { ::CoUninitialize(); }
};

TEST_P(FaceStrip, GivesItsCellsOrNoPictures)
{
    const StripRow& row = GetParam();
    CFaceStore faces;
    ASSERT_TRUE(faces.LoadFaces(GetAppFolder() + "face-strips\\" + row.folder + "\\"));
    // The face file holds whatever the strip is.
    ASSERT_EQ(4u, faces.Faces().size());
    EXPECT_EQ(":)", faces.Faces()[3].strCode2);
    if (!row.taken) {
        EXPECT_EQ(0, faces.FaceImages().GetImageCount());
        for (const stFaceItem& face : faces.Faces())
            EXPECT_EQ(nullptr, face.hMetafile) << face.strCode;
        std::vector<stTextSegment> segments;
        faces.SplitText("你好/wx", segments);
        ASSERT_EQ(2u, segments.size());
        EXPECT_EQ(SEGMENT_FACE, segments[1].nType);
        EXPECT_EQ(nullptr, segments[1].hMetafile);
        return;
    }
    ASSERT_EQ(4, faces.FaceImages().GetImageCount());
    EXPECT_EQ(20, faces.FaceSize().cx);
    EXPECT_EQ(20, faces.FaceSize().cy);
    for (const stFaceItem& face : faces.Faces())
        EXPECT_NE(nullptr, face.hMetafile) << face.strCode;
    const COLORREF discs[] = {RGB(255, 0, 0), RGB(40, 180, 60), RGB(0, 0, 255), RGB(240, 200, 20)};
    for (int cell = 0; cell < 4; ++cell) {
        const COLORREF middle = CellMiddle(faces, cell);
        EXPECT_TRUE(Near(middle, discs[cell])) << "cell " << cell << " shows " << std::hex << middle;
    }
}

const StripRow kStrips[] = {
    // Made by ImageMagick, kept as Pic\face.bmp whatever their form.
    {"bmp", true},
    {"png", true},
    {"gif", true},
    {"jpeg", true},
    // Cut: the decoder would fill what is missing with pixels of its own.
    {"cut-at-30-bytes", false},
    {"cut-after-its-header", false},
    {"cut-inside-its-pixels", false},
    // Headers that claim 100 and 16000 cells in 30 bytes.
    {"claiming-2000-by-20", false},
    {"claiming-16000-by-1", false},
    // A few bytes that hold a picture far larger than a face strip.
    {"8000-by-2000-png", false},
    {"8000-by-2000-run-lengths", false},
    {"cells-of-65-pixels", false},
    {"513-cells", false},
    // A whole strip in a file larger than any face strip needs.
    {"larger-than-any-strip", false},
};
INSTANTIATE_TEST_SUITE_P(Rows, FaceStrip, ::testing::ValuesIn(kStrips));

}  // namespace

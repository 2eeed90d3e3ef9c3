// The DLE surface: row records, segment lookup and the blend blit.
#include <gtest/gtest.h>

#include <vector>

#include "Engine/DleSurface.h"
#include "FatalCheck.h"
#include "SurfaceFixture.h"

using namespace fixture;
using reference::Random;

namespace {

// A run of neighbouring pixels in a row. Both vectors need the same length, because the record
// stores one count for the two of them.
struct Segment
{
    int x;
    std::vector<uint16_t> pixels;
    std::vector<uint8_t> transparency;
};

using Row = std::vector<Segment>;  // no segments: a row without pixels

// Words go out low byte first: 0x1234 becomes 0x34, 0x12.
void PutWord(std::vector<unsigned char>& out, uint16_t word)
{
    out.push_back(static_cast<unsigned char>(word & 0xFF));
    out.push_back(static_cast<unsigned char>(word >> 8));
}

// The DLE row records of the rows, as the resource holds them.
std::vector<unsigned char> Records(const std::vector<Row>& rows)
{
    std::vector<unsigned char> out;
    for (const Row& row : rows)
    {
        if (row.empty())
        {
            // This word takes the place of the size, and nothing follows it for that row.
            PutWord(out, 0xFFFF);
            continue;
        }
        // The size stands before the data, so a row is collected here first. Each segment adds its
        // column, its count, the colours as words and the transparencies as bytes; a segment of 2
        // pixels takes 2 + 2 + 4 + 2 = 10 bytes.
        std::vector<unsigned char> data;
        for (const Segment& segment : row)
        {
            PutWord(data, static_cast<uint16_t>(segment.x));
            PutWord(data, static_cast<uint16_t>(segment.pixels.size()));
            for (uint16_t p : segment.pixels)
                PutWord(data, p);
            // With an odd count these bytes put the following words at odd offsets, which a reader
            // of the records has to handle.
            data.insert(data.end(), segment.transparency.begin(), segment.transparency.end());
        }
        PutWord(data, 0xFEFE);
        // The size counts the end word but not itself: one segment of 2 pixels gives 12. It has to
        // stay below 0xFFFF, which means an empty row.
        PutWord(out, static_cast<uint16_t>(data.size()));
        out.insert(out.end(), data.begin(), data.end());
    }
    return out;
}

std::unique_ptr<DLESURFACE> MakeDle(int width, const std::vector<Row>& rows)
{
    auto surface = std::make_unique<DLESURFACE>(width, static_cast<int>(rows.size()));
    // The records are gone when this function returns, while the surface is used afterwards, so
    // the tests depend on Initialize keeping its own copy.
    std::vector<unsigned char> records = Records(rows);
    // An ASSERT can't be used in a function that returns a value, so a failure is recorded here
    // and the test goes on.
    EXPECT_EQ(surface->Initialize(records.data()), 1);
    surface->SetClipper(RECT{0, 0, width, static_cast<int>(rows.size())});
    return surface;
}

std::vector<Row> RandomRows(Random& random, int width, int height)
{
    std::vector<Row> rows(static_cast<size_t>(height));
    for (Row& row : rows)
    {
        // Segments run from left to right without touching: the body moves x past the segment and
        // the step adds a gap of at least one column. After 3 pixels at column 2 the next one
        // starts between 6 and 13. If the first x is already at or past the width, the row stays
        // empty.
        for (int x = random.Between(0, 6); x < width; x += random.Between(1, 8))
        {
            Segment segment{x, {}, {}};
            const int n = std::min(random.Between(1, 21), width - x);  // odd counts too
            for (int i = 0; i < n; ++i)
            {
                segment.pixels.push_back(random.Colour());
                // About a third of the pixels are made fully opaque outright; the others get a
                // level from 0 to 32.
                segment.transparency.push_back(static_cast<uint8_t>(random.Between(0, 2) ? random.Between(0, 32) : 0));
            }
            x += n;
            row.push_back(segment);
        }
    }
    return rows;
}

}  // namespace

TEST(DleSurfaceReference, BlendBlit)
{
    Random random(31);
    for (long pairs = 0; pairs < 1000000;)
    {
        const int width = random.Between(1, 60);
        const std::vector<Row> rows = RandomRows(random, width, random.Between(1, 30));
        auto dle = MakeDle(width, rows);
        const Image background = random.Noise(random.Between(1, 64), random.Between(1, 40));
        const Clip clip = random.AnyClip(background);
        // The ranges reach two pixels beyond a full miss on each side, so some pictures are cut
        // and others lie wholly outside.
        const int x = random.Between(-width - 2, background.width + 2);
        const int y = random.Between(-static_cast<int>(rows.size()) - 2, background.height + 2);
        auto dest = MakeDib(background);
        SetClip(*dest, clip);
        dle->Blit(dest.get(), x, y);

        Image expected = background;
        for (size_t r = 0; r < rows.size(); ++r)
            for (const Segment& segment : rows[r])
                for (size_t i = 0; i < segment.pixels.size(); ++i)
                {
                    const int dx = x + segment.x + static_cast<int>(i), dy = y + static_cast<int>(r);
                    // The bounds are checked before the pixel is read or written. Segments of a
                    // row don't overlap, so each destination pixel is blended at most once and the
                    // order of the loops doesn't matter.
                    if (clip.Holds(expected, dx, dy))
                        expected.at(dx, dy) =
                            reference::Blend(segment.pixels[i], expected.at(dx, dy), segment.transparency[i]);
                }
        ASSERT_EQ(FirstDifference(expected, ReadBack(*dest)), "");
        // The whole area counts, columns without pixels included, so fewer pixels than the limit
        // are really blended.
        pairs += static_cast<long>(width) * static_cast<long>(rows.size());
    }
}

TEST(DleSurface, AccessorsFindSegmentPixels)
{
    const std::vector<Row> rows = {
        {},
        {Segment{2, {0x1111, 0x2222, 0x3333}, {0, 7, 32}}, Segment{7, {0x4444}, {5}}},
    };
    auto dle = MakeDle(10, rows);
    for (int x = 0; x < 10; ++x)
    {
        EXPECT_EQ(dle->GetPixel(x, 0).GetColor(), 0) << x;  // row without pixels
        EXPECT_EQ(dle->GetAlphaPixel(x, 0), 32) << x;
    }
    // Columns 2 to 4 and 7 belong to segments. Any other column reads as colour 0 with
    // transparency 32, the same as a row without pixels.
    const uint16_t pixels[10] = {0, 0, 0x1111, 0x2222, 0x3333, 0, 0, 0x4444, 0, 0};
    const int transparency[10] = {32, 32, 0, 7, 32, 32, 32, 5, 32, 32};
    for (int x = 0; x < 10; ++x)
    {
        EXPECT_EQ(dle->GetPixel(x, 1).GetColor(), pixels[x]) << x;
        EXPECT_EQ(dle->GetAlphaPixel(x, 1), transparency[x]) << x;
    }
    // Outside the surface the colour is 0, where a DIB surface gives the key colour. Row 2 is the
    // first one below the two rows.
    EXPECT_EQ(dle->GetPixel(-1, 1).GetColor(), 0);
    EXPECT_EQ(dle->GetPixel(2, 2).GetColor(), 0);

    dle->PutAlphaPixel(3, 1, 31);
    EXPECT_EQ(dle->GetAlphaPixel(3, 1), 31);  // stored as given
    dle->SetPixel(5, 1, 0x5555);  // empty column: segments never grow
    EXPECT_EQ(dle->GetPixel(5, 1).GetColor(), 0);
    dle->PutAlphaPixel(5, 1, 3);
    EXPECT_EQ(dle->GetAlphaPixel(5, 1), 32);
    dle->SetPixel(4, 1, 0x5555);
    EXPECT_EQ(dle->GetPixel(4, 1).GetColor(), 0x5555);
    // The fill reaches the pixels of both segments but changes colours alone: column 7 keeps its
    // transparency of 5 and column 5 stays empty.
    dle->FillRect(PIXEL(0x0123));
    EXPECT_EQ(dle->GetPixel(2, 1).GetColor(), 0x0123);
    EXPECT_EQ(dle->GetPixel(7, 1).GetColor(), 0x0123);
    EXPECT_EQ(dle->GetAlphaPixel(7, 1), 5);
    EXPECT_EQ(dle->GetPixel(5, 1).GetColor(), 0);
}

TEST(DleSurface, SegmentsAreCutAtTheLeftClipEdge)
{
    const std::vector<Row> rows = {{Segment{0, {0x0001, 0x0002, 0x0003}, {0, 0, 0}}, Segment{5, {0x0009}, {0}}}};
    auto dle = MakeDle(6, rows);
    auto dest = MakeDib(Image(10, 1));
    // The first segment covers columns 0 to 2, so with a left edge of 2 just its third pixel is
    // drawn. The blit has to skip the same number of colours and transparencies to get there.
    dest->SetClipper(RECT{2, 0, 10, 1});
    dle->Blit(dest.get(), 0, 0);  // the first segment starts left of the clip
    EXPECT_EQ(dest->GetPixel(1, 0).GetColor(), 0);
    EXPECT_EQ(dest->GetPixel(2, 0).GetColor(), 0x0003);
    EXPECT_EQ(dest->GetPixel(5, 0).GetColor(), 0x0009);
    auto other = MakeDib(Image(10, 1));
    other->SetClipper(RECT{3, 0, 10, 1});
    dle->Blit(other.get(), 0, 0);  // ends exactly at the clip edge: nothing of it
    // The lambda builds the expected picture: blank but for the second segment's pixel, which
    // shows that a segment left out doesn't end the row.
    EXPECT_EQ(FirstDifference([] {
        Image image(10, 1);
        image.at(5, 0) = 0x0009;
        return image;
    }(), ReadBack(*other)), "");
}

TEST(DleSurface, DamagedRowIsCutAtItsFirstDamagedSegment)
{
    std::vector<unsigned char> records;
    PutWord(records, 13);  // 13 bytes: one whole segment of 2 pixels (10 bytes), then 3 stray bytes
    PutWord(records, 1);
    PutWord(records, 2);
    PutWord(records, 0x1234);
    PutWord(records, 0x4321);
    records.push_back(0);
    records.push_back(0);
    PutWord(records, 4);
    records.push_back(0x40);  // a segment header that claims 0x40.. pixels
    DLESURFACE dle(8, 1);
    // Damage in a row isn't an error for Initialize. The 3 bytes left over are too few for a
    // 4-byte segment header, so the row ends after the first segment, and column 4 reads as empty.
    ASSERT_EQ(dle.Initialize(records.data()), 1);
    EXPECT_EQ(dle.GetPixel(2, 0).GetColor(), 0x4321);
    EXPECT_EQ(dle.GetPixel(4, 0).GetColor(), 0);
    auto dest = MakeDib(Image(8, 1));
    dle.SetClipper(RECT{0, 0, 8, 1});
    dle.Blit(dest.get(), 0, 0);
    EXPECT_EQ(dest->GetPixel(1, 0).GetColor(), 0x1234);
}

TEST(DleSurface, InitializeWithoutDataDoesNothing)
{
    DLESURFACE dle(4, 2);
    // Without data the result is 0, not 1, and the surface can still be read: the pixel comes back
    // as 0.
    EXPECT_EQ(dle.Initialize(), 0);
    EXPECT_EQ(dle.GetPixel(0, 0).GetColor(), 0);
}

// The two unsupported overloads end with different messages, so each check also shows which of
// them was reached.
TEST(DleSurfaceDeathTest, EffectsAndRectangleBlitsAreFatal)
{
    auto dle = MakeDle(2, {{Segment{0, {1, 2}, {0, 0}}}});
    auto dest = MakeDib(Image(2, 1));
    DRAW_FX fx{};
    fx.nEffect = FX_TRANS;
    EXPECT_FATAL(dle->Blit(dest.get(), 0, 0, fx), "the function doesn't support.1");
    EXPECT_FATAL(dle->Blit(dest.get(), 0, 0, 0, 0, 1, 1), "the function doesn't support.3");
}

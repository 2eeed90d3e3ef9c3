// Equipment pictures: ids, the shared pool with its reference counts and
// shortened frame counts, tint layers taken from the base pictures' blue,
// recoloured drawing and a person's list of layers.
#include <gtest/gtest.h>

#include <memory>

#include "Engine/DibSurface.h"
#include "Engine/DleSurface.h"
#include "GUI/MAP/Equipment/EquipList.h"
#include "GUI/MAP/Equipment/EquipPool.h"
#include "GUI/MAP/Equipment/PlayerEquip.h"
#include "MapFixtures.h"

using fixture::AddEquipPictures;
using fixture::MapWorld;
using fixture::Resources;

namespace {

constexpr long kPerson = 7, kPart = 3, kKind = 12;
// Eight directions of four frames each, the full set, which leaves CreateEquip nothing to shorten.
const std::vector<int> kAllFrames(8, 4);

// Only groups 0 and 1 get pictures; the drawing test relies on groups 2 to 4 having none.
Resources PersonSeven()
{
    Resources resources;
    for (long group : {0L, 1L})
        AddEquipPictures(resources, kPerson, group, kPart, kKind, kAllFrames);
    return resources;
}

// The smallest possible wearer: it answers with its role type, which must equal the equipment's
// person for the list to accept a piece.
class Wearer : public CEquipWearer
{
public:
    explicit Wearer(long role) : m_role(role) {}
    long GetRoleType() override { return m_role; }

private:
    long m_role;
};

// Each pixel starts at the given colour, so one that still has it afterwards was not drawn on.
std::unique_ptr<DIBSURFACE> Canvas(PIXEL colour)
{
    auto canvas = std::make_unique<DIBSURFACE>(8, 4);
    canvas->Initialize();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            canvas->SetPixel(x, y, colour);
    return canvas;
}

}  // namespace

TEST(EquipId, TenDigitsOfDirectionLayerGroupPersonPartKindFrame)
{
    char id[16];
    // The digits read 2, 1, 1, 07, 3, 12, 00: person, kind and frame are padded to two digits, the
    // others take one.
    CEquipPool::EquipId(id, 2, 1, 1, 7, 3, 12, 0);
    EXPECT_STREQ(id, "2110731200");
    CEquipPool::EquipId(id, 2, 2, 1, 7, 3, 12, 0);
    EXPECT_STREQ(id, "2210731200");
    // Apart from the direction, which ends at 7, each field holds the largest number its digits
    // allow, and the id still has ten digits.
    CEquipPool::EquipId(id, 7, 1, 9, 99, 9, 99, 99);
    EXPECT_STREQ(id, "7199999999");
}

TEST(EquipPool, PersonsWearingTheSameEquipmentShareOneEntry)
{
    MapWorld world(PersonSeven());
    // The same four keys twice: the second call must find the first entry and only raise its
    // count.
    CEquipPool::CreateEquip(kPerson, 1, kKind, kPart, 4);
    CEquipPool::CreateEquip(kPerson, 1, kKind, kPart, 4);
    ASSERT_EQ(CEquipPool::GetPool().size(), 1u);
    EXPECT_EQ(CEquipPool::GetPool().front().lRefCount, 2);

    long frames = -1;
    SURFACE*** base = CEquipPool::GetSurfaceArray(kPerson, 1, kKind, kPart, frames);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(frames, 4);
    for (int d = 0; d < 8; ++d)
        for (int f = 0; f < 4; ++f)
        {
            ASSERT_NE(base[d][f], nullptr);
            EXPECT_EQ(base[d][f]->GetStyle(), SURFACE_STYLE_DLE);
            // The fixture paints its first pixel with red d, green f and blue 0, so this proves
            // that each slot holds its own picture: direction 3, frame 2 gives 3 << 10 | 2 << 5,
            // which is 3136.
            EXPECT_EQ(base[d][f]->GetPixel(0, 0), d << 10 | f << 5) << d << "," << f;
        }

    CEquipPool::DeleteEquip(kPerson, 1, kKind, kPart);
    // With one wearer left the same array must come back, neither freed nor rebuilt, because that
    // wearer may still draw from it.
    EXPECT_EQ(CEquipPool::GetSurfaceArray(kPerson, 1, kKind, kPart, frames), base);
    EXPECT_EQ(CEquipPool::GetPool().front().lRefCount, 1);
    CEquipPool::DeleteEquip(kPerson, 1, kKind, kPart);
    // The last reference is gone, so the lookup returns null and also resets the frame count from
    // 4 to 0.
    EXPECT_EQ(CEquipPool::GetSurfaceArray(kPerson, 1, kKind, kPart, frames), nullptr);
    EXPECT_EQ(frames, 0);
    EXPECT_TRUE(CEquipPool::GetPool().empty());
    // Not pooled: nothing to do.
    EXPECT_TRUE(CEquipPool::DeleteEquip(kPerson, 1, kKind, kPart));
}

TEST(EquipPool, AMissingPictureShortensEveryLaterDirection)
{
    // Directions 0 and 1 have four frames, direction 2 two: the entry keeps
    // two, and the frames beyond are freed (the leak check sees them).
    struct Case
    {
        std::vector<int> framesOf;
        long kept;
    };
    // One count serves all eight directions, so even a gap in the last one counts: three frames in
    // direction 7 cut the other seven from 4 to 3. With no pictures at all there is still an entry
    // with arrays, only without frames.
    for (const Case& c : {Case{{4, 4, 2, 4, 4, 4, 4, 4}, 2}, Case{{4, 4, 4, 0, 4, 4, 4, 4}, 0},
                          Case{{4, 4, 4, 4, 4, 4, 4, 3}, 3}, Case{{}, 0}})
    {
        Resources resources;
        AddEquipPictures(resources, kPerson, 1, kPart, kKind, c.framesOf);
        // A new world for each case: its destructor empties the pool, so no case meets the entry
        // of the one before.
        MapWorld world(resources);
        CEquipPool::CreateEquip(kPerson, 1, kKind, kPart, 4);
        long frames = -1;
        SURFACE*** base = CEquipPool::GetSurfaceArray(kPerson, 1, kKind, kPart, frames);
        SURFACE*** tint = CEquipPool::GetAlphaSurfaceArray(kPerson, 1, kKind, kPart, frames);
        EXPECT_EQ(frames, c.kept);
        ASSERT_NE(base, nullptr);
        for (int d = 0; d < 8; ++d)
        {
            // The base arrays were made for four frames, the tint layers
            // for the count that was left.
            for (int f = 0; f < 4; ++f)
                EXPECT_EQ(base[d][f] != nullptr, f < c.kept) << d << "," << f;
            // This loop must stop at the kept count; going on to 4 as above would read past the
            // end of the tint arrays.
            for (int f = 0; f < c.kept; ++f)
                EXPECT_NE(tint[d][f], nullptr) << d << "," << f;
        }
    }
}

TEST(EquipPool, TintLayersTakeTheirOpacityFromTheBaseBlue)
{
    MapWorld world(PersonSeven());
    CEquipPool::CreateEquip(kPerson, 0, kKind, kPart, 4);
    long frames = 0;
    auto* tint = static_cast<DLESURFACE*>(CEquipPool::GetAlphaSurfaceArray(kPerson, 0, kKind, kPart, frames)[5][2]);
    // 32 is fully clear and 0 opaque, so the base blues 0, 16 and 31 give 32, 16 and 1: the bluer
    // the base, the stronger the tint.
    for (size_t x = 0; x < fixture::kBaseBlues.size(); ++x)
        EXPECT_EQ(tint->GetAlphaPixel(static_cast<int>(x), 0), 32 - fixture::kBaseBlues[x]) << x;
    // Where the tint layer is clear it stays clear.
    EXPECT_EQ(tint->GetAlphaPixel(3, 0), 32);
}

TEST(PlayerEquip, HighlightBrightensEachChannel)
{
    // Each five-bit channel gains 10 and stops at 31. Here 128 is 16 in five bits and becomes 26,
    // while 0 becomes 10.
    EXPECT_EQ(CPlayerEquip::Highlight(PIXEL(128, 0, 128)), PIXEL(26 << 10 | 10 << 5 | 26));
    struct Case
    {
        unsigned short in, out;
    };
    // 21 reaches 31 exactly and 22 is the first value that has to be capped; red and green start
    // at 0 and so end at 10.
    for (const Case& c : {Case{21, 31}, Case{22, 31}, Case{31, 31}, Case{0, 10}})
        EXPECT_EQ(CPlayerEquip::Highlight(PIXEL(c.in)), PIXEL(static_cast<unsigned short>(10 << 10 | 10 << 5 | c.out)))
            << c.in;
    // The transparency mark is dropped.
    EXPECT_EQ(CPlayerEquip::Highlight(PIXEL(0x8000)), PIXEL(10 << 10 | 10 << 5 | 10));
}

TEST(PlayerEquip, DrawsTheBasePlainlyOrRecolouredThroughTheTint)
{
    MapWorld world(PersonSeven());
    CPlayerEquip equip;
    // Colour 0 means no recolouring, which the plain drawing below depends on.
    ASSERT_TRUE(equip.Init(kPerson, kKind, kPart, PIXEL(static_cast<unsigned short>(0))));
    EXPECT_EQ(equip.GetFrameNumber(), 4);
    EXPECT_EQ(equip.GetWidth(), 4);
    EXPECT_EQ(equip.GetHeight(), 1);
    ASSERT_EQ(CEquipPool::GetPool().size(), 2u);  // groups 1 and 0

    const PIXEL grey(0x2108);
    auto plain = Canvas(grey);
    // Drawn at column 2, the base pixels with blues 0, 16 and 31 land in columns 2, 3 and 4 of row
    // 1.
    equip.Show(plain.get(), 2, 1, 1, 6, 3, false, false);
    EXPECT_EQ(plain->GetPixel(2, 1), 6 << 10 | 3 << 5 | 0);
    EXPECT_EQ(plain->GetPixel(4, 1), 6 << 10 | 3 << 5 | 31);
    EXPECT_EQ(plain->GetPixel(5, 1), grey);  // the base has no fourth pixel

    // Red: where the base is blue 0 the tint is clear and the base shows;
    // where it is blue 31 the tint is all but opaque.
    equip.SetCurColor(PIXEL(255, 0, 0));
    auto tinted = Canvas(grey);
    equip.Show(tinted.get(), 2, 1, 1, 6, 3, false, false);
    EXPECT_EQ(tinted->GetPixel(2, 1), 6 << 10 | 3 << 5 | 0);
    const PIXEL full = tinted->GetPixel(4, 1);
    // A transparency of 1 in 32 lets a trace of the base through, so the channels are checked
    // against bounds that leave room for rounding.
    EXPECT_GE(full.GetRed(), 30);
    EXPECT_LE(full.GetGreen(), 3);
    EXPECT_LE(full.GetBlue(), 3);
    // The tint's fourth pixel is clear and the base has none there, so the background stays.
    EXPECT_EQ(tinted->GetPixel(5, 1), grey);

    // Groups, directions and frames without pictures draw nothing.
    auto untouched = Canvas(grey);
    for (long group : {-1L, 2L, 3L, 4L})
        equip.Show(untouched.get(), 0, 0, group, 0, 0, false, false);
    // Direction 8 and frame 4 are the first values past the eight directions and four frames.
    equip.Show(untouched.get(), 0, 0, 0, 8, 0, false, false);
    equip.Show(untouched.get(), 0, 0, 0, 0, 4, false, false);
    // The pictures are one row high and were aimed at row 0, so checking that row is enough.
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(untouched->GetPixel(x, 0), grey) << x;
}

TEST(PlayerEquip, MissingTintLayerDrawsNothingWhenRecoloured)
{
    Resources resources = PersonSeven();
    // Only the tint of group 1, direction 0, frame 0 goes; its base picture stays in the pack.
    resources.erase(fixture::EquipName(0, 2, 1, kPerson, kPart, kKind, 0));
    MapWorld world(resources);
    CPlayerEquip equip;
    equip.Init(kPerson, kKind, kPart, PIXEL(255, 0, 0));
    const PIXEL grey(0x2108);
    auto canvas = Canvas(grey);
    equip.Show(canvas.get(), 0, 0, 1, 0, 0, false, false);
    EXPECT_EQ(canvas->GetPixel(0, 0), grey);
    // A missing tint, unlike a missing base picture, doesn't shorten the frame count: frame 1
    // still draws. Column 2 has base blue 31, where the red is almost opaque, so the grey must
    // change.
    equip.Show(canvas.get(), 0, 0, 1, 0, 1, false, false);
    EXPECT_NE(canvas->GetPixel(2, 0), grey);
}

TEST(EquipList, TakesOnlyTheWearersEquipmentAndSortsByPart)
{
    MapWorld world(PersonSeven());
    Wearer seven(kPerson);
    CEquipList list;
    list.SetOwner(&seven);

    auto* stranger = new CPlayerEquip;
    // Person 8 doesn't match the wearer's role 7. The refused piece stays with the caller, hence
    // the delete below; accepted pieces are not deleted here.
    stranger->Init(8, kKind, kPart, PIXEL(static_cast<unsigned short>(0)));
    EXPECT_FALSE(list.AddEquip(stranger));
    delete stranger;

    std::vector<CPlayerEquip*> parts;
    // Part 3 is left out for the lookup and sorting checks below. These parts have no pictures in
    // this world, which doesn't keep the list from taking them.
    for (long part : {0L, 1L, 2L, 4L, 5L})
    {
        auto* equip = new CPlayerEquip;
        equip->Init(kPerson, kKind, part, PIXEL(static_cast<unsigned short>(0)));
        ASSERT_TRUE(list.AddEquip(equip));
        parts.push_back(equip);
    }
    // Adding a piece again reports success but must not list it twice, so the size stays 5.
    EXPECT_TRUE(list.AddEquip(parts[0]));  // already there
    EXPECT_EQ(list.GetEquipList().size(), 5u);
    // Lookup goes by part, not by position: part 4 was the fourth piece added and so sits at index
    // 3.
    EXPECT_EQ(list.GetEquip(4), parts[3]);
    EXPECT_EQ(list.GetEquip(3), nullptr);

    auto order = [&list] {
        std::vector<long> parts;
        for (CPlayerEquip* equip : list.GetEquipList())
            parts.push_back(equip->GetPart());
        return parts;
    };
    // Part 3 is missing from the list: the order still applies.
    long facingRight[6] = {3, 4, 1, 0, 2, 5};
    list.SortEquip(facingRight);
    EXPECT_EQ(order(), (std::vector<long>{4, 1, 0, 2, 5}));
    // A listed part the order leaves out: nothing changes.
    auto* extra = new CPlayerEquip;
    extra->Init(kPerson, kKind, 9, PIXEL(static_cast<unsigned short>(0)));
    list.AddEquip(extra);
    long facingDown[6] = {3, 4, 5, 2, 1, 0};
    // Had this sort gone ahead, the list would start 4, 5, 2; instead the earlier order stays,
    // with part 9 at the end where AddEquip put it.
    list.SortEquip(facingDown);
    EXPECT_EQ(order(), (std::vector<long>{4, 1, 0, 2, 5, 9}));

    EXPECT_TRUE(list.DelEquip(9));
    // The first call took the piece out, so the same part is no longer found.
    EXPECT_FALSE(list.DelEquip(9));
    EXPECT_EQ(list.GetEquipList().size(), 5u);
    // Destroying equipment leaves the pool alone.
    EXPECT_FALSE(CEquipPool::GetPool().empty());
}

TEST(EquipList, WithoutAWearerNothingIsTaken)
{
    CEquipList list;
    // The piece can live on the stack because the list refuses it and so never holds it. Without
    // Init it needs no pool or pictures, hence no MapWorld.
    CPlayerEquip equip;
    EXPECT_FALSE(list.AddEquip(&equip));
    // Deleting from an empty list without an owner simply reports that nothing was found.
    EXPECT_FALSE(list.DelEquip(0));
}

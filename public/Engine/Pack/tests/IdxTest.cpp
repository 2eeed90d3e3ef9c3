/*
 * Checks the index class together with the table it orders, both through its calls and by reading
 * the nodes in the index file byte by byte. The base fixture creates an empty table and index,
 * ties them with SetOrderTo, and adds keys by appending a record, writing its field and inserting
 * its key. Tests on sound files cover splits, searches, walks and the key forms of each field
 * type. The derived fixture damages a filled index, reopens it, and requires that walks end and
 * that inserts which meet the damage leave the file as it was.
 */
#include "Pack/Idx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "DamagedIndex.h"
#include "Pack/Dbf.h"
#include "TableFiles.h"

namespace {

class IdxTest : public ::testing::Test
{
protected:
    // Can be called again within a test: the index goes before the table that refers to it, and
    // both go before their files are rewritten. A failed assertion here ends this helper but not
    // the calling test.
    void Open(const std::vector<fixture::FieldSpec>& fields, int keyLength, const char* keyField = "ID")
    {
        index.reset();
        table.reset();
        fixture::WriteTable("t.dbf", fields);
        fixture::WriteEmptyIndex("t.idx", keyLength);
        table = std::make_unique<DBF>("t", 1);
        index = std::make_unique<IDX>("t", 1);
        ASSERT_TRUE(table->SetOrderTo(index.get(), keyField));
    }
    bool Add(const char* key, const char* field = "ID")
    {
        // The order matters: the append makes the new record current, the write fills its key
        // field, and IdxInsert takes the key from there. A failure stops the chain, but a record
        // already appended stays in the table.
        return table->AppendBlank() && table->Write(field, key) && table->IdxInsert();
    }
    // Nodes are 512 bytes long and addressed by their byte offset in the file; the file's own
    // header fills the first 512 bytes.
    std::string Node(long offset) { return fixture::ReadBytes("t.idx").substr(offset, 512); }
    // Entries start at byte 12 of a node, each a key followed by a four-byte number. With 10-byte
    // keys an entry takes 14 bytes, so (512 - 12) / 14 gives room for 35.
    static std::string Key(const std::string& node, int position, int keyLength = 10)
    {
        return node.substr(12 + position * (keyLength + 4), keyLength);
    }
    static long Count(const std::string& node) { return static_cast<unsigned char>(node[2]); }

    // Destroyed last, after the index and the table whose files lie in it.
    fixture::TempFolder folder;
    fixture::BoxRecorder boxes;
    std::unique_ptr<DBF> table;
    std::unique_ptr<IDX> index;
};

// The zero padding makes text order equal number order for 0 to 999: K009 sorts before K010.
std::string KeyOf(int n)
{
    char key[8];
    std::snprintf(key, sizeof key, "K%03d", n);
    return key;
}

TEST_F(IdxTest, AnEmptyIndexHasNoFirstRecord)
{
    Open({{"ID", 'C', 10, 0}}, 10);
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(index->GoTop(), -1);
    EXPECT_FALSE(table->GoTop());
    EXPECT_EQ(index->Seek("A"), -1);
}

TEST_F(IdxTest, SplitsAFullRootLeafAndGrowsANewRoot)
{
    Open({{"ID", 'C', 10, 0}}, 10);
    // Even numbers from K000 to K068 fill the leaf with exactly 35 keys and leave gaps for a key
    // in the middle.
    for (int n = 0; n < 70; n += 2)
        ASSERT_TRUE(Add(KeyOf(n).c_str()));
    EXPECT_EQ(Count(Node(512)), 35);
    EXPECT_EQ(fixture::GetLe32(fixture::ReadBytes("t.idx"), 8), 1024);

    ASSERT_TRUE(Add("K031"));
    const std::string file = fixture::ReadBytes("t.idx");
    // The first four bytes of the file name the root, and those at byte 8 give the offset where
    // the next node goes. The split adds two nodes, the right leaf at 1024 and the root at 1536,
    // so the end moves to 2048.
    EXPECT_EQ(fixture::GetLe32(file, 0), 1536);  // the new root
    EXPECT_EQ(fixture::GetLe32(file, 8), 2048);
    const std::string left = Node(512), right = Node(1024), root = Node(1536);
    EXPECT_EQ(left[0], 2);
    // The left leaf keeps K000 to K034, and K031 goes in after K030, at position 16.
    EXPECT_EQ(Count(left), 19);  // 18 kept and the new key
    EXPECT_EQ(Key(left, 16, 10), "K031      ");
    // Bytes 4 and 8 of a node hold its left and right siblings, and -1 means none.
    EXPECT_EQ(fixture::GetLe32(left, 8), 1024);
    EXPECT_EQ(right[0], 2);
    EXPECT_EQ(Count(right), 17);
    EXPECT_EQ(fixture::GetLe32(right, 4), 512);
    EXPECT_EQ(fixture::GetLe32(right, 8), -1);
    EXPECT_EQ(root[0], 1);
    EXPECT_EQ(Count(root), 2);
    // The root holds the largest key of each child, here K034 and K068. A search relies on this to
    // choose the leaf, so a new largest key must be carried up.
    EXPECT_EQ(Key(root, 0), "K034      ");
    EXPECT_EQ(Key(root, 1), "K068      ");

    // A key above every key lands at the end and raises the largest keys.
    ASSERT_TRUE(Add("K099"));
    EXPECT_EQ(Count(Node(1024)), 18);
    EXPECT_EQ(Key(Node(1024), 17), "K099      ");
    EXPECT_EQ(Key(Node(1536), 1), "K099      ");
}

TEST_F(IdxTest, SeeksByPrefixAndStepsBothWays)
{
    Open({{"ID", 'C', 10, 0}}, 10);
    // Records 0 to 4 in the order of insertion; the index orders them AB, ABC, ABX, BEE, CAT, that
    // is 2, 4, 1, 3, 0.
    for (const char* key : {"CAT", "ABX", "AB", "BEE", "ABC"})
        ASSERT_TRUE(Add(key));
    EXPECT_EQ(index->Seek("AB"), 2);  // "AB" sorts first among the AB keys
    EXPECT_STREQ(index->Key(), "AB        ");
    EXPECT_EQ(index->Skip(), 4);      // ABC
    EXPECT_EQ(index->Seek("ABD"), -1);
    EXPECT_EQ(index->Seek("CAT"), 0);
    EXPECT_EQ(index->Skip(), -1);
    // The failed step past CAT left the position on CAT, so one step back gives BEE.
    EXPECT_EQ(index->RevSkip(), 3);   // BEE
    // Eleven characters are longer than the key and cannot match, although the first ten do.
    EXPECT_EQ(index->Seek("CAT       X"), -1);

    ASSERT_TRUE(table->Seek("BEE"));
    EXPECT_EQ(table->RecNo(), 3);
    EXPECT_FALSE(table->Seek("ZZZ"));
    EXPECT_EQ(table->RecNo(), 0);  // the index's last record
    ASSERT_TRUE(table->GoTop());
    EXPECT_EQ(table->RecNo(), 2);
    EXPECT_TRUE(table->Skip(2));
    EXPECT_EQ(table->RecNo(), 1);
    // Only BEE and CAT follow ABX, so the five steps run out and the cursor rests on the last
    // key's record.
    EXPECT_FALSE(table->Skip(5));
    EXPECT_EQ(table->RecNo(), 0);
}

// Many equal keys fill leaves with one key; every key must still be found
// and the whole walk must come out sorted.
TEST_F(IdxTest, StaysSearchableThroughManyEqualKeys)
{
    Open({{"ID", 'C', 10, 0}}, 10);
    std::mt19937 random(7);
    std::map<std::string, int> counts;
    for (int i = 0; i < 3000; ++i)
    {
        // The 1500 equal keys need at least 43 leaves, so Seek must find the first of them across
        // many nodes. The rest are drawn from 40 keys, K000 to K195, with a fixed seed that makes
        // each run the same.
        const std::string key = i < 1500 ? "SAME" : KeyOf(random() % 40 * 5);
        ASSERT_TRUE(Add(key.c_str()));
        ++counts[key];
    }
    for (const auto& [key, count] : counts)
    {
        const long first = index->Seek(key.c_str());
        ASSERT_GE(first, 0) << key;
        int seen = 1;
        while (index->Skip() >= 0 && std::string(index->Key()).rfind(key, 0) == 0)
            ++seen;
        EXPECT_EQ(seen, count) << key;
    }
    std::string previous;
    int walked = 0;
    std::vector<bool> records(3000);
    for (long r = index->GoTop(); r >= 0; r = index->Skip(), ++walked)
    {
        EXPECT_LE(previous, index->Key());
        previous = index->Key();
        records[r] = true;
    }
    EXPECT_EQ(walked, 3000);
    // 3000 steps that mark 3000 different records mean that each one was met exactly once.
    EXPECT_EQ(std::count(records.begin(), records.end(), true), 3000);
    int back = 0;
    index->GoTop();
    index->GoBottom();
    // The 0 stands for the record GoBottom has just reached, so the last key is counted before the
    // first step back.
    for (long r = 0; r >= 0; r = index->RevSkip())
        ++back;
    EXPECT_EQ(back, 3000);
}

TEST_F(IdxTest, KeysOfLogicalAndDateFields)
{
    Open({{"OK", 'L', 1, 0}}, 1, "OK");
    ASSERT_TRUE(table->AppendBlank());
    // Insert takes record numbers counted from 1, while Seek returns them from 0. The lower-case
    // letter is stored as T, which is how Seek finds it.
    EXPECT_TRUE(index->Insert(1, "t"));
    EXPECT_EQ(index->Seek("T"), 0);
    EXPECT_FALSE(index->Insert(2, "Y"));
    EXPECT_FALSE(index->Insert(2, "TT"));
    ASSERT_EQ(boxes.Texts().size(), 2u);
    EXPECT_EQ(boxes.Texts()[0].rfind("Logic field value error!/n Idx.cpp ", 0), 0u) << boxes.Texts()[0];
    EXPECT_EQ(boxes.Texts()[1].rfind("Logic field value error:TT!/n Idx.cpp ", 0), 0u) << boxes.Texts()[1];

    Open({{"DAY", 'D', 8, 0}}, 8, "DAY");
    EXPECT_FALSE(index->Insert(1, "202612"));
    // A date key needs all eight digits. The boxes of the logical field are still in the list,
    // hence the look at the last one.
    EXPECT_EQ(boxes.Texts().back().rfind("Data field value error :202612!/n Idx.cpp ", 0), 0u);
    EXPECT_TRUE(index->Insert(1, "20261214"));
}

TEST_F(IdxTest, NumericKeysTakeTheFieldsForm)
{
    Open({{"N", 'N', 6, 1}}, 6, "N");
    for (double v : {12.5, 3.0, 100.0})
    {
        ASSERT_TRUE(table->AppendBlank());
        ASSERT_TRUE(table->Write("N", v));
        ASSERT_TRUE(table->IdxInsert());
    }
    // Numeric keys are the field's text, set to the right in six bytes with one decimal. The
    // leading blanks make 3.0 sort before 12.5 and 100.0, which plain digits would not.
    EXPECT_EQ(index->Seek("   3.0"), 1);
    EXPECT_EQ(index->Skip(), 0);
    EXPECT_TRUE(index->Insert(4, 7.5));
    EXPECT_EQ(index->Seek("   7.5"), 3);
}

TEST_F(IdxTest, RefusesKeyLengthsBeyondTheKeyBuffer)
{
    for (int keyLength : {0, 32, -3})
    {
        fixture::WriteEmptyIndex("bad.idx", keyLength);
        IDX bad("bad", 1);
        EXPECT_FALSE(bad.IsOpen()) << keyLength;
        // An index that refused to open must still answer a search with -1.
        EXPECT_EQ(bad.Seek("A"), -1);
    }
    EXPECT_EQ(boxes.Texts().size(), 3u);
}

TEST_F(IdxTest, SurvivesDamagedNodes)
{
    Open({{"ID", 'C', 10, 0}}, 10);
    for (int n = 0; n < 80; ++n)
        ASSERT_TRUE(Add(KeyOf(n).c_str()));
    index.reset();
    table.reset();
    // A key count beyond the node, and a root pointing at itself.
    std::string bytes = fixture::ReadBytes("t.idx");
    const long root = fixture::GetLe32(bytes, 0);
    // The first leaf stays at 512 through splits, since the upper half moves out to a new node. A
    // count of 99 exceeds the 35 entries that fit.
    bytes[512 + 2] = 99;
    // The number after the root's first 10-byte key is the child's offset, stored high byte first,
    // unlike the sibling offsets. Set to the root itself, it would send an unchecked descent round
    // without end.
    bytes[root + 12 + 10] = bytes[root + 12 + 11] = 0;
    bytes[root + 12 + 12] = static_cast<char>(root >> 8);
    bytes[root + 12 + 13] = static_cast<char>(root);
    std::ofstream("t.idx", std::ios::binary) << bytes;
    IDX damaged("t", 1);
    EXPECT_EQ(damaged.GoTop(), -1);
    EXPECT_EQ(damaged.Seek("K000"), -1);
}

// A sound index of 80 keys over three leaves, reopened after damage.
class DamagedIdxTest : public IdxTest
{
protected:
    void OpenDamaged(fixture::IndexDamage damage)
    {
        Open({{"ID", 'C', 10, 0}}, 10);
        for (int n = 0; n < 80; ++n)
            ASSERT_TRUE(Add(KeyOf(n).c_str()));
        index.reset();
        table.reset();
        const std::string damaged = fixture::Damaged(fixture::ReadBytes("t.idx"), damage);
        std::ofstream("t.idx", std::ios::binary) << damaged;
        table = std::make_unique<DBF>("t", 1);
        index = std::make_unique<IDX>("t", 1);
        table->SetOrderTo(index.get(), "ID");
        // Drops the boxes raised while opening, so that a test counts just those of its own calls.
        boxes.Texts().clear();
    }
    // Steps until "none"; every record met must be one the table has.
    template <class Step>
    long Walk(long record, Step&& step)
    {
        // No sound walk can be longer than 35 keys in every 512-byte block of the file. The loop
        // gives up one step beyond that, so a chain that runs in a circle fails the check below
        // instead of hanging the test.
        const long bound = static_cast<long>(fixture::ReadBytes("t.idx").size()) / 512 * 35;
        long steps = 0;
        for (; record >= 0 && steps <= bound; record = step(), ++steps)
            EXPECT_LT(record, table->RecCount());
        EXPECT_LE(steps, bound);
        return steps;
    }
    void WalkEveryWay()
    {
        Walk(index->GoTop(), [&] { return index->Skip(); });
        index->GoTop();
        Walk(index->GoBottom(), [&] { return index->RevSkip(); });
        for (int n = 0; n < 80; n += 7)
            Walk(index->Seek(KeyOf(n).c_str()), [&] { return index->Skip(); });
        // One character longer than the stored K079, so no key can start with it.
        EXPECT_EQ(index->Seek("K0799"), -1);
        Walk(index->GoBottom(), [&] { return index->RevSkip(); });
        EXPECT_FALSE(table->Seek("ZZZ"));
        table->Skip(100000);
        table->GoTop();
        table->Skip(100000);
        table->Skip(-100000);
        EXPECT_LT(table->RecNo(), table->RecCount());
    }
};

TEST_F(DamagedIdxTest, EveryWalkEndsAndInsertsStopAtTheDamage)
{
    for (const fixture::IndexDamageKind& kind : fixture::IndexDamages())
    {
        SCOPED_TRACE(kind.name);
        OpenDamaged(kind.damage);
        WalkEveryWay();

        boxes.Texts().clear();
        const std::string before = fixture::ReadBytes("t.idx");
        // A000 sorts below every K key and so heads for the first leaf. When the index refuses it,
        // the table has already gained its record; the comparison below covers the index file
        // alone.
        const bool inserted = Add("A000");
        if (kind.lowKeyInsertRefused)
        {
            EXPECT_FALSE(inserted);
            EXPECT_EQ(fixture::ReadBytes("t.idx"), before);  // refused before anything is written
            ASSERT_EQ(boxes.Texts().size(), 1u);
            EXPECT_EQ(boxes.Texts()[0].rfind("Damaged index t.idx!\n Idx.cpp ", 0), 0u) << boxes.Texts()[0];
        }
        // Forty keys are more than a leaf holds, so splits are attempted near the damage. Their
        // results depend on the kind of damage and are not checked; what counts is that the walks
        // afterwards still end.
        for (int n = 0; n < 40; ++n)
            Add(("B" + KeyOf(n)).c_str());
        WalkEveryWay();
    }
}

TEST_F(DamagedIdxTest, ARefusedLeafIsNeverUsed)
{
    OpenDamaged(fixture::IndexDamage::OverfullFirstLeaf);
    EXPECT_EQ(index->GoTop(), -1);
    // GoBottom depends on a valid current position: it fails after the failed GoTop, yet reaches
    // record 79 below once a Seek has succeeded.
    EXPECT_EQ(index->GoBottom(), -1);
    EXPECT_EQ(index->Skip(), -1);
    EXPECT_EQ(index->RevSkip(), -1);
    EXPECT_EQ(index->Seek("K000"), -1);
    EXPECT_EQ(index->GoBottom(), -1);

    // The other leaves still serve; a walk back stops at the refused one.
    EXPECT_EQ(index->Seek("K050"), 50);
    EXPECT_EQ(index->GoBottom(), 79);
    EXPECT_EQ(Walk(79, [&] { return index->RevSkip(); }), 80 - 18);  // the first leaf holds 18 keys
    // The walk back ended at the refused leaf, which leaves no position to step on from.
    EXPECT_EQ(index->Skip(), -1);

    ASSERT_TRUE(table->Seek("K060"));
    // K001 lies in the refused leaf. On a sound index a failed Seek moves the cursor to the last
    // record instead.
    EXPECT_FALSE(table->Seek("K001"));
    EXPECT_EQ(table->RecNo(), 60);  // the cursor stays where it was
}

TEST_F(DamagedIdxTest, ASiblingMustBeALeafThatLeadsOn)
{
    OpenDamaged(fixture::IndexDamage::SiblingIsInterior);
    EXPECT_EQ(Walk(index->GoTop(), [&] { return index->Skip(); }), 18);  // the first leaf only
    OpenDamaged(fixture::IndexDamage::LoopingLeafChain);
    EXPECT_LT(Walk(index->GoTop(), [&] { return index->Skip(); }), 80 * 4);
}

// A full leaf that splits tells its right sibling about the new node; a
// sibling that does not point back is damage, found before any write.
TEST_F(DamagedIdxTest, ASplitTowardsABadSiblingIsRefused)
{
    Open({{"ID", 'C', 10, 0}}, 10);
    // The 36th key splits the leaf into 18 and 18. The 17 keys starting with A then sort before
    // K000 and fill the first leaf to 35.
    for (int n = 0; n < 36; ++n)
        ASSERT_TRUE(Add(KeyOf(n).c_str()));
    for (int n = 0; n < 17; ++n)  // fills the first leaf
        ASSERT_TRUE(Add(("A" + KeyOf(n)).c_str()));
    std::string bytes = fixture::ReadBytes("t.idx");
    const fixture::IndexShape shape = fixture::ShapeOf(bytes);
    ASSERT_EQ(shape.leaves.size(), 2u);
    ASSERT_EQ(Count(Node(shape.leaves[0])), 35);
    // Points the first leaf's right sibling at the root, which is no leaf and does not point back.
    fixture::PutLe(bytes, shape.leaves[0] + 8, shape.root, 4);
    std::ofstream("t.idx", std::ios::binary) << bytes;
    boxes.Texts().clear();
    // A999 sorts before the AK keys and so goes to the full first leaf, which forces the split.
    EXPECT_FALSE(Add("A999"));
    EXPECT_EQ(fixture::ReadBytes("t.idx"), bytes);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0].rfind("Damaged index t.idx!\n Idx.cpp ", 0), 0u) << boxes.Texts()[0];
}

}  // namespace

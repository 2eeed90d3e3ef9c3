/*
 * Stores bytes in pack files through QRES and loads them back, with a dBase table and its index
 * recording where each resource lies. Each test starts from a blank table, an empty index, a pack
 * of 100 bytes and an empty pack, which makes the recorded offsets predictable. Loaded data comes
 * back one byte longer than what was stored, with a zero at the end, and the expected strings
 * include it. Where a test checks or alters the files behind the store, an inner scope often ends
 * the store's life first.
 */
#include "Pack/QRes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "DamagedIndex.h"
#include "Pack/Dbf.h"
#include "TableFiles.h"

namespace {

class QResTest : public ::testing::Test
{
protected:
    QResTest()
    {
        // The ID column is 10 bytes wide and the index below is made with the same key length; the
        // two have to agree.
        fixture::WriteTable("res.dbf", {{"ID", 'C', 10, 0}, {"PACKNAME", 'C', 40, 0}, {"START", 'N', 10, 0},
                                        {"END", 'N', 10, 0}});
        fixture::WriteEmptyIndex("res.idx", 10);
        std::ofstream("a.pak", std::ios::binary) << std::string(100, 'p');
        // Opening the stream is enough to create the empty pack, and the temporary closes it at
        // the end of the statement.
        std::ofstream("b.pak", std::ios::binary);
    }
    // Takes ownership of the array LoadData allocates and frees it after copying. A failed load
    // gives an empty string, whereas a stored resource of no bytes would still give its closing
    // zero.
    std::string Load(QRES& store, const char* id)
    {
        unsigned char* buffer = nullptr;
        const int length = store.LoadData(buffer, id);
        std::string bytes = length > 0 ? std::string(reinterpret_cast<char*>(buffer), length) : std::string();
        delete[] buffer;
        return bytes;
    }
    // Counts through a table object of its own, so the result comes from the file and not from the
    // store under test.
    long Records()
    {
        DBF table("res", 0);
        return table.RecCount();
    }

    fixture::TempFolder folder;
    fixture::BoxRecorder boxes;
};

TEST_F(QResTest, StoresAndLoadsHundredsOfResources)
{
    // The fixed seed gives the same sizes and bytes in each run, so a failure can be repeated.
    // Sizes range from 0 to 699.
    std::mt19937 random(11);
    std::vector<std::string> data;
    {
        QRES store("res", "res");
        for (int i = 0; i < 300; ++i)
        {
            std::string bytes(random() % 700, '\0');
            for (char& c : bytes)
                c = static_cast<char>(random());
            data.push_back(bytes);
            char id[11];
            // 7919 shares no factor with 300, so the 300 ids are all different but arrive
            // scattered: 0, 119, 238, 57 and so on. The index has to take keys in the middle, not
            // just at its end.
            std::snprintf(id, sizeof id, "R%07d", (i * 7919) % 300);
            ASSERT_TRUE(store.AddDataToPack(reinterpret_cast<unsigned char*>(bytes.data()),
                                            static_cast<long>(bytes.size()), id, i % 2 ? "a.pak" : "b.pak", ""));
        }
    }
    QRES store("res", "res");  // read back through fresh files
    for (int i = 0; i < 300; ++i)
    {
        char id[11];
        std::snprintf(id, sizeof id, "R%07d", (i * 7919) % 300);
        // The strings are compared by length and content, so zeros inside the random bytes do not
        // cut the comparison short.
        EXPECT_EQ(Load(store, id), data[i] + '\0') << id;
    }
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(QResTest, RecordsTheRangeAndRewritesAnExistingId)
{
    // The text has 19 characters, and its terminator makes up the twentieth byte.
    unsigned char bytes[20] = "twenty bytes of it.";
    {
        QRES store("res", "res");
        ASSERT_TRUE(store.AddDataToPack(bytes, 20, "IMG0000001", "a.pak", nullptr));
    }
    DBF table("res", 0);
    long start = 0, end = 0;
    // A freshly opened table stands on its first record, which is the one just added.
    ASSERT_TRUE(table.Read(start, "START"));
    ASSERT_TRUE(table.Read(end, "END"));
    // The pack held 100 bytes, so the new data begins at offset 100. END is the offset after the
    // last byte: 100 + 20 = 120.
    EXPECT_EQ(start, 100);
    EXPECT_EQ(end, 120);

    QRES store("res", "res");
    unsigned char other[] = "other";
    // Storing the id again, now in the other pack, changes its record instead of adding a second
    // one.
    ASSERT_TRUE(store.AddDataToPack(other, 5, "IMG0000001", "b.pak", nullptr));
    EXPECT_EQ(Records(), 1);
    EXPECT_EQ(Load(store, "IMG0000001"), std::string("other", 6));
    EXPECT_EQ(fixture::ReadBytes("a.pak").size(), 120u);  // the old bytes stay
}

TEST_F(QResTest, AShortIdNeverMatchesALongerOne)
{
    QRES store("res", "res");
    unsigned char text[] = "abc";
    ASSERT_TRUE(store.AddDataToPack(text, "ABCD", "a.pak", nullptr));
    // ABC is the beginning of the stored ABCD, but a lookup must match the whole id.
    EXPECT_EQ(Load(store, "ABC"), "");
    EXPECT_EQ(Load(store, "ABCD"), std::string("abc", 4));
    ASSERT_TRUE(store.AddDataToPack(text, "ABC", "a.pak", nullptr));
    EXPECT_EQ(Records(), 2);
    // This id has 11 characters, one more than the ID column and the index key can hold.
    EXPECT_FALSE(store.AddDataToPack(text, "ABCDEFGHIJK", "a.pak", nullptr));
    EXPECT_FALSE(store.AddDataToPack(text, "", "a.pak", nullptr));
    EXPECT_FALSE(store.AddDataToPack(text, "X", "", nullptr));
}

TEST_F(QResTest, StoresDoubleByteTextWhole)
{
    QRES store("res", "res");
    unsigned char text[] = "资源包的文字";
    ASSERT_TRUE(store.AddDataToPack(text, "TEXT000001", "a.pak", nullptr));
    EXPECT_EQ(Load(store, "TEXT000001"), std::string(reinterpret_cast<char*>(text), sizeof text));
    // Six characters of two bytes each and the terminator make 13. The check also fails if the
    // source is compiled in an encoding with other character widths.
    EXPECT_EQ(sizeof text, 13u);
}

TEST_F(QResTest, AddsFilesAndClosesThem)
{
    std::ofstream("source.bin", std::ios::binary) << "file bytes";
    QRES store("res", "res");
    ASSERT_TRUE(store.AddFileToPack("source.bin", "FILE000001", "a.pak", nullptr));
    EXPECT_EQ(Load(store, "FILE000001"), std::string("file bytes", 11));
    EXPECT_TRUE(std::filesystem::remove("source.bin"));  // not held open
    // A missing source file fails with a box that names it. Just the beginning of the text is
    // compared, here and in the tests below, which leaves the rest of the message open.
    EXPECT_FALSE(store.AddFileToPack("missing.bin", "FILE000002", "a.pak", nullptr));
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0].rfind("Can not open file missing.bin\nPackFile.cpp ", 0), 0u) << boxes.Texts()[0];
}

TEST_F(QResTest, ReportsMissingPacksTwice)
{
    QRES store("res", "res");
    EXPECT_TRUE(store.RegistPack("A", "a.pak"));
    // The name A is already registered, so the call fails without a box although b.pak exists. A
    // missing file does show one.
    EXPECT_FALSE(store.RegistPack("A", "b.pak"));
    EXPECT_FALSE(store.RegistPack("C", "c.pak"));
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0].rfind("Not found file c.pak.\n PackFile.cpp ", 0), 0u) << boxes.Texts()[0];

    unsigned char text[] = "x";
    // One failed add shows two boxes, first from the pack layer and then from the store. With the
    // box from registering, that makes three.
    EXPECT_FALSE(store.AddDataToPack(text, "ID", "c.pak", nullptr));
    ASSERT_EQ(boxes.Texts().size(), 3u);
    EXPECT_EQ(boxes.Texts()[1].rfind("Not found file c.pak.\n", 0), 0u);
    EXPECT_EQ(boxes.Texts()[2].rfind("Not found Pack!\n QRes.cpp ", 0), 0u);
}

// Tables written elsewhere may give the pack name more than 255 bytes.
TEST_F(QResTest, LoadsThroughAPackNameWiderThan255Bytes)
{
    // This replaces the fixture's table, while the empty index still fits because the ID column is
    // unchanged. The width 300 is split into a low byte of 44 and a high byte of 1; a reader that
    // took the low byte alone would look for START and END in the wrong place.
    fixture::WriteTable("res.dbf", {{"ID", 'C', 10, 0}, {"PACKNAME", 'C', 300, 0}, {"START", 'N', 10, 0},
                                    {"END", 'N', 10, 0}});
    QRES store("res", "res");
    unsigned char text[] = "wide";
    ASSERT_TRUE(store.AddDataToPack(text, "WIDE", "a.pak", nullptr));
    EXPECT_EQ(Load(store, "WIDE"), std::string("wide", 5));
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(QResTest, RefusesARangeThatEndsBeforeItStarts)
{
    {
        QRES store("res", "res");
        unsigned char text[] = "0123456789";
        ASSERT_TRUE(store.AddDataToPack(text, "BAD", "a.pak", nullptr));
    }
    {
        DBF table("res", 0);
        // The resource was stored at 100 to 110. Moving END to 50 gives a length of -50, which
        // must be refused before it reaches an allocation or a read.
        ASSERT_TRUE(table.Write("END", 50.0));
    }
    QRES store("res", "res");
    EXPECT_EQ(Load(store, "BAD"), "");
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0].rfind("Bad resource range of BAD!", 0), 0u);
}

TEST_F(QResTest, ReportsATableWithoutItsIndexField)
{
    fixture::WriteTable("other.dbf", {{"NAME", 'C', 10, 0}});
    // The index fits an ID field that this table does not have. The store reports it on
    // construction, and a later load returns 0.
    QRES store("other", "res");
    ASSERT_FALSE(boxes.Texts().empty());
    EXPECT_EQ(boxes.Texts().back().rfind("Could not set order.\n QRes.cpp ", 0), 0u);
    unsigned char* buffer = nullptr;
    EXPECT_EQ(store.LoadData(buffer, "X"), 0);
}

// A root that is its own first child, the header claiming 5,000 nodes:
// adding a new id fails in its box instead of descending for ever.
TEST_F(QResTest, ADamagedIndexRefusesNewResources)
{
    {
        // The scope closes the store before its index file is read and overwritten below.
        QRES store("res", "res");
        for (int i = 0; i < 60; ++i)
        {
            char id[11];
            std::snprintf(id, sizeof id, "R%07d", i);
            ASSERT_TRUE(store.AddDataToPack(reinterpret_cast<unsigned char*>(id), 8, id, "a.pak", ""));
        }
    }
    const std::string damaged =
        fixture::Damaged(fixture::ReadBytes("res.idx"), fixture::IndexDamage::SelfRootOf5000Nodes);
    std::ofstream("res.idx", std::ios::binary) << damaged;
    QRES store("res", "res");
    // Boxes shown while the damaged index was being opened do not count; the two expected below
    // come from the add alone.
    boxes.Texts().clear();
    EXPECT_FALSE(store.AddDataToPack(reinterpret_cast<unsigned char*>(const_cast<char*>("new")), 3, "NEW", "a.pak", ""));
    ASSERT_EQ(boxes.Texts().size(), 2u);
    EXPECT_EQ(boxes.Texts()[0].rfind("Damaged index res.idx!\n Idx.cpp ", 0), 0u) << boxes.Texts()[0];
    EXPECT_EQ(boxes.Texts()[1].rfind("Resource idx insert error!\n QRes.cpp ", 0), 0u) << boxes.Texts()[1];
    // A lookup in the damaged index also ends with no data, even for an id that was stored before
    // the damage.
    EXPECT_EQ(Load(store, "R0000003"), "");
}

}  // namespace

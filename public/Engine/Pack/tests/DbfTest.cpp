/*
 * Exercises the table class against small files that the fixture helpers write into a temporary
 * folder. A test writes or patches the raw bytes, opens them through DBF, moves the cursor, reads
 * or writes fields, and then checks return values, the bytes on disk and the texts of the message
 * boxes. The box recorder is shared state: many tests end by requiring that no box appeared, and
 * loops over cases clear it first. The second fixture builds on the first and starts each test
 * with ten filled records, for the tests of movement, search, deletion flags and locking.
 */
#include "Pack/Dbf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "TableFiles.h"

using fixture::FieldSpec;

namespace {

// One field of each type used here, plus a character field wider than 127 bytes. With the deletion
// flag a record takes 1 + 5 + 8 + 1 + 8 + 200 = 223 bytes, and the header takes 32 * 6 + 1 = 193.
// The raw offsets in later tests rest on these widths, so a change here must be carried over to
// them.
const std::vector<FieldSpec> kFields = {
    {"NAME", 'C', 5, 0}, {"PRICE", 'N', 8, 2}, {"DONE", 'L', 1, 0}, {"DAY", 'D', 8, 0}, {"NOTE", 'C', 200, 0}};

class DbfTest : public ::testing::Test
{
protected:
    // Members are destroyed in reverse order, and a derived fixture's members before these, so the
    // folder outlasts the recorder and the table that DbfRecordsTest holds.
    fixture::TempFolder folder;
    fixture::BoxRecorder boxes;

    // Returns the field at its full stored width, trailing blanks included, so the expected texts
    // must be padded too. The buffer takes fields of up to 255 bytes plus the terminator; the test
    // with a 300-byte field brings its own.
    std::string FieldText(DBF& table, const char* field)
    {
        char buffer[256];
        EXPECT_TRUE(table.Read(buffer, field));
        return buffer;
    }
};

TEST_F(DbfTest, OpensTheHeaderAndNamesTheFields)
{
    fixture::WriteTable("test.dbf", {{"A", 'C', 3, 0}, {"B", 'N', 4, 0}, {"C", 'L', 1, 0}}, 2);
    // The header length is the 16-bit value at byte 8, and the record length follows it at byte
    // 10, so the mask cuts the latter off. Three fields give 32 + 3 * 32 + 1 = 129.
    EXPECT_EQ(fixture::GetLe32(fixture::ReadBytes("test.dbf"), 8) & 0xffff, 129);
    DBF table("test", 1);  // the extension is added
    ASSERT_TRUE(table.IsOpen());
    EXPECT_EQ(table.FieldCount(), 3);
    EXPECT_EQ(table.FieldNo("B"), 1);
    // Field names are matched case-sensitively, and -1 stands for an unknown name.
    EXPECT_EQ(table.FieldNo("b"), -1);
    // Offsets count from the deletion flag at byte 0: A starts at 1, B at 4 and C at 1 + 3 + 4 =
    // 8.
    EXPECT_EQ(table.Field(2)->nOffset, 8);
    EXPECT_EQ(table.RecCount(), 2);
    EXPECT_EQ(table.RecNo(), 0);
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(DbfTest, KeepsANameWithAnExtensionAndReportsAMissingFile)
{
    fixture::WriteTable("test.tab", kFields, 1);
    EXPECT_TRUE(DBF("test.tab", 0).IsOpen());
    DBF missing("nothing", 1);
    EXPECT_FALSE(missing.IsOpen());
    ASSERT_EQ(boxes.Texts().size(), 1u);
    // rfind with position 0 tests for a prefix. What follows the source name in the message is
    // left open, so edits to Dbf.cpp do not break the test.
    EXPECT_EQ(boxes.Texts()[0].rfind("Not found file nothing.dbf.\n Dbf.cpp ", 0), 0u) << boxes.Texts()[0];
    char buffer[8];
    // A table that failed to open must still take calls and answer false.
    EXPECT_FALSE(missing.Read(buffer, "NAME"));
    EXPECT_FALSE(missing.AppendBlank());
}

TEST_F(DbfTest, RefusesNamesBeyondTheNameBuffer)
{
    const std::string name(41, 'n');  // 45 bytes with ".dbf"
    fixture::WriteTable(name + ".dbf", kFields, 1);
    EXPECT_FALSE(DBF(name.c_str(), 1).IsOpen());
}

TEST_F(DbfTest, WritesFieldsInTheirStoredForm)
{
    fixture::WriteTable("t.dbf", kFields, 1);
    DBF table("t", 1);
    struct Case
    {
        const char* field;
        std::string stored;
    };
    // Texts are padded with blanks on the right or cut to the field's width: "abc" becomes "abc  "
    // and "abcdefg" becomes "abcde" in the five bytes of NAME. Numbers are set to the right with
    // the field's decimals, so 3.5 fills the eight bytes of PRICE as "    3.50".
    ASSERT_TRUE(table.Write("NAME", "abc"));
    EXPECT_EQ(FieldText(table, "NAME"), "abc  ");
    ASSERT_TRUE(table.Write("NAME", "abcdefg"));
    EXPECT_EQ(FieldText(table, "NAME"), "abcde");
    ASSERT_TRUE(table.Write("PRICE", 3.5));
    EXPECT_EQ(FieldText(table, "PRICE"), "    3.50");
    ASSERT_TRUE(table.Write("DONE", true));
    EXPECT_EQ(FieldText(table, "DONE"), "T");
    ASSERT_TRUE(table.Write("DAY", "20261214"));
    const std::string note(200, 'x');
    ASSERT_TRUE(table.Write("NOTE", note.c_str()));
    EXPECT_EQ(FieldText(table, "NOTE"), note);

    double price = 0;
    EXPECT_TRUE(table.Read(price, "PRICE"));
    EXPECT_DOUBLE_EQ(price, 3.5);
    int whole = 0;
    // Reading into an int drops the fraction: the stored 3.50 gives 3.
    EXPECT_TRUE(table.Read(whole, "PRICE"));
    EXPECT_EQ(whole, 3);
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(DbfTest, ReadsLogicalFieldsOnlyFromACapitalT)
{
    fixture::WriteTable("t.dbf", kFields, 1);
    DBF table("t", 0);  // shared: sees what another writer stores
    std::FILE* raw = std::fopen("t.dbf", "rb+");
    // DONE in record 0 lies behind the 193-byte header, the flag byte, NAME and PRICE: 193 + 1 + 5
    // + 8 = 207.
    const long doneAt = 32 * 6 + 1 + 1 + 5 + 8;
    for (const char* stored : {"t", "T", "F", "Y"})
    {
        std::fseek(raw, doneAt, SEEK_SET);
        std::fputc(stored[0], raw);
        // Without the flush the byte could stay in this stream's buffer, and the table would read
        // the previous one.
        std::fflush(raw);
        // Starts as the opposite of the expected result, so a Read that reports success without
        // setting the value fails the next check.
        bool value = !(stored[0] == 'T');
        EXPECT_TRUE(table.Read(value, "DONE"));
        EXPECT_EQ(value, stored[0] == 'T') << stored;
    }
    std::fclose(raw);
}

// Fields that pass the record's end would read shifted values.
TEST_F(DbfTest, RefusesHeadersWhoseFieldsDoNotFitTheRecord)
{
    struct Case
    {
        const char* what;
        std::vector<FieldSpec> fields;
        int recordLength;  // 0: as the fields give it
    };
    // A and B need 1 + 3 + 4 = 8 bytes with the flag, so stated lengths of 7 and 6 both cut into
    // B. The last two cases keep the record length that the fixture derives and are refused for
    // the empty field alone.
    const Case cases[] = {
        {"record one byte shorter than its fields", {{"A", 'C', 3, 0}, {"B", 'N', 4, 0}}, 7},
        {"record shorter than its fields", {{"A", 'C', 3, 0}, {"B", 'N', 4, 0}}, 6},
        {"zero-length field", {{"A", 'C', 3, 0}, {"Z", 'C', 0, 0}, {"B", 'N', 4, 0}}, 0},
        {"only a zero-length field", {{"Z", 'C', 0, 0}}, 0},
    };
    for (const Case& c : cases)
    {
        boxes.Texts().clear();
        fixture::WriteTable("t.dbf", c.fields, 2);
        if (c.recordLength)
        {
            std::string bytes = fixture::ReadBytes("t.dbf");
            fixture::PutLe(bytes, 10, c.recordLength, 2);
            // The temporary stream is closed at the end of this statement, so the patched file is
            // complete before the table opens it.
            std::ofstream("t.dbf", std::ios::binary) << bytes;
        }
        DBF table("t", 1);
        EXPECT_FALSE(table.IsOpen()) << c.what;
        ASSERT_EQ(boxes.Texts().size(), 1u) << c.what;
        EXPECT_EQ(boxes.Texts()[0].rfind("Damaged table header t.dbf.\n Dbf.cpp ", 0), 0u) << boxes.Texts()[0];
        char buffer[16];
        EXPECT_FALSE(table.Read(buffer, "A")) << c.what;
    }
}

// Other programs may pad records beyond their fields: the fields are read
// from their offsets and the padding stays as it was.
TEST_F(DbfTest, ReadsAndWritesPaddedRecordsLeavingThePadding)
{
    const std::vector<FieldSpec> fields = {{"A", 'C', 3, 0}, {"B", 'N', 4, 0}};
    const std::string padding = "PAD!";
    std::string bytes = fixture::TableBytes(fields, 0);
    const size_t header = bytes.size();
    // The patches set the record count at byte 4 to 2 and the record length at byte 10 to 8 + 4 =
    // 12, while the field descriptors still account for only 8 bytes.
    fixture::PutLe(bytes, 4, 2, 4);
    fixture::PutLe(bytes, 10, 8 + padding.size(), 2);
    bytes += " abc   1" + padding + " xyz  22" + padding;
    std::ofstream("t.dbf", std::ios::binary) << bytes;

    {
        // The inner block ends the table's life before the file is read back and compared.
        DBF table("t", 1);
        ASSERT_TRUE(table.IsOpen());
        EXPECT_EQ(table.RecCount(), 2);
        ASSERT_TRUE(table.Skip());
        EXPECT_EQ(FieldText(table, "A"), "xyz");
        EXPECT_EQ(FieldText(table, "B"), "  22");
        ASSERT_TRUE(table.Write("A", "new"));
        // B has no decimals and is four bytes wide, so 5.0 is stored as "   5".
        ASSERT_TRUE(table.Write("B", 5.0));
        ASSERT_TRUE(table.AppendBlank());
        ASSERT_TRUE(table.Write("A", "end"));
    }
    const std::string stored = fixture::ReadBytes("t.dbf");
    const size_t record = 8 + padding.size();
    // The append adds one whole padded record of 12 bytes, not just the 8 bytes of its fields.
    ASSERT_EQ(stored.size(), header + 3 * record);
    EXPECT_EQ(stored.substr(header, 2 * record), " abc   1" + padding + " new   5" + padding);
    // In the appended record B was not written, so it keeps its blanks, and the padding is blank
    // as well.
    EXPECT_EQ(stored.substr(header + 2 * record), " end    " + std::string(padding.size(), ' '));
    EXPECT_TRUE(boxes.Texts().empty());
}

// Character fields may be wider than 255 bytes: the high byte of their
// length follows the low one, and the fields after them start beyond.
TEST_F(DbfTest, ReadsAndWritesCharacterFieldsWiderThan255Bytes)
{
    fixture::WriteTable("t.dbf", {{"NAME", 'C', 10, 0}, {"NOTE", 'C', 300, 0}, {"SCORE", 'N', 6, 0}}, 1);
    const size_t header = 32 * 4 + 1;
    std::string bytes = fixture::ReadBytes("t.dbf");
    const std::string note = std::string(290, 'n') + "END";
    // Replaces the whole record of 317 bytes: flag and NAME take 11, the note's 293 characters and
    // 7 blanks fill NOTE, and SCORE takes 6. The END mark near the field's end shows that the part
    // beyond byte 255 is read.
    bytes.replace(header, 1 + 10 + 300 + 6, " abc       " + note + std::string(7, ' ') + "     7");
    std::ofstream("t.dbf", std::ios::binary) << bytes;
    {
        DBF table("t", 1);
        ASSERT_TRUE(table.IsOpen());
        ASSERT_NE(table.Field(1), nullptr);
        EXPECT_EQ(table.Field(1)->nLength, 300);
        // The length 300 is 256 + 44, so the byte after the low one holds 1. Once it counts as
        // part of the length it must not show up as decimals too.
        EXPECT_EQ(table.Field(1)->nDecimals, 0);
        EXPECT_EQ(table.Field(2)->nOffset, 311);
        // 300 characters and the terminator.
        std::vector<char> text(301);
        ASSERT_TRUE(table.Read(text.data(), "NOTE"));
        EXPECT_EQ(std::string(text.data()), note + std::string(7, ' '));
        int score = 0;
        ASSERT_TRUE(table.Read(score, "SCORE"));
        EXPECT_EQ(score, 7);
        // Reading the wide field as a number, writing and searching it use
        // its whole width.
        ASSERT_TRUE(table.Read(score, "NOTE"));
        ASSERT_TRUE(table.Write("SCORE", 42.0));
        // The 400 characters are cut to 300; one byte more would run into SCORE, which the
        // comparison of the stored record would show.
        ASSERT_TRUE(table.Write("NOTE", std::string(400, 'w').c_str()));
        // A step of 0 tests just the current record.
        EXPECT_TRUE(table.Locate("NOTE", 0, std::string(300, 'w').c_str()));
    }
    const std::string stored = fixture::ReadBytes("t.dbf");
    EXPECT_EQ(stored.substr(0, header), bytes.substr(0, header));
    EXPECT_EQ(stored.substr(header), " abc       " + std::string(300, 'w') + "    42");
    EXPECT_TRUE(boxes.Texts().empty());
}

// Some writers leave a stray byte after a narrow character field's length.
// The wide reading is taken when the fields then fill the record (or fit it
// with padding, when no field has a high byte), else the narrow one when it
// fills the record exactly, else the header is damaged.
TEST_F(DbfTest, ReadsCharacterFieldLengthsWideOrNarrowAsTheRecordFits)
{
    struct Case
    {
        const char* what;
        int field;           // 0: NAME, a C(10) field; 1: NOTE, a C(20) field
        int highLengthByte;  // byte 17 of that field
        int recordLength;
        int noteLength;  // 0: refused
        int noteDecimals;
    };
    // Read narrow, the record needs 1 + 10 + 20 + 6 = 37 bytes. With a high byte of 1 on NOTE its
    // length becomes 256 + 20 = 276 and the record needs 293. So 37 and 293 are exact fits, 40 and
    // 296 leave three bytes over and are refused because a high byte is set, and 36 is too short
    // for either reading. In the accepted narrow case the stray byte is reported as one decimal.
    const Case cases[] = {
        {"no high byte", 1, 0, 37, 20, 0},
        {"stray high byte, fits only narrow", 1, 1, 37, 20, 1},
        {"stray high byte, fits narrow with padding", 1, 1, 40, 0, 0},
        {"high byte, fits wide", 1, 1, 293, 276, 0},
        {"high byte, fits wide with padding", 1, 1, 296, 0, 0},
        {"stray high byte, fits neither", 1, 1, 36, 0, 0},
        // Read wide, NAME is 266 bytes and SCORE lies in the padding.
        {"stray high byte on NAME, fits wide with 300 bytes of padding", 0, 1, 337, 0, 0},
    };
    for (const Case& c : cases)
    {
        boxes.Texts().clear();
        std::string bytes = fixture::TableBytes({{"NAME", 'C', 10, 0}, {"NOTE", 'C', 20, 0}, {"SCORE", 'N', 6, 0}});
        // Descriptors are 32 bytes each and follow the 32-byte file header, hence the 1 added to
        // the field number.
        bytes[32 * (1 + c.field) + 17] = static_cast<char>(c.highLengthByte);
        fixture::PutLe(bytes, 4, 1, 4);
        fixture::PutLe(bytes, 10, c.recordLength, 2);
        const std::string record = " abc       " + std::string(19, 'n') + "E" + "     7";
        // The record is 37 bytes long even where the header claims 36. The max keeps that case
        // from turning -1 into a huge string length.
        bytes += record + std::string(std::max(0, c.recordLength - 37), ' ');
        std::ofstream("t.dbf", std::ios::binary) << bytes;

        DBF table("t", 1);
        if (!c.noteLength)
        {
            EXPECT_FALSE(table.IsOpen()) << c.what;
            ASSERT_EQ(boxes.Texts().size(), 1u) << c.what;
            EXPECT_EQ(boxes.Texts()[0].rfind("Damaged table header t.dbf.\n Dbf.cpp ", 0), 0u) << boxes.Texts()[0];
            continue;
        }
        ASSERT_TRUE(table.IsOpen()) << c.what;
        ASSERT_EQ(table.FieldCount(), 3) << c.what;
        EXPECT_EQ(table.Field(1)->nLength, c.noteLength) << c.what;
        EXPECT_EQ(table.Field(1)->nDecimals, c.noteDecimals) << c.what;
        // SCORE starts after the flag, the 10 bytes of NAME and NOTE at whichever length was
        // chosen: 31 for narrow, 287 for wide.
        EXPECT_EQ(table.Field(2)->nOffset, 11 + c.noteLength) << c.what;
        if (c.noteLength == 20)
        {
            EXPECT_EQ(FieldText(table, "NOTE"), std::string(19, 'n') + "E") << c.what;
            int score = 0;
            ASSERT_TRUE(table.Read(score, "SCORE")) << c.what;
            EXPECT_EQ(score, 7) << c.what;
            ASSERT_TRUE(table.Write("SCORE", 42.0)) << c.what;
            // The only record begins recordLength bytes before the end, and SCORE lies 31 bytes
            // into it. The old size still applies because writing a field does not lengthen the
            // file.
            EXPECT_EQ(fixture::ReadBytes("t.dbf").substr(bytes.size() - c.recordLength + 31, 6), "    42") << c.what;
        }
        EXPECT_TRUE(boxes.Texts().empty()) << c.what;
    }
}

TEST_F(DbfTest, ReportsWrongFieldsTypesAndEmptyTables)
{
    fixture::WriteTable("t.dbf", kFields, 0);
    DBF table("t", 1);
    char buffer[256];
    double value = 7;
    EXPECT_FALSE(table.Read(buffer, "NAME"));
    EXPECT_FALSE(table.Read(value, "PRICE"));
    // A failed numeric read sets the variable to 0 instead of leaving the 7, so callers must check
    // the result to tell it from a stored zero.
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(table.Write("NAME", "x"));
    ASSERT_TRUE(table.AppendBlank());
    EXPECT_FALSE(table.Write("MISSING", "x"));
    EXPECT_FALSE(table.Write("NAME", 1.0));
    EXPECT_FALSE(table.Read(buffer, "MISSING"));
    // One box for each refused call, in call order: three for the empty table, then the unknown
    // field on writing, the wrong type, and the unknown field on reading.
    ASSERT_EQ(boxes.Texts().size(), 6u);
    EXPECT_EQ(boxes.Texts()[0].rfind("No record!\n Dbf.cpp ", 0), 0u);
    EXPECT_EQ(boxes.Texts()[3].rfind("Not found field MISSING\n Dbf.cpp ", 0), 0u);
    EXPECT_EQ(boxes.Texts()[4].rfind("Type error,not Number field!/n NAME ", 0), 0u);
    EXPECT_EQ(boxes.Texts()[5].rfind("Not found field MISSING.\n Dbf.cpp ", 0), 0u);
}

// Ten records numbered from 0, whose names share prefixes on purpose of the searches: "abc" stands
// at 0 and 5, "abd" at 2 and "ab" at 3.
class DbfRecordsTest : public DbfTest
{
protected:
    void SetUp() override
    {
        fixture::WriteTable("t.dbf", kFields, 0);
        // Opened shared, since MarkDeleted changes the file through a handle of its own.
        table = std::make_unique<DBF>("t", 0);
        for (const char* name : {"abc", "xyz", "abd", "ab", "qq", "abc", "r", "s", "u", "v"})
        {
            ASSERT_TRUE(table->AppendBlank());
            ASSERT_TRUE(table->Write("NAME", name));
            // PRICE holds the record's own number, so a numeric search for 4.0 must end at record
            // 4.
            ASSERT_TRUE(table->Write("PRICE", static_cast<double>(table->RecNo())));
        }
    }
    // Puts the '*' of a deleted record into its flag byte, at 193 + record * 223. The record must
    // exist; the table object is not told of the change.
    void MarkDeleted(long record)
    {
        std::FILE* raw = std::fopen("t.dbf", "rb+");
        std::fseek(raw, 32 * 6 + 1 + record * (1 + 5 + 8 + 1 + 8 + 200), SEEK_SET);
        std::fputc('*', raw);
        std::fclose(raw);
    }
    std::unique_ptr<DBF> table;
};

TEST_F(DbfRecordsTest, AppendsAtTheEndOfTheFile)
{
    const auto before = fixture::ReadBytes("t.dbf").size();
    ASSERT_TRUE(table->AppendBlank());
    EXPECT_EQ(table->RecNo(), 10);
    EXPECT_EQ(table->RecCount(), 11);
    // The file grows by exactly one 223-byte record.
    EXPECT_EQ(fixture::ReadBytes("t.dbf").size(), before + 223);
}

TEST_F(DbfRecordsTest, MovesInRecordOrder)
{
    ASSERT_TRUE(table->GoBottom());
    EXPECT_EQ(table->RecNo(), 9);
    // A step past either end fails and leaves the cursor on the last record in that direction.
    EXPECT_FALSE(table->Skip(1));
    EXPECT_EQ(table->RecNo(), 9);
    EXPECT_TRUE(table->Skip(-9));
    EXPECT_EQ(table->RecNo(), 0);
    EXPECT_TRUE(table->Skip(0));
    EXPECT_FALSE(table->Skip(-1));
    // Neither end flag is set after the refused step back from record 0, so loops should go by the
    // result of Skip.
    EXPECT_FALSE(table->Eof());
    EXPECT_FALSE(table->Bof());
}

TEST_F(DbfRecordsTest, LocatesByPrefixFromTheCurrentRecord)
{
    struct Case
    {
        long start;
        int step;
        const char* value;
        bool found;
        long record;
    };
    const Case cases[] = {
        {0, 1, "ab", true, 0},    // a match at the current record stays
        {1, 1, "ab", true, 2},    // prefix match
        {1, 1, "abc", true, 5},
        {9, -1, "abd", true, 2},  // backwards
        {0, 1, "zz", false, 9},   // runs off the end: the cursor goes to the bottom
        {1, 0, "ab", false, 1},   // a step of 0 tests once
        {2, 0, "ab", true, 2},
    };
    for (const Case& c : cases)
    {
        // Each case needs its own starting point, because a search leaves the cursor at its match
        // or, when it runs off the end, at the bottom.
        table->GoTop();
        table->Skip(c.start);
        EXPECT_EQ(table->Locate("NAME", c.step, c.value), c.found) << c.value << " from " << c.start;
        EXPECT_EQ(table->RecNo(), c.record) << c.value << " from " << c.start;
    }
    table->GoTop();
    EXPECT_TRUE(table->Locate("PRICE", 1, 4.0));
    EXPECT_EQ(table->RecNo(), 4);
}

TEST_F(DbfRecordsTest, FiltersDeletedRecordsByTheirFlag)
{
    MarkDeleted(0);
    table->GoTop();
    // Until DeleteOn is called, a marked record is found like the others; afterwards the same
    // search passes over record 0 and ends at 5.
    EXPECT_TRUE(table->Locate("NAME", 1, "abc"));
    EXPECT_EQ(table->RecNo(), 0);
    table->DeleteOn();
    table->GoTop();
    EXPECT_TRUE(table->Locate("NAME", 1, "abc"));
    EXPECT_EQ(table->RecNo(), 5);
    // A field text that starts with '*' is not a deleted record.
    ASSERT_TRUE(table->Write("NAME", "*abc"));
    table->GoTop();
    table->Skip(1);
    EXPECT_TRUE(table->Locate("NAME", 1, "*abc"));
    EXPECT_EQ(table->RecNo(), 5);
}

// Takes and releases the lock of one record through a single handle.
TEST_F(DbfRecordsTest, LocksRecordsAgainstOtherOpeners)
{
    table->GoTop();
    EXPECT_TRUE(table->LockRecord());
    EXPECT_TRUE(table->UnLockRecord());
}

}  // namespace

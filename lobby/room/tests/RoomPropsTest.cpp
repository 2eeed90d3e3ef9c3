// The own user's props and the prop packages: the add and use rules, what
// goes on to the game client, and cut packages.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ArrivedPackage.h"
#include "net/wire/Package.h"
#include "room/core/RoomPackageType.h"
#include "room/core/RoomProps.h"

namespace {

using Arrived = ArrivedPackage;

// The name is the same throughout, so the tests tell props apart by code. Count and value are set
// separately because the kind decides which of them matters.
stOwnedProp Prop(const char* code, char kind, int32_t count, int32_t value = 0)
{
    stOwnedProp prop;
    prop.strName = "卡";
    prop.strCode = code;
    prop.cKind = kind;
    prop.nCount = count;
    prop.nValue = value;
    return prop;
}

// A vector of pairs and not a map: list order and repeated codes have to stay visible to the
// comparisons.
std::vector<std::pair<std::string, int32_t>> Counts(const CRoomProps& props)
{
    std::vector<std::pair<std::string, int32_t>> counts;
    for (const stOwnedProp& prop : props.Owned())
        counts.emplace_back(prop.strCode, prop.nCount);
    return counts;
}

using Counted = std::vector<std::pair<std::string, int32_t>>;

}  // namespace

TEST(RoomProps, TheHeldKindDecidesHowAnAddCounts)
{
    CRoomProps props;
    props.AddOwnedProp(Prop("m", 'M', 5, 30));
    EXPECT_EQ((Counted{{"m", 30}}), Counts(props)) << "a new kind-M prop counts its value";
    // The arriving kind T is ignored. The held M decides, so the arriving value 9 replaces 30 and
    // the arriving count 2 is not used.
    props.AddOwnedProp(Prop("m", 'T', 2, 9));
    EXPECT_EQ((Counted{{"m", 9}}), Counts(props)) << "a held kind-M prop is replaced";
    props.AddOwnedProp(Prop("t", 'T', 2));
    // The reverse case: the held T adds the arriving count, 2 + 3 = 5, and ignores the value 40.
    props.AddOwnedProp(Prop("t", 'M', 3, 40));
    EXPECT_EQ((Counted{{"m", 9}, {"t", 5}}), Counts(props)) << "a held kind-T prop adds up";
}

TEST(RoomProps, AUseTakesWhatIsHeldAndRefusesMore)
{
    CRoomProps props;
    props.AddOwnedProp(Prop("a", 'T', 2));
    props.AddOwnedProp(Prop("b", 'T', 1));
    // Asking for 3 with 2 held takes nothing, not even a part; the later use of exactly 2 succeeds
    // because of that.
    EXPECT_FALSE(props.UseOwnedProp(Prop("a", 'T', 3)));
    EXPECT_FALSE(props.UseOwnedProp(Prop("x", 'T', 1)));
    EXPECT_TRUE(props.UseOwnedProp(Prop("a", 'T', 2)));
    EXPECT_EQ((Counted{{"b", 1}}), Counts(props)) << "an emptied entry goes";
}

TEST(RoomProps, ARemoveEmptiesAShortCountAndGoesOn)
{
    CRoomProps props;
    CPackage list(RPK_PROP_LIST, 1024);
    list.WriteInt(3);
    for (const stOwnedProp& prop : {Prop("a", 'T', 3), Prop("b", 'T', 4), Prop("b", 'T', 6)})
        WriteOwnedProp(list, prop);
    props.OnPropList(*Arrived(list));
    EXPECT_EQ((Counted{{"a", 3}, {"b", 4}, {"b", 6}}), Counts(props)) << "a list keeps equal codes apart";
    CPackage remove(RPK_PROP_REMOVE, 1024);
    // Taking 5 of a's 3 removes the entry, the unknown zz is passed over, and b loses 1 from its
    // first entry alone: 4 becomes 3 and the 6 stays.
    remove.WriteInt(3).WriteString("a").WriteInt(5).WriteString("zz").WriteInt(1).WriteString("b").WriteInt(1);
    // With false the list changes and no package comes back; with true, below, it is the other way
    // round.
    EXPECT_FALSE(props.OnPropRemove(*Arrived(remove), false));
    EXPECT_EQ((Counted{{"b", 3}, {"b", 6}}), Counts(props));
    // The game client's copy leaves the list alone.
    const std::unique_ptr<CPackage> copy = props.OnPropRemove(*Arrived(remove), true);
    ASSERT_TRUE(copy);
    EXPECT_EQ(RPK_PROP_REMOVE, copy->GetType());
    EXPECT_EQ(remove.GetLength(), copy->GetLength());
    EXPECT_EQ((Counted{{"b", 3}, {"b", 6}}), Counts(props));
}

TEST(RoomProps, AGainTellsThePracticeCoinsAndAddsItsProps)
{
    CPackage gain(RPK_PROP_GAIN, 1024);
    gain.WriteByte(1).WriteInt(500).WriteInt(70).WriteInt(1);
    gain.WriteString("卡").WriteString("g").WriteByte('T').WriteInt(2).WriteInt(0).WriteByte(9).WriteByte(4);
    CRoomProps props;
    const int32_t practice = 123;
    stPropBalances balances;
    // The game client gets the practice coins, 123, in the place of the server's 500, at unchanged
    // length, while the balances keep the server's 500 and 70.
    const std::unique_ptr<CPackage> toGame = props.OnPropGain(*Arrived(gain), &practice, &balances);
    EXPECT_EQ(gain.GetLength(), toGame->GetLength());
    int32_t coins = 0;
    CPackage read(const_cast<uint8_t*>(toGame->GetBuffer()));
    uint8_t result = 0;
    read.ReadByte(result).ReadInt(coins);
    EXPECT_EQ(123, coins);
    EXPECT_EQ(500, balances.nGameCoin);
    EXPECT_EQ(70, balances.nSecondBalance);
    ASSERT_EQ(1u, props.Owned().size());
    EXPECT_EQ(4, props.Owned()[0].nFlag) << "the flag is the gain's last byte";

    CPackage refused(RPK_PROP_GAIN, 1024);
    refused.WriteByte(2);
    // A refusal is 9 header bytes and the result byte, with no balances or props behind it.
    EXPECT_EQ(10u, props.OnPropGain(*Arrived(refused), nullptr, nullptr)->GetLength());
}

TEST(RoomProps, AnOwnUseSumsItsAmountsAndTakesThemFromTheList)
{
    struct Case { uint32_t user; int32_t held; int32_t left; };
    // The use comes to 3 and its user is 7. With 5 held, 2 are left; with 2 held it is more than
    // there is and nothing is taken; for user 8 it is somebody else's use and the list stays.
    const Case cases[] = {{7, 5, 2}, {7, 2, 2}, {8, 5, 5}};
    for (const Case& c : cases) {
        CRoomProps props;
        props.AddOwnedProp(Prop("hallffql", 'T', c.held));
        CPackage use(RPK_PROP_USE_ON_USERS, 1024);
        use.WriteByte(0).WriteString("hallffql").WriteInt(1).WriteInt(2).WriteInt(7).WriteInt(1).WriteInt(99);
        const std::unique_ptr<CPackage> toGame = props.OnPropUseOnUsers(*Arrived(use), c.user);
        // The game client's package is one 4-byte integer shorter than the one that arrived.
        EXPECT_EQ(use.GetLength() - 4, toGame->GetLength());
        EXPECT_EQ(c.left, props.Owned()[0].nCount) << c.user << " " << c.held;
    }
}

TEST(RoomProps, ACutPackageKeepsTheRecordsBeforeTheCut)
{
    CRoomProps props;
    CPackage add(RPK_PROP_ADD, 1024);
    add.WriteInt(2);
    WriteOwnedProp(add, Prop("a", 'T', 1));
    WriteOwnedProp(add, Prop("b", 'T', 1));
    // The cut falls in the second record. The first was added before the throw and is not rolled
    // back.
    EXPECT_THROW(props.OnPropAdd(*Arrived(add, 3), false), const char*);
    EXPECT_EQ((Counted{{"a", 1}}), Counts(props));

    CPackage records(RPK_PROP_RECORDS, 1024);
    records.WriteInt(2);
    stPropRecord record;
    record.strText4 = "尾";
    WritePropRecord(records, record);
    WritePropRecord(records, record);
    props.OnPropRecords(*Arrived(records));
    // The whole package added two records; the cut one adds its first before it throws, which
    // makes three.
    EXPECT_THROW(props.OnPropRecords(*Arrived(records, 1)), const char*);
    EXPECT_EQ(3u, props.Records().size()) << "records only grow";
    const std::unique_ptr<CPackage> sent = props.BuildRecordsPackage();
    // Header and count are taken off, and the rest is halved because the two records are
    // identical.
    const uint32_t recordBytes = (records.GetLength() - 9 - 4) / 2;
    EXPECT_EQ(9 + 4 + 3 * recordBytes, sent->GetLength()) << "three records as they came";
}

// The prop catalogues: both files in order, the record rules, picture paths
// beside their file, and the package form field by field.
#include <gtest/gtest.h>

#include "CatalogueFiles.h"
#include "PackageBytes.h"
#include "store/PropCatalogues.h"

namespace {

// Checks the three catalogue loaders and the writers that put their records into a package. The
// loading tests write small XML files, pass the game file and the lobby file to Load in that
// order, and compare the resulting records, often reduced by CodesOf to their codes so that one
// comparison covers both order and count. The package tests need no files: they fill records in
// memory and compare the package body with bytes that CExpectedBody builds independently of the
// writers.
std::vector<std::string> CodesOf(const std::vector<stPropInfo>& props)
{
    std::vector<std::string> codes;
    for (const stPropInfo& prop : props)
        codes.push_back(prop.Code);
    return codes;
}

using Codes = std::vector<std::string>;

} // namespace

TEST(PropCatalogues, LobbyFileFirstThenTheGameFile)
{
    // The Other element has a code and a name too, so its absence from the results shows that
    // records are chosen by element name.
    std::string lobby = WriteCatalogue("lobby-prop.xml", "<Props><Prop Code=\"A\" Name=\"a\"/><Other Code=\"X\" Name=\"x\"/>"
                                                         "<Prop Code=\"B\" Name=\"b\"/></Props>");
    std::string game = WriteCatalogue("game-prop.xml", "<Props><Prop Code=\"C\" Name=\"c\"/></Props>");
    std::string missing = WriteCatalogue("missing-prop.xml", nullptr);
    // The Prop tag is never closed. Such a file adds nothing, not even Z, and does not stop the
    // other file from being used.
    std::string broken = WriteCatalogue("broken-prop.xml", "<Props><Prop Code=\"Z\" Name=\"z\">");
    std::string empty = WriteCatalogue("empty-prop.xml", "<Props><Other/></Props>");
    // The game file comes first in the arguments but last in the list: game and lobby together
    // give A, B, C.
    struct Case
    {
        std::string game, lobby;
        Codes codes;
    } cases[] = {
        {game, lobby, {"A", "B", "C"}},
        {game, missing, {"C"}},
        {missing, missing, {}},
        {broken, lobby, {"A", "B"}},
        {empty, lobby, {"A", "B"}},
    };
    for (const Case& c : cases) {
        CPropList list;
        list.m_arrProps.resize(3);  // a load starts from an empty catalogue
        // Missing, malformed and empty files all count as success; a false result is kept for
        // records that break a rule, as the next test shows.
        EXPECT_TRUE(list.Load(c.game, c.lobby)) << c.game << " " << c.lobby;
        // If Load only appended, the three blank entries from resize would show up here as empty
        // codes in front.
        EXPECT_EQ(c.codes, CodesOf(list.m_arrProps)) << c.game << " " << c.lobby;
    }
}

TEST(PropCatalogues, RecordRulesEndTheLoadAfterTheRecordsBefore)
{
    // A StackCount of 0 or -2 is refused and 99 accepted; CanPresent 2 is refused; DestType 0 and
    // 4 lie just outside the accepted values; Code and Name are both required. A stays in every
    // row, because a refused record ends the load without undoing what was read before it.
    struct Case
    {
        const char* second;  // the element after a good "A"
        bool result;
        Codes codes;
    } cases[] = {
        {"<Prop Code=\"B\" Name=\"b\"/>", true, {"A", "B"}},
        {"<Prop Code=\"B\" Name=\"b\" StackCount=\"0\"/>", false, {"A"}},
        {"<Prop Code=\"B\" Name=\"b\" StackCount=\"-2\"/>", false, {"A"}},
        {"<Prop Code=\"B\" Name=\"b\" StackCount=\"99\"/>", true, {"A", "B"}},
        {"<Prop Code=\"B\" Name=\"b\" CanPresent=\"2\"/>", false, {"A"}},
        {"<Prop Code=\"B\" Name=\"b\" CanPresent=\"yes\"/>", true, {"A", "B"}},  // no number reads 0
        {"<Prop Code=\"B\" Name=\"b\" DestType=\"0\"/>", false, {"A"}},
        {"<Prop Code=\"B\" Name=\"b\" DestType=\"4\"/>", false, {"A"}},
        {"<Prop Name=\"b\"/>", false, {"A"}},
        {"<Prop Code=\"B\"/>", false, {"A"}},
    };
    std::string game = WriteCatalogue("game-after.xml", "<Props><Prop Code=\"G\" Name=\"g\"/></Props>");
    for (const Case& c : cases) {
        // The joined text is a temporary that lives until the end of this statement, so the
        // pointer from c_str() stays valid during the call.
        std::string lobby = WriteCatalogue("rules.xml", (std::string("<Props><Prop Code=\"A\" Name=\"a\"/>") + c.second +
                                                         "</Props>").c_str());
        CPropList list;
        EXPECT_EQ(c.result, list.Load(game, lobby)) << c.second;
        // A failure in the lobby file also leaves the game file unread.
        Codes expected = c.codes;
        // With a good B the list becomes A, B, G; with a refused one it stays at A, not A, G.
        if (c.result)
            expected.push_back("G");
        EXPECT_EQ(expected, CodesOf(list.m_arrProps)) << c.second;
    }
}

TEST(PropCatalogues, DefaultsNumbersAndTextsOfARecord)
{
    std::string lobby = WriteCatalogue("values.xml",
                                       "<?xml version=\"1.0\" encoding=\"gb2312\"?>\n"
                                       "<Props><Prop Code=\"1\" Name=\"喇叭\"/>"
                                       "<Prop Code=\"2\" Name=\"鲜花\" CanPresent=\"0\" StackCount=\"12\" DestType=\"1\""
                                       " Description=\"送给朋友\" TipTextShop=\"商城\" Icon=\"i.bmp\" UsingImage=\"C:\\u.bmp\"/>"
                                       "</Props>");
    CPropList list;
    ASSERT_TRUE(list.Load(CataloguePath("none.xml"), lobby));
    // Stops the test on a wrong count, since the references below index both records.
    ASSERT_EQ(2u, list.m_arrProps.size());
    const stPropInfo& plain = list.m_arrProps[0];
    EXPECT_EQ("喇叭", plain.Name);
    EXPECT_EQ(1, plain.CanPresent);
    // -1 is what a record without the attribute gets, whereas a written StackCount of -2 is
    // refused by the record rules.
    EXPECT_EQ(-1, plain.StackCount);
    EXPECT_EQ(3, plain.DestType);
    EXPECT_EQ("", plain.Description);
    EXPECT_EQ("", plain.Icon);  // no attribute, no folder
    const stPropInfo& full = list.m_arrProps[1];
    EXPECT_EQ(0, full.CanPresent);
    EXPECT_EQ(12, full.StackCount);
    EXPECT_EQ(1, full.DestType);
    EXPECT_EQ("送给朋友", full.Description);
    EXPECT_EQ("商城", full.TipTextShop);
    // Pictures lie beside the file that names them, absolute names too.
    EXPECT_EQ("store-catalogues\\i.bmp", full.Icon);
    EXPECT_EQ("store-catalogues\\C:\\u.bmp", full.UsingImage);
}

TEST(PropCatalogues, ShopAndStoreCataloguesReadTheirOwnElements)
{
    // Both files hold a Prop and a PropPackage, so the counts of one below show that each list
    // takes only its own element.
    std::string shop = WriteCatalogue("shop.xml", "<R><Prop Code=\"P\" Name=\"p\"/><PropPackage Code=\"K\" Name=\"k\""
                                                  " Image=\"k.bmp\" BuyBoxText=\"买\"/></R>");
    std::string store = WriteCatalogue("store.xml", "<R><PropPackage Code=\"K\" Name=\"k\"/><Prop Code=\"S\" Name=\"s\""
                                                    " BuySucceesBoxBuyUnitText=\"个\" StatusIcon=\"s.bmp\"/></R>");
    std::string none = CataloguePath("none.xml");
    CPropPackageList packages;
    // The packages come from the lobby argument and the owned props from the game argument; the
    // other path names no catalogue, so either file alone is enough.
    ASSERT_TRUE(packages.Load(none, shop));
    ASSERT_EQ(1u, packages.m_arrPackages.size());
    EXPECT_EQ("K", packages.m_arrPackages[0].Code);
    EXPECT_EQ("store-catalogues\\k.bmp", packages.m_arrPackages[0].Image);
    EXPECT_EQ("买", packages.m_arrPackages[0].BuyBoxText);
    CStorePropList owned;
    ASSERT_TRUE(owned.Load(store, none));
    ASSERT_EQ(1u, owned.m_arrProps.size());
    // The attribute in the file is spelt exactly like the member; correcting the spelling on one
    // side only would leave this text empty.
    EXPECT_EQ("个", owned.m_arrProps[0].BuySucceesBoxBuyUnitText);
    EXPECT_EQ("store-catalogues\\s.bmp", owned.m_arrProps[0].StatusIcon);
}

TEST(PropCatalogues, PackageFormFollowsEachRecordsFieldOrder)
{
    stPropInfo prop;
    prop.Code = "c";
    prop.Name = "道具";
    prop.CanPresent = 0;
    prop.StackCount = 5;
    prop.DestType = 2;
    // texts[i] belongs to *fields[i], and the array order is the order on the wire. All sixteen
    // texts differ, so two swapped fields change the bytes and fail the test.
    const char* texts[] = {"d", "i1", "i2", "i3", "i4", "i5", "i6", "t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8", "t9"};
    std::string* fields[] = {&prop.Description, &prop.Icon, &prop.DisableIcon, &prop.StatusIcon, &prop.Image,
                             &prop.UsingIcon, &prop.UsingImage, &prop.TipTextShop, &prop.TipTextStore,
                             &prop.InfoBoxTextShop, &prop.InfoBoxTextStore, &prop.BuyBoxText, &prop.PresentBoxText,
                             &prop.DestroyBoxText, &prop.BuySucceesBoxText, &prop.PresentSucceesBoxText};
    CExpectedBody expected;
    // The record count leads the body, and the records follow it with nothing in between.
    expected.Int(2);
    // Two equal records show where one ends and the next begins. The first pass already fills prop
    // completely; the second only extends the expected bytes.
    for (int copy = 0; copy < 2; ++copy) {
        // After the two strings come CanPresent 0, StackCount 5 and DestType 2, each different so
        // that their order is visible.
        expected.String("c").String("道具").Int(0).Int(5).Int(2);
        for (size_t i = 0; i < 16; ++i) {
            *fields[i] = texts[i];
            expected.String(texts[i]);
        }
    }
    CPackage package(1, 1024);
    WritePropList(package, {prop, prop});
    EXPECT_EQ(expected.Bytes(), BodyOf(package));

    stPropPackageInfo shop;
    shop.Code = "k";
    shop.Name = "n";
    shop.Description = "d";
    shop.Icon = "i";
    shop.Image = "m";
    shop.TipTextShop = "t";
    shop.InfoBoxTextShop = "b";
    shop.BuyBoxText = "y";
    CPackage shopPackage(1, 1024);
    WritePropPackageList(shopPackage, {shop});
    CExpectedBody shopBody;
    // The leading 1 is the count. The later 1, -1 and 3 were never set on shop: they are its
    // initial values, the same ones a loaded prop has without those attributes.
    shopBody.Int(1).String("k").String("n").Int(1).Int(-1).Int(3);
    for (const char* text : {"d", "i", "m", "t", "b", "y"})
        shopBody.String(text);
    EXPECT_EQ(shopBody.Bytes(), BodyOf(shopPackage));

    stStorePropInfo owned;
    owned.Code = "s";
    owned.Name = "n";
    // This record has its own, shorter field list, so the loop limit of 11 below has to change
    // together with this array.
    std::string* ownedFields[] = {&owned.Description, &owned.Icon, &owned.DisableIcon, &owned.StatusIcon,
                                  &owned.Image, &owned.TipTextStore, &owned.InfoBoxTextStore, &owned.PresentBoxText,
                                  &owned.DestroyBoxText, &owned.BuySucceesBoxBuyUnitText, &owned.PresentSucceesBoxText};
    CExpectedBody ownedBody;
    ownedBody.Int(1).String("s").String("n").Int(1).Int(-1).Int(3);
    // Each field gets its own letter, from a for Description to k for PresentSucceesBoxText, so a
    // misplaced field can be told from the differing byte.
    for (size_t i = 0; i < 11; ++i) {
        *ownedFields[i] = std::string(1, static_cast<char>('a' + i));
        ownedBody.String(*ownedFields[i]);
    }
    CPackage ownedPackage(1, 1024);
    WriteStorePropList(ownedPackage, {owned});
    EXPECT_EQ(ownedBody.Bytes(), BodyOf(ownedPackage));
}

// All three writers use one package, which also shows that they append: three zero counts of four
// bytes make a body of 12 bytes.
TEST(PropCatalogues, EmptyCatalogueWritesOnlyItsCount)
{
    CPackage package(1, 1024);
    WritePropList(package, {});
    WritePropPackageList(package, {});
    WriteStorePropList(package, {});
    EXPECT_EQ(CExpectedBody().Int(0).Int(0).Int(0).Bytes(), BodyOf(package));
}

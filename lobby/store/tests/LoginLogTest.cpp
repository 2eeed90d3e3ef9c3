// logInfo.xml: the template, the order of both lists, the enciphered
// password and flags, records the walk must clean up, and saves that must
// not lose the previous file.
#include "SettingsTestSupport.h"

#include "store/DataProtection.h"
#include "net/util/LobbyText.h"
#include "store/LoginLog.h"
#include "net/codec/StoreCipher.h"
#include "net/codec/XmlCipher.h"

namespace {

using Names = std::vector<std::string>;

// The default flag1 of 1 matters: the store keeps a password only for records with nFlag1 set.
// Pass 0 to test a login whose password must be dropped.
stLoginRecord Record(const std::string& name, int32_t uin = 1, const std::string& password = "pw", int32_t flag1 = 1)
{
    stLoginRecord record;
    record.strUserName = name;
    record.nUin = uin;
    record.strPassword = password;
    record.nFlag1 = flag1;
    return record;
}

class LoginLog : public SettingsFileTest
{
protected:
    void SetUp() override
    {
        SettingsFileTest::SetUp();
        m_path = Owned("logInfo.xml");
    }

    // Logs the names in, one after another, as the hall does.
    void LogIn(CLoginLog& log, std::initializer_list<const char*> names)
    {
        // One login takes two calls, since each list has its own: AddUser fills LastLogInfo and
        // SetLoggedUser fills LoggedUser. A failing ASSERT_TRUE leaves only this helper; the
        // calling test runs on.
        for (const char* name : names) {
            ASSERT_TRUE(log.AddUser(Record(name)));
            ASSERT_TRUE(log.SetLoggedUser(name));
        }
    }

    static Names SavedNames(CLoginLog& log)
    {
        std::vector<stLoginRecord> records;
        // The result is left unread on purpose: a store without users simply gives an empty list
        // of names.
        log.GetUserList(records);
        Names names;
        for (const stLoginRecord& record : records)
            names.push_back(record.strUserName);
        return names;
    }

    static Names LoggedNames(CLoginLog& log)
    {
        Names names;
        // LoggedUser may not exist yet. The empty node then ends the loop before its first round.
        CXmlNode list = log.SelectNode("LoggedUser");
        for (CXmlNode node = list ? list.FirstChild() : CXmlNode(); node; node = node.NextSibling())
            names.push_back(node.Text());
        return names;
    }

    // The plain text of the first User's OtherInfo in the saved file.
    std::string SavedOtherInfo(const std::string& userName)
    {
        CXmlDocument document = CXmlDocument::Create();
        EXPECT_TRUE(document.Load(m_path));
        // Top-level node 0 is the XML declaration, so index 1 is the LogInfo root.
        CXmlNode user = document.TopLevelNode(1).ChildElement("LastLogInfo").ChildElement("User");
        uint8_t key[STORE_KEY_SIZE];
        // The key is made from the user name, so userName must be the name of the first User in
        // the file; with another name the text does not decipher.
        DeriveStoreKey(userName.c_str(), key);
        std::string text;
        EXPECT_TRUE(GetNodeDecryptedText(user.ChildElement("OtherInfo"), text, key));
        return text;
    }

    std::string m_path;
};

} // namespace

TEST_F(LoginLog, MissingOrBrokenFileBecomesTheTemplate)
{
    for (const char* bytes : {static_cast<const char*>(nullptr), "", "<LogInfo><User>", "\xFF\xFE\x01"}) {
        // Each round leaves a valid template behind. Without the removal a case with no bytes of
        // its own would find that file instead of none.
        std::filesystem::remove(m_path);
        if (bytes)
            WriteBytes(m_path, bytes);
        CLoginLog log;
        EXPECT_TRUE(log.Open(m_path));
        EXPECT_EQ("<?xml version=\"1.0\"?>\n<LogInfo>\n\t<ClientVer>1.0</ClientVer>\n</LogInfo>\n", ReadBytes(m_path));
        // The lines take 22, 10, 28 and 11 bytes with their line feeds, 71 together. A save that
        // turned line feeds into CR LF would give 75.
        EXPECT_EQ(71u, ReadBytes(m_path).size());
        // The vector starts with two records, so the check below proves that a failing GetUserList
        // also clears what the caller passed in.
        std::vector<stLoginRecord> records(2);
        EXPECT_FALSE(log.GetUserList(records));
        EXPECT_TRUE(records.empty());
    }
}

TEST_F(LoginLog, ListsKeepTheirOrder)
{
    // Both lists put the newest login first and move a known name to the front instead of doubling
    // it: a, b, a ends as a, b. After a, b, c, d the saved list holds all four, but the logged
    // list keeps only the newest three, so a falls out of it.
    struct Case
    {
        std::initializer_list<const char*> logins;
        Names saved, logged;
    } cases[] = {
        {{"a", "b", "a"}, {"a", "b"}, {"a", "b"}},
        {{"a", "b", "c", "d"}, {"d", "c", "b", "a"}, {"d", "c", "b"}},
        {{"a", "b", "c", "c"}, {"c", "b", "a"}, {"c", "b", "a"}},
        {{"a", "b", "c", "a"}, {"a", "c", "b"}, {"a", "c", "b"}},
        {{"a", "A"}, {"A", "a"}, {"A", "a"}},  // letter case counts
        {{"张三", "李四", "张三"}, {"张三", "李四"}, {"张三", "李四"}},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(m_path);
        {
            // The inner scope destroys this store before the file is opened again, so the lists
            // checked below can come only from the saved file.
            CLoginLog log;
            ASSERT_TRUE(log.Open(m_path));
            LogIn(log, c.logins);
            ASSERT_TRUE(log.Save());
        }
        CLoginLog reopened;
        ASSERT_TRUE(reopened.Open(m_path));
        EXPECT_EQ(c.saved, SavedNames(reopened));
        EXPECT_EQ(c.logged, LoggedNames(reopened));
    }
}

TEST_F(LoginLog, RemoveForgetsTheNameInBothLists)
{
    CLoginLog log;
    ASSERT_TRUE(log.Open(m_path));
    LogIn(log, {"a", "b", "c"});
    // Removing an unknown name counts as success and changes nothing.
    EXPECT_TRUE(log.RemoveUser("x"));
    EXPECT_EQ((Names{"c", "b", "a"}), LoggedNames(log));
    EXPECT_TRUE(log.RemoveUser("a"));
    EXPECT_EQ((Names{"c", "b"}), LoggedNames(log));
    EXPECT_EQ((Names{"c", "b"}), SavedNames(log));
}

TEST_F(LoginLog, RecordsReadBackWithNumberPasswordAndFlags)
{
    {
        CLoginLog log;
        ASSERT_TRUE(log.Open(m_path));
        stLoginRecord automatic = Record("自动", 12345, "口令&<x>", 1);
        // nFlag3 is set while nFlag2 stays 0, so flags read back in the wrong order would show.
        automatic.nFlag3 = 1;
        ASSERT_TRUE(log.AddUser(automatic));
        ASSERT_TRUE(log.AddUser(Record("manual", -1, "typed", 0)));
        // Saved by the destructor.
    }
    CLoginLog log;
    ASSERT_TRUE(log.Open(m_path));
    std::vector<stLoginRecord> records;
    ASSERT_TRUE(log.GetUserList(records));
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ("manual", records[0].strUserName);
    EXPECT_EQ(-1, records[0].nUin);
    EXPECT_EQ("", records[0].strPassword);  // no automatic login, no password kept
    EXPECT_EQ(0, records[0].nFlag1);
    EXPECT_EQ("自动", records[1].strUserName);
    EXPECT_EQ(12345, records[1].nUin);
    EXPECT_EQ("口令&<x>", records[1].strPassword);
    EXPECT_EQ(1, records[1].nFlag1);
    EXPECT_EQ(0, records[1].nFlag2);
    EXPECT_EQ(1, records[1].nFlag3);
    // The number -1 was read back above, yet the file must not hold it as a literal -1.
    EXPECT_EQ(std::string::npos, ReadBytes(m_path).find("<UIN>-1</UIN>"));
}

TEST_F(LoginLog, OtherInfoHoldsFourPairsOfLineFeedsAndNoPlainPassword)
{
    CLoginLog log;
    ASSERT_TRUE(log.Open(m_path));
    ASSERT_TRUE(log.AddUser(Record("u", 1, "secret", 0)));
    ASSERT_TRUE(log.Save());
    // With nFlag1 at 0 the password is dropped before the text is built. Its field is empty but
    // keeps its pair of line feeds, and each flag follows as 0 with a pair of its own.
    EXPECT_EQ("\n\n0\n\n0\n\n0\n\n", SavedOtherInfo("u"));

    // The same name is added again, now with nFlag1 set. The new record takes the place of the old
    // one, and as the only User it is the one SavedOtherInfo reads.
    ASSERT_TRUE(log.AddUser(Record("u", 1, "secret", 1)));
    ASSERT_TRUE(log.Save());
    std::string text = SavedOtherInfo("u");
    // The first pair of line feeds ends the password field; what follows are the flags 1, 0 and 0.
    size_t end = text.find("\n\n");
    ASSERT_NE(std::string::npos, end);
    EXPECT_EQ("\n\n1\n\n0\n\n0\n\n", text.substr(end));
    std::string stored = text.substr(0, end);
    // The password has two layers. Deciphering OtherInfo with the name's key still gives only a
    // protected base64 text, which UnprotectFromBase64 must open.
    EXPECT_EQ(std::string::npos, stored.find("secret"));
    std::string secret;
    EXPECT_TRUE(UnprotectFromBase64(stored, secret));
    EXPECT_EQ("secret", secret);
}

TEST_F(LoginLog, OldPlainPasswordsAndDamagedEntriesStillList)
{
    // A store written before the protection: the plain password inside the
    // cipher; one entry without OtherInfo's CDATA; one without Username.
    uint8_t key[STORE_KEY_SIZE];
    // The key must come from the same name as the Username element below, or the entry could not
    // be deciphered.
    DeriveStoreKey("old", key);
    std::u16string sealed;
    ASSERT_TRUE(EncryptToBase64(sealed, "oldpw\n\n1\n\n1\n\n0\n\n", key));
    std::string cdata;
    // The cipher gives its base64 as UTF-16, while the file is written as bytes, so the text is
    // converted before it goes into the CDATA.
    ASSERT_TRUE(EncodeCodePage(CP_UTF8, std::wstring(sealed.begin(), sealed.end()), cdata));
    WriteBytes(m_path, "<?xml version=\"1.0\"?>\n<LogInfo><ClientVer>1.0</ClientVer><LastLogInfo>"
                       "<User><UIN>5</UIN></User>"
                       "<User><Username>old</Username><UIN>7</UIN><OtherInfo><![CDATA[" + cdata + "]]></OtherInfo></User>"
                       "<User><Username>bad</Username><OtherInfo>plain</OtherInfo></User>"
                       "</LastLogInfo></LogInfo>\n");
    CLoginLog log;
    ASSERT_TRUE(log.Open(m_path));
    std::vector<stLoginRecord> records;
    ASSERT_TRUE(log.GetUserList(records));
    // Three User elements give two records. The one without Username is skipped, while "bad",
    // whose OtherInfo cannot be deciphered, is still listed with an empty password and zero flags.
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ("old", records[0].strUserName);
    EXPECT_EQ("oldpw", records[0].strPassword);
    EXPECT_EQ(1, records[0].nFlag1);
    EXPECT_EQ(1, records[0].nFlag2);
    EXPECT_EQ("bad", records[1].strUserName);
    EXPECT_EQ("", records[1].strPassword);
    EXPECT_EQ(0, records[1].nFlag1);

    // The walk of the next addition removes the User without Username.
    ASSERT_TRUE(log.AddUser(Record("bad")));
    CXmlNode list = log.SelectNode("LastLogInfo");
    int users = 0;
    for (CXmlNode user = list.FirstChild(); user; user = user.NextSibling()) {
        ++users;
        EXPECT_TRUE(user.ChildElement("Username")) << users;
    }
    // "bad" was already listed, so adding it replaces its entry. With the nameless User gone,
    // "old" and "bad" remain.
    EXPECT_EQ(2, users);
}

TEST_F(LoginLog, FailedSaveKeepsThePreviousFile)
{
    CLoginLog log;
    ASSERT_TRUE(log.Open(m_path));
    LogIn(log, {"a"});
    ASSERT_TRUE(log.Save());
    std::string first = ReadBytes(m_path);
    // This login changes only the document in memory. Once saving is blocked, the file must still
    // hold exactly the bytes of the first save, neither cut short nor half written.
    LogIn(log, {"b"});
    BlockSaving(m_path);
    EXPECT_FALSE(log.Save());
    EXPECT_EQ(first, ReadBytes(m_path));
}

TEST_F(LoginLog, StoreWithoutDocumentDoesNothing)
{
    CLoginLog log;
    std::vector<stLoginRecord> records;
    EXPECT_FALSE(log.GetUserList(records));
    EXPECT_FALSE(log.AddUser(Record("a")));
    EXPECT_FALSE(log.SetLoggedUser("a"));
    EXPECT_FALSE(log.RemoveUser("a"));
    EXPECT_FALSE(log.Save());
    // The folder does not exist, so the template cannot be written and Open fails. The store is
    // then still without a document, which is why the next AddUser fails too.
    EXPECT_FALSE(log.Open(GetAppFolder() + "no-such-folder\\logInfo.xml"));
    EXPECT_FALSE(log.AddUser(Record("a")));
}

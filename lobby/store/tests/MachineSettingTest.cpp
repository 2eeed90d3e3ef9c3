// MachineSetting.xml: the exact file the lobby writes, the proxy set the
// reader takes, files that leave the defaults, the protected passwords and
// saves that must not lose the previous file.
#include "SettingsTestSupport.h"

#include "store/DataProtection.h"
#include "store/Setting.h"

namespace {

// CSetting is given no path, so m_path must name the very file that its load and save use. The
// tests prepare and inspect that file directly.
class MachineSetting : public SettingsFileTest
{
protected:
    void SetUp() override
    {
        SettingsFileTest::SetUp();
        m_path = Owned("MachineSetting.xml");
    }

    // A setting with a proxy in use, loaded from the file's content.
    bool LoadFrom(const std::string& bytes, CSetting& setting)
    {
        // The former content is overwritten, and the result of the load is passed on, so a caller
        // can also expect a failure.
        WriteBytes(m_path, bytes);
        return setting.LoadMachineSetting();
    }

    std::string m_path;
};

// Only the values that a failed load resets are checked here; server and port are left to the
// caller.
void ExpectDefaults(const CSetting& setting)
{
    EXPECT_EQ(0, setting.GetUseProxy());
    EXPECT_EQ(0, setting.GetProxyType());
    EXPECT_EQ("", setting.GetProxyUserName());
    EXPECT_EQ("", setting.GetProxyPassword());
    EXPECT_EQ("", setting.GetProxyDomain());
}

} // namespace

TEST_F(MachineSetting, FileHoldsTheSixteenElementsInOrder)
{
    CSetting setting;
    setting.SetUseProxy(1);
    setting.SetProxyType(1);
    setting.SetProxyServer("代理.example");
    setting.SetProxyPort(1080);
    setting.SetProxyDomain("域");
    ASSERT_TRUE(setting.SaveMachineSetting());
    // The one server and port are written under all three prefixes, whatever the type, while the
    // domain goes only into HttpProxyDomain. Empty names and passwords become self-closing
    // elements. AutoStart is 1 here although nothing set or loaded it.
    EXPECT_EQ(SettingsFile("<CONFIG><AutoStart>1</AutoStart><UseProxy>1</UseProxy><ProxyType>1</ProxyType>"
                           "<Proxy4ServerIp>代理.example</Proxy4ServerIp><Proxy4ServerPort>1080</Proxy4ServerPort>"
                           "<Proxy5ServerIp>代理.example</Proxy5ServerIp><Proxy5ServerPort>1080</Proxy5ServerPort>"
                           "<Proxy5UseSafety>0</Proxy5UseSafety><Proxy5UserName/><Proxy5UserPwd/>"
                           "<HttpProxyServerIp>代理.example</HttpProxyServerIp>"
                           "<HttpProxyServerPort>1080</HttpProxyServerPort><HttpProxyUseSafety>0</HttpProxyUseSafety>"
                           "<HttpProxyUserName/><HttpProxyUserPwd/><HttpProxyDomain>域</HttpProxyDomain></CONFIG>"),
              ReadBytes(m_path));
}

TEST_F(MachineSetting, SavedSettingsReadBackWithThePasswordProtected)
{
    CSetting saved;
    saved.SetUseProxy(1);
    saved.SetProxyType(0);  // SOCKS4: the account still goes under both other prefixes
    saved.SetProxyServer("10.1.2.3");
    saved.SetProxyPort(1080);
    saved.SetProxyUserName("用户");
    saved.SetProxyPassword("口令 & <secret>");
    saved.SetProxyDomain("公司");
    ASSERT_TRUE(saved.SaveMachineSetting());

    std::string file = ReadBytes(m_path);
    // The two halves are searched for separately. In XML the & and < of the password would be
    // escaped, so a search for the whole password could miss a plain copy.
    EXPECT_EQ(std::string::npos, file.find("口令")) << file;
    EXPECT_EQ(std::string::npos, file.find("secret")) << file;
    EXPECT_NE(std::string::npos, file.find("<Proxy5UserName>用户</Proxy5UserName>"));
    EXPECT_NE(std::string::npos, file.find("<HttpProxyUserName>用户</HttpProxyUserName>"));

    // Type 0 is left out because the SOCKS4 set has no elements for user name and password, so it
    // could not give the account back.
    for (int type : {1, 2}) {
        // The same file read as SOCKS5 and as HTTP gives the whole set.
        std::string edited = file;
        // 24 is the length of the replaced element: 11 for the opening tag, 1 for the digit and 12
        // for the closing tag.
        edited.replace(edited.find("<ProxyType>0</ProxyType>"), 24, "<ProxyType>" + std::to_string(type) + "</ProxyType>");
        CSetting loaded;
        ASSERT_TRUE(LoadFrom(edited, loaded));
        EXPECT_EQ(1, loaded.GetUseProxy());
        EXPECT_EQ(type, loaded.GetProxyType());
        EXPECT_EQ("10.1.2.3", loaded.GetProxyServer());
        EXPECT_EQ(1080, loaded.GetProxyPort());
        EXPECT_EQ("用户", loaded.GetProxyUserName());
        EXPECT_EQ("口令 & <secret>", loaded.GetProxyPassword());
        // The domain is expected for SOCKS5 as well, though it is stored only as HttpProxyDomain.
        // It is therefore read whatever the type.
        EXPECT_EQ("公司", loaded.GetProxyDomain());
    }
}

TEST_F(MachineSetting, MissingBrokenOrUndeclaredFilesLeaveTheDefaults)
{
    // A load needs exactly two top-level nodes, the declaration and the root. A declaration alone
    // fails, and so does a complete CONFIG followed by another element.
    const char* files[] = {
        nullptr,
        "",
        "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<CONFIG><UseProxy>1</UseProxy><ProxyType>2",
        "<CONFIG><UseProxy>1</UseProxy></CONFIG>",  // the root must be the second node
        "\xFF\xFE\x00",
        "<?xml version=\"1.0\" encoding=\"gb2312\"?>",
        "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<CONFIG><UseProxy>1</UseProxy></CONFIG><Extra/>",
    };
    for (const char* bytes : files) {
        CSetting setting;
        // The setting starts with values other than the defaults, so the checks below prove that a
        // failed load resets them and does not merely leave them alone.
        setting.SetUseProxy(1);
        setting.SetProxyType(2);
        setting.SetProxyUserName("u");
        setting.SetProxyServer("kept");
        setting.SetProxyPort(99);
        // The file of the former round must go first, or the case without a file would load that
        // one.
        std::filesystem::remove(m_path);
        if (bytes)
            WriteBytes(m_path, bytes);
        EXPECT_FALSE(setting.LoadMachineSetting()) << (bytes ? bytes : "(no file)");
        ExpectDefaults(setting);
        // Server and port are no machine defaults: they stay.
        EXPECT_EQ("kept", setting.GetProxyServer());
        EXPECT_EQ(99, setting.GetProxyPort());
    }
}

TEST_F(MachineSetting, TheNamedSetCountsAndValuesReadAsDecimal)
{
    // ProxyType picks one set, and only that set is copied. If its elements are missing, they are
    // copied as empty text and 0. A type without a set, such as 5 or -1, copies nothing, so the
    // earlier values stay, though UseProxy and the type itself are still taken from the file.
    struct Case
    {
        const char* content;
        // Numbers are read like atoi: blanks in front are skipped and reading stops at the first
        // other character. " 80abc" gives 80, while "abc" and "yes" give 0.
        int useProxy, type, port;
        // Element names are matched by letter case, so httpproxyserverip is ignored and the server
        // is "h".
        const char* server;
        // Type 0 keeps the user name "before", since the SOCKS4 set has none to copy. When an
        // element is repeated the last one counts, so a and then b gives "b".
        const char* userName;
    } cases[] = {
        // SOCKS5 named, only SOCKS4 present: the set is empty.
        {"<ProxyType>1</ProxyType><Proxy4ServerIp>h4</Proxy4ServerIp><Proxy4ServerPort>4</Proxy4ServerPort>", 0, 1, 0,
         "", ""},
        // No set of that number: nothing is copied.
        {"<UseProxy>1</UseProxy><ProxyType>5</ProxyType><Proxy5ServerIp>h5</Proxy5ServerIp>", 1, 5, 7, "before",
         "before"},
        {"<ProxyType>0</ProxyType><Proxy4ServerPort> 80abc</Proxy4ServerPort>", 0, 0, 80, "", "before"},
        {"<ProxyType>0</ProxyType><Proxy4ServerPort>abc</Proxy4ServerPort>", 0, 0, 0, "", "before"},
        {"<ProxyType>2</ProxyType><httpproxyserverip>x</httpproxyserverip><HttpProxyServerIp>h</HttpProxyServerIp>"
         "<HttpProxyUserName>a</HttpProxyUserName><HttpProxyUserName>b</HttpProxyUserName>",
         0, 2, 0, "h", "b"},
        {"<UseProxy>yes</UseProxy><ProxyType>-1</ProxyType><Proxy4ServerIp><i>nested</i></Proxy4ServerIp>", 0, -1, 7,
         "before", "before"},
    };
    for (const Case& c : cases) {
        CSetting setting;
        // These starting values tell the outcomes apart: "before" and 7 mean that nothing was
        // copied, an empty text and 0 that an empty set was.
        setting.SetProxyServer("before");
        setting.SetProxyUserName("before");
        setting.SetProxyPort(7);
        ASSERT_TRUE(LoadFrom(SettingsFile(std::string("<CONFIG>") + c.content + "</CONFIG>"), setting)) << c.content;
        EXPECT_EQ(c.useProxy, setting.GetUseProxy()) << c.content;
        EXPECT_EQ(c.type, setting.GetProxyType()) << c.content;
        EXPECT_EQ(c.port, setting.GetProxyPort()) << c.content;
        EXPECT_EQ(c.server, setting.GetProxyServer()) << c.content;
        EXPECT_EQ(c.userName, setting.GetProxyUserName()) << c.content;
    }
}

TEST_F(MachineSetting, FileFromAnotherProgramLoadsAndIsSavedProtected)
{
    CSetting setting;
    ASSERT_TRUE(LoadFrom(SettingsFixture("MachineSetting.xml"), setting));
    EXPECT_EQ(1, setting.GetUseProxy());
    EXPECT_EQ(2, setting.GetProxyType());
    EXPECT_EQ("代理服务器", setting.GetProxyServer());
    EXPECT_EQ(3128, setting.GetProxyPort());
    EXPECT_EQ("网管", setting.GetProxyUserName());
    EXPECT_EQ("旧密码", setting.GetProxyPassword());  // an old plain password
    EXPECT_EQ("公司", setting.GetProxyDomain());

    // Loading accepts the plain password but leaves the file as it is. Only this save replaces it
    // with the protected form.
    ASSERT_TRUE(setting.SaveMachineSetting());
    std::string file = ReadBytes(m_path);
    EXPECT_EQ(std::string::npos, file.find("旧密码"));
    EXPECT_NE(std::string::npos, file.find("<AutoStart>0</AutoStart>"));  // carried through
    // A setting that was never loaded writes AutoStart 1 and HttpProxyUseSafety 0. The opposite
    // values here show that both come from the loaded file and that a save does not reset them.
    EXPECT_NE(std::string::npos, file.find("<HttpProxyUseSafety>1</HttpProxyUseSafety>"));
    // A fresh object knows only the file, so the password it returns must have been opened from
    // the protected form.
    CSetting again;
    ASSERT_TRUE(again.LoadMachineSetting());
    EXPECT_EQ("旧密码", again.GetProxyPassword());
}

TEST_F(MachineSetting, ProtectedPasswordIsMachineScopedBase64)
{
    std::string stored;
    ASSERT_TRUE(ProtectToBase64("pw", ProtectionScope::Machine, stored));
    EXPECT_NE("pw", stored);
    // ReadStoredPassword takes both forms: it opens a protected text and hands back anything it
    // cannot open unchanged. This is how old files with plain passwords keep working, and why
    // "AAAAAAAA", although valid base64, comes back as it is.
    EXPECT_EQ("pw", ReadStoredPassword(stored));
    // Text that only looks like base64 is a password of its own.
    for (const char* plain : {"abcd", "AAAAAAAA", "pw=", ""})
        EXPECT_EQ(plain, ReadStoredPassword(plain));
}

TEST_F(MachineSetting, FailedSaveKeepsThePreviousFile)
{
    CSetting setting;
    setting.SetProxyServer("first");
    ASSERT_TRUE(setting.SaveMachineSetting());
    // The first save must succeed and its bytes must be read before saving is blocked, so that
    // there is a known file to compare with.
    std::string first = ReadBytes(m_path);
    setting.SetProxyServer("second");
    BlockSaving(m_path);
    // The failure must be reported as well: the caller learns that "second" is only in memory
    // while the file still names "first".
    EXPECT_FALSE(setting.SaveMachineSetting());
    EXPECT_EQ(first, ReadBytes(m_path));
}

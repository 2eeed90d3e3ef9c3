// The library as the system sees it: registered by regsvr32, created by
// Wine's own script host from JScript, and unregistered again. These steps
// change the machine's registry, so the test restores what it found.
#include <gtest/gtest.h>
#include <windows.h>
#include <oleauto.h>

#include <string>

#include "AdaptorTestSupport.h"
#include "LumogameAdaptor_h.h"
#include "WebStartRegistration.h"

using namespace AdaptorTest;

namespace {

const std::string kClsid = "{5C0B7E21-93AF-4D6E-A1C8-0F2B6D947A35}";
const std::string kLibId = "{B3E48A07-1F6C-4A92-9D35-7C61E0A2F8D4}";
const std::string kIid = "{2F7D91C4-6B08-4E3A-B5F2-93A0C8E61D57}";

std::string SystemProgram(const char* name)
{
    char folder[MAX_PATH] = {};
    GetSystemDirectoryA(folder, MAX_PATH);
    return std::string(folder) + "\\" + name;
}

DWORD Regsvr32(const char* options)
{
    return RunProgram("\"" + SystemProgram("regsvr32.exe") + "\" /s " + options + " \"" + AdaptorDllPath() + "\"");
}

bool KeyExists(const std::string& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// The text of a value, or "<missing>".
std::string Value(const std::string& path, const char* name = nullptr)
{
    char text[1024] = {};
    DWORD size = sizeof text - 1;
    if (RegGetValueA(HKEY_CLASSES_ROOT, path.c_str(), name, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
        return "<missing>";
    return text;
}

// The class key that the server of the other bitness writes into its own
// view of the registry, removed again by the destructor.
class COtherBitnessClass
{
public:
    COtherBitnessClass()
    {
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_CLASSES_ROOT, (kClassKey + "\\InprocServer32").c_str(), 0, nullptr, 0,
                            KEY_WRITE | kOtherView, nullptr, &key, nullptr) == ERROR_SUCCESS)
            RegCloseKey(key);
    }
    ~COtherBitnessClass() { Remove(); }
    void Remove()
    {
        HKEY classes = nullptr;
        if (RegOpenKeyExA(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_ALL_ACCESS | kOtherView, &classes) != ERROR_SUCCESS)
            return;
        RegDeleteTreeA(classes, kClsid.c_str());
        RegCloseKey(classes);
    }
    bool Exists() const
    {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CLASSES_ROOT, kClassKey.c_str(), 0, KEY_READ | kOtherView, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }

private:
    static constexpr REGSAM kOtherView = sizeof(void*) == 8 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
    const std::string kClassKey = "CLSID\\" + kClsid;
};

// Keeps the lobby record of the machine as the test found it.
class CSavedLobbyRecord
{
public:
    CSavedLobbyRecord()
    {
        // The lobby's record is in the 64-bit view, also for a 32-bit test.
        HKEY key = nullptr;
        m_keyExisted = RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Corvantis\\LumoGame\\vidudezo", 0,
                                     KEY_READ | KEY_WOW64_64KEY, &key) == ERROR_SUCCESS;
        if (!m_keyExisted)
            return;
        char path[1024] = {};
        DWORD size = sizeof path - 1;
        m_existed = RegGetValueA(key, nullptr, "EXEPATH", RRF_RT_REG_SZ, nullptr, path, &size) == ERROR_SUCCESS;
        m_path = path;
        RegCloseKey(key);
    }
    ~CSavedLobbyRecord()
    {
        if (m_existed)
            WriteLobbyRecord(m_path.c_str());
        else if (m_keyExisted)
            WriteLobbyRecord(nullptr);
        else
            RemoveLobbyRecord();
    }

private:
    bool m_existed = false;
    bool m_keyExisted = false;
    std::string m_path;
};

} // namespace

TEST(AdaptorRegistration, Regsvr32WritesAndRemovesTheClassKeys)
{
    KeptWebStartRegistration kept;
    ASSERT_EQ(0u, Regsvr32(""));

    EXPECT_EQ("WebStart Class", Value("LumogameAdaptor.WebStart.1"));
    EXPECT_EQ(kClsid, Value("LumogameAdaptor.WebStart.1\\CLSID"));
    EXPECT_EQ("WebStart Class", Value("LumogameAdaptor.WebStart"));
    EXPECT_EQ(kClsid, Value("LumogameAdaptor.WebStart\\CLSID"));
    EXPECT_EQ("LumogameAdaptor.WebStart.1", Value("LumogameAdaptor.WebStart\\CurVer"));
    const std::string cls = "CLSID\\" + kClsid;
    EXPECT_EQ("WebStart Class", Value(cls));
    EXPECT_EQ("LumogameAdaptor.WebStart.1", Value(cls + "\\ProgID"));
    EXPECT_EQ("LumogameAdaptor.WebStart", Value(cls + "\\VersionIndependentProgID"));
    EXPECT_TRUE(KeyExists(cls + "\\Programmable"));
    EXPECT_EQ(AdaptorDllPath(), Value(cls + "\\InprocServer32"));
    EXPECT_EQ("Apartment", Value(cls + "\\InprocServer32", "ThreadingModel"));
    EXPECT_EQ(kLibId, Value(cls + "\\TypeLib"));

    EXPECT_EQ("LumogameAdaptor 1.0 Type Library", Value("TypeLib\\" + kLibId + "\\1.0"));
    EXPECT_TRUE(KeyExists("Interface\\" + kIid));
    ITypeLib* typeLib = nullptr;
    ASSERT_EQ(S_OK, LoadRegTypeLib(LIBID_QUESSAADAPTORLib, 1, 0, LOCALE_NEUTRAL, &typeLib));
    BSTR name = nullptr;
    EXPECT_EQ(S_OK, typeLib->GetDocumentation(-1, &name, nullptr, nullptr, nullptr));
    EXPECT_STREQ(L"QUESSAADAPTORLib", name);
    SysFreeString(name);
    typeLib->Release();

    ASSERT_EQ(0u, Regsvr32("/u"));
    for (const std::string& key : {std::string("LumogameAdaptor.WebStart.1"), std::string("LumogameAdaptor.WebStart"),
                                   cls, "TypeLib\\" + kLibId + "\\1.0"})
        EXPECT_FALSE(KeyExists(key)) << key;
    EXPECT_TRUE(KeyExists("CLSID"));
    // Unregistering twice does no harm.
    EXPECT_EQ(0u, Regsvr32("/u"));
}

// ProgIDs are shared by the two views of the registry: unregistering one
// bitness leaves them while the other still registers the class.
TEST(AdaptorRegistration, UnregisteringLeavesTheProgIdsWhileTheOtherBitnessRegistersTheClass)
{
    KeptWebStartRegistration kept;
    ASSERT_EQ(0u, Regsvr32(""));
    COtherBitnessClass other;
    ASSERT_TRUE(other.Exists());

    ASSERT_EQ(0u, Regsvr32("/u"));
    EXPECT_FALSE(KeyExists("CLSID\\" + kClsid));
    EXPECT_TRUE(other.Exists());
    EXPECT_EQ(kClsid, Value("LumogameAdaptor.WebStart\\CLSID"));
    EXPECT_EQ(kClsid, Value("LumogameAdaptor.WebStart.1\\CLSID"));
    CLSID clsid = {};
    EXPECT_EQ(S_OK, CLSIDFromProgID(L"LumogameAdaptor.WebStart", &clsid));
    EXPECT_TRUE(IsEqualCLSID(CLSID_WebStart, clsid));

    other.Remove();
    ASSERT_EQ(0u, Regsvr32("/u"));
    EXPECT_FALSE(KeyExists("LumogameAdaptor.WebStart"));
    EXPECT_FALSE(KeyExists("LumogameAdaptor.WebStart.1"));
}

// The control registered for the stand-in lobby, and a script run in the
// system's script host: what it printed and the lobbies it started.
class AdaptorScriptHost : public testing::Test
{
protected:
    void SetUp() override { WriteLobbyRecord(m_lobby.c_str()); }

    void RunScript(const std::string& text, size_t starts)
    {
        ASSERT_EQ(0u, Regsvr32(""));
        const std::string script = m_folder.Path() + "\\start.js";
        WriteWholeFile(script, text);
        m_exitCode = RunProgram("\"" + SystemProgram("cscript.exe") + "\" //nologo \"" + script + "\"", &m_output);
        m_launches = WaitForLaunches(m_folder.Path(), starts);
        EXPECT_EQ(0u, Regsvr32("/u"));
    }

    // The stand-in's record of a start with the start block.
    std::string Launch(const std::string& startText) const
    {
        return m_lobby + "  " + startText + "\n" + m_folder.Path() + "\n";
    }

    KeptWebStartRegistration m_kept;
    CScratchFolder m_folder{"AdaptorScriptHost"};
    CSavedLobbyRecord m_saved;
    const std::string m_lobby = InstallStandInLobby(m_folder.Path());
    DWORD m_exitCode = 0;
    std::string m_output;
    std::vector<std::string> m_launches;
};

TEST_F(AdaptorScriptHost, StartsTheLobby)
{
    RunScript("var webStart = new ActiveXObject(\"LumogameAdaptor.WebStart\");\r\n"
              "webStart.StartType = 2;\r\n"
              "webStart.UserName = \"abc\";\r\n"
              "webStart.SrvID = 7;\r\n"
              "webStart.GameName = \"go\";\r\n"
              "webStart.RunGame();\r\n"
              "WScript.Echo(\"[\" + webStart.UserName + \"][\" + webStart.UserPsw + \"][\" + webStart.GameName +"
              " \"][\" + webStart.SrvID + \"]\");\r\n"
              "webStart.RunGame();\r\n",
              2);
    EXPECT_EQ(0u, m_exitCode) << m_output;
    EXPECT_EQ("[][][go][7]\r\n", m_output);
    ASSERT_EQ(2u, m_launches.size());
    EXPECT_EQ(Launch("2;0;;;7;go;"), m_launches[0]);
    EXPECT_EQ(Launch("2;0;abc;;7;go;"), m_launches[1]);
}

// What the portal's web-start page puts: a name far over the start block's
// length, values the control refuses (caught by the page), and an object
// whose text comes from its toString. The script host runs to its end.
TEST_F(AdaptorScriptHost, PutsWhatTheWebStartPagePuts)
{
    RunScript("var webStart = new ActiveXObject(\"LumogameAdaptor.WebStart\");\r\n"
              "var refused = 0;\r\n"
              "function put(name, value) { try { webStart[name] = value; } catch (e) { ++refused; } }\r\n"
              "put(\"StartType\", 2);\r\n"
              "put(\"SrvID\", 7);\r\n"
              "put(\"UserName\", new Array(10001).join(\"A\"));\r\n"
              "put(\"UserPsw\", null);\r\n"
              "put(\"DownloadUrl\", null);\r\n"
              "put(\"GameName\", { toString: function () { return \"go\"; } });\r\n"
              "WScript.Echo(webStart.UserName.length + \" \" + refused + \" [\" + webStart.GameName + \"]\");\r\n"
              "webStart.RunGame();\r\n"
              "put(\"UserName\", \"abc\");\r\n"
              "webStart.RunGame();\r\n"
              "WScript.Echo(\"started\");\r\n",
              2);
    EXPECT_EQ(0u, m_exitCode) << m_output;
    EXPECT_EQ("10000 2 [go]\r\nstarted\r\n", m_output);
    ASSERT_EQ(2u, m_launches.size());
    // The start block is cut at 255 characters.
    EXPECT_EQ(Launch("2;0;" + std::string(250, 'A')), m_launches[0]);
    EXPECT_EQ(Launch("2;0;abc;;7;go;"), m_launches[1]);
}

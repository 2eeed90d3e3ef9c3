// LumoGame.exe started by the web-start control (LumogameAdaptor.dll, loaded
// into the test as a local program loads it) with what a portal page sets,
// a real download address among it: the lobby starts, or hands its block to
// the lobby that runs.
#include "LobbyProgram.h"

#include <oleauto.h>

#include "LumogameAdaptor_h.h"

namespace {

// What a portal page gives as the download address of its game.
const wchar_t kDownloadAddress[] = L"http://dl.example/games/setup/lumo_hallgame_install_2026.exe";
static_assert(sizeof kDownloadAddress / sizeof kDownloadAddress[0] - 1 == 60, "a 60-character address");

// The control as a program creates it: from the library's class factory,
// without a site.
class WebStartControl
{
public:
    WebStartControl()
    {
        m_library = ::LoadLibraryA(LUMO_ADAPTOR_DLL);
        using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
        const auto getClassObject = reinterpret_cast<GetClassObject>(
            reinterpret_cast<void*>(::GetProcAddress(m_library, "DllGetClassObject")));
        IClassFactory* factory = nullptr;
        if (getClassObject &&
            SUCCEEDED(getClassObject(CLSID_WebStart, IID_IClassFactory, reinterpret_cast<void**>(&factory)))) {
            factory->CreateInstance(nullptr, IID_IWebStart, reinterpret_cast<void**>(&m_control));
            factory->Release();
        }
    }
    ~WebStartControl()
    {
        if (m_control)
            m_control->Release();
        if (m_library)
            ::FreeLibrary(m_library);
    }
    WebStartControl(const WebStartControl&) = delete;
    WebStartControl& operator=(const WebStartControl&) = delete;

    bool Created() const { return m_control != nullptr; }

    // The fields of a page's start, then RunGame.
    HRESULT Run(LONG startType, const wchar_t* user, const wchar_t* password, const wchar_t* game)
    {
        m_control->put_StartType(startType);
        m_control->put_SrvID(7);
        PutText(&IWebStart::put_UserName, user);
        PutText(&IWebStart::put_UserPsw, password);
        PutText(&IWebStart::put_GameName, game);
        PutText(&IWebStart::put_DownloadUrl, kDownloadAddress);
        return m_control->RunGame();
    }

private:
    void PutText(HRESULT (STDMETHODCALLTYPE IWebStart::*put)(VARIANT), const wchar_t* text)
    {
        VARIANT value;
        V_VT(&value) = VT_BSTR;
        V_BSTR(&value) = ::SysAllocString(text);
        (m_control->*put)(value);
        ::VariantClear(&value);
    }

    HMODULE m_library = nullptr;
    IWebStart* m_control = nullptr;
};

// The lobby that a web start began, found by its main window and ended with
// the test, with what it started since it was found.
class StartedLobby
{
public:
    HWND MainWindow(DWORD milliseconds = 20000)
    {
        for (DWORD waited = 0; waited < milliseconds; waited += 50) {
            HWND window = FindLobbyMainWindow(::GlobalFindAtomA(kLobbyAtomName));
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (window && ::IsWindowVisible(window)) {
                m_tree.Adopt(owner);
                return window;
            }
            ::Sleep(50);
        }
        return nullptr;
    }

private:
    ProcessTree m_tree;
};

} // namespace

TEST_F(LobbyProgramTest, WebStartWithADownloadAddressStartsTheLobby)
{
    WebStartControl control;
    ASSERT_TRUE(control.Created());
    EXPECT_EQ(S_OK, control.Run(1, L"lumo_web", L"secret", L"ddz"));
    StartedLobby lobby;
    ASSERT_TRUE(lobby.MainWindow());
    // The block's user name came through: that login starts at once.
    EXPECT_FALSE(LoginRequests("lumo_web").empty());
}

TEST_F(LobbyProgramTest, WebStartWithADownloadAddressReachesTheRunningLobby)
{
    InstallGame("hallgame", "-x 3");
    Lobby running("");
    ASSERT_TRUE(running.MainWindow());
    WebStartControl control;
    ASSERT_TRUE(control.Created());
    EXPECT_EQ(S_OK, control.Run(2, L"lumo_web", L"secret", L"hallgame"));
    // The running lobby took the block and starts the game of its key.
    const std::string record = WaitForFile(TestFolder() + "StandInGame.record");
    EXPECT_EQ(0u, record.find("\"" + TestFolder() + "StandInGame.exe\" -x 3\n")) << record;
}

// A web start for another user reaches the lobby logged in: it asks for the
// same user in a box that closes itself after its count. The main window
// answers all along, the box's closing too.
TEST_F(LobbyProgramTest, TheMainWindowAnswersWhileTheSameUserBoxClosesItself)
{
    Lobby lobby(" 0;0;lumo_same;secret;");
    HWND main = lobby.MainWindow();
    ASSERT_TRUE(main);
    ASSERT_TRUE(ShowsThePortalsRooms(main));
    stStartBlock block = {};
    block.nMode = kStartOpenGame;
    std::snprintf(block.szUserName, sizeof block.szUserName, "%s", "lumo_other");
    ASSERT_TRUE(HandOverStartBlock(main, block));
    HWND box = WaitForWindow(lobby.Id(), "提示", "请使用相同的用户名登录!");
    ASSERT_TRUE(box);
    // The longest round trip of a message to the main window, asked one
    // after the other until a second after the box has gone.
    ULONGLONG longest = 0, goneAt = 0;
    const ULONGLONG start = ::GetTickCount64();
    while (::GetTickCount64() - start < 15000 && !(goneAt && ::GetTickCount64() - goneAt > 1000)) {
        const ULONGLONG asked = ::GetTickCount64();
        DWORD_PTR result = 0;
        const bool answered = ::SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result) != 0;
        longest = std::max(longest, (answered ? ::GetTickCount64() : asked + 5000) - asked);
        if (!goneAt && !::IsWindowVisible(box))
            goneAt = ::GetTickCount64();
        ::Sleep(10);
    }
    std::printf("  the box closed after %llu ms; the main window answered within %llu ms\n",
                static_cast<unsigned long long>(goneAt ? goneAt - start : 0), static_cast<unsigned long long>(longest));
    EXPECT_TRUE(goneAt) << "the box did not close itself";
    EXPECT_LT(longest, 250u) << "the main window did not answer while the box closed";
}

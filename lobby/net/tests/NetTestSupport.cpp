#include "NetTestSupport.h"

#include <fstream>
#include <sstream>

#include "net/util/UserMessage.h"

bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds)
{
    const DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > milliseconds)
            return false;
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

void PumpFor(DWORD milliseconds)
{
    PumpUntil([] { return false; }, milliseconds);
}

int PeerPort(const char* variable)
{
    const char* value = std::getenv(variable);
    return value ? std::atoi(value) : 0;
}

int UnusedLoopbackPort()
{
    SOCKET probe = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
    ::closesocket(probe);
    return ntohs(address.sin_port);
}

std::vector<std::string> PeerRecord(const std::string& name)
{
    const char* state = std::getenv("LUMO_PEER_STATE");
    std::vector<std::string> lines;
    if (!state)
        return lines;
    // The peers run natively: their folder is seen through Wine's drive Z:.
    std::string path = std::string("Z:") + state + "/" + name;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

bool ProxyLogNames(const std::string& log, int port)
{
    const std::string colon = "127.0.0.1:" + std::to_string(port), point = "127.0.0.1." + std::to_string(port);
    return PumpUntil(
        [&] {
            for (const std::string& line : PeerRecord(log)) {
                std::istringstream words(line);
                for (std::string word; words >> word;)
                    if (word == colon || word == point)
                        return true;
            }
            return false;
        },
        5000);
}

namespace {

// What the program lends the network layer, here: message boxes go to the
// current catcher and are answered at once; the waiting tip and login steps
// go to the fake main window while it is the application's.
class TestUserMessages : public IUserMessages
{
public:
    INT_PTR ShowMessage(const std::string& text, const char*, HWND, int, int) override { return Answer(text); }
    INT_PTR ShowMessageId(const std::string& text, UINT, HWND, int, int) override { return Answer(text); }
    void ShowStatusTip(const std::string& text, int seconds, HWND target, UINT command, WPARAM value) override
    {
        if (FakeMainWindow* main = Main())
            main->ShowHintPopup(text, seconds, target, command, value);
    }
    void CloseStatusTip() override
    {
        if (FakeMainWindow* main = Main())
            main->HideHintPopup();
    }
    void SaveLogin() override
    {
        if (FakeMainWindow* main = Main())
            main->SaveLoginHistory();
    }
    void FinishLogin(int flag) override
    {
        if (FakeMainWindow* main = Main())
            main->FinishLogin(flag);
    }

private:
    static FakeMainWindow* Main() { return dynamic_cast<FakeMainWindow*>(CApplication::GetMainWindow()); }
    static INT_PTR Answer(const std::string& text)
    {
        if (MessageBoxCatcher::Current())
            MessageBoxCatcher::Current()->texts.push_back(text);
        return IDOK;
    }
};

TestUserMessages g_testUserMessages;
const bool g_userMessagesSet = (SetUserMessages(&g_testUserMessages), true);

} // namespace

MessageBoxCatcher* MessageBoxCatcher::s_pCurrent = nullptr;

MessageBoxCatcher::MessageBoxCatcher()
{
    s_pCurrent = this;
}

MessageBoxCatcher::~MessageBoxCatcher()
{
    s_pCurrent = nullptr;
}

void WinsockTest::SetUpTestSuite()
{
    static const bool started = [] {
        WSADATA data;
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    ASSERT_TRUE(started);
}

BOOL CreateHiddenWindow(CWindow& window, HWND parent)
{
    const RECT rect = {0, 0, 100, 100};
    return window.CreateEx(0, nullptr, "", parent ? WS_CHILD : WS_POPUP, rect, parent, 0);
}

void FakeMainWindow::ShowHintPopup(const std::string& text, int seconds, HWND, UINT command, WPARAM value)
{
    calls.push_back("ShowHintPopup " + text + " " + std::to_string(seconds) + " " + std::to_string(command) + " " +
                    std::to_string(value));
}

std::vector<std::string> FakeMainWindow::Steps() const
{
    std::vector<std::string> steps;
    for (const std::string& call : calls)
        if (call != "HideHintPopup")
            steps.push_back(call);
    return steps;
}

void MainWindowTest::SetUp()
{
    ASSERT_TRUE(CreateHiddenWindow(main));
    app.m_pMainWnd = &main;
}

void MainWindowTest::TearDown()
{
    app.m_pMainWnd = nullptr;
}

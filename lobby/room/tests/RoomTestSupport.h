// Shared by the room window's tests under Wine against the test portal's
// room server: a hub that owns a real room-connection window and opens,
// routes and closes rooms as the lobby's main window does; the user's
// answers to message boxes; and room-server scripts built from packages.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "net/http/HttpAddress.h"
#include "PanelTestSupport.h"
#include "net/util/UserMessage.h"
#include "net/wire/Package.h"
#include "net/wire/ZNetworkManager.h"
#include "room/session/RoomHub.h"
#include "room/session/RoomInfo.h"
#include "room/window/DlgRoom.h"

// A message box as the code asked for it.
struct stShownBox
{
    std::string strText;
    std::string strCaption;  // "#<id>" for a caption from the string table
    int nType = 0;
};

// Message boxes and the waiting tip: recorded, in order, with the other
// things the hub is asked; boxes answered by `answer` (OK and No by default).
class RoomMessages : public IUserMessages
{
public:
    std::vector<stShownBox> boxes;
    std::vector<std::string>* pEvents = nullptr;
    std::function<INT_PTR(const stShownBox&)> answer;

    std::vector<std::string> Texts() const;

    INT_PTR ShowMessage(const std::string& text, const char* caption, HWND owner, int type, int seconds) override;
    INT_PTR ShowMessageId(const std::string& text, UINT captionId, HWND owner, int type, int seconds) override;
    void ShowStatusTip(const std::string& text, int seconds, HWND target, UINT command, WPARAM value) override;
    void CloseStatusTip() override;
    void SaveLogin() override {}
    void FinishLogin(int) override {}

private:
    INT_PTR Show(const stShownBox& box);
};

// The lobby's main window as far as rooms see it.
class FakeHub : public CWindow, public IRoomHub
{
public:
    FakeHub();
    ~FakeHub() override;

    BOOL Create();
    // Opens the room as the lobby does: connects, makes and sets up the
    // room window; null when it fails.
    CDlgRoom* Open(stRoomInfo& room);
    // The room tabs, as room ids in tab order.
    std::vector<int> tabs;
    // What the rooms asked of the hub, with the message boxes, in order.
    std::vector<std::string> events;
    // The records of rooms opened again, which the hub keeps as the main
    // window's rooms keep theirs (the close request's copy goes with it).
    std::vector<std::unique_ptr<stRoomInfo>> reopened;
    UINT nKeepAliveMs = CDlgRoom::kKeepAliveMs;
    // The game record table rooms are opened with, and the personal settings.
    CGameRegistry* pGame = nullptr;
    const CSetting* pSetting = nullptr;
    // The scene and dialog skins rooms are made with (none by default), the
    // chat's pages, the user's settings to change and the portal's pages.
    CSkinConfig* pSceneSkin = nullptr;
    CSkinConfig* pDialogSkin = nullptr;
    stRoomChatPages chatPages;
    CSetting* pPersonalSetting = nullptr;
    std::function<bool(const stHttpAddress&)> isPortalPage;
    std::function<bool(const stHttpAddress&)> isInstalledPortalPage;
    // Runs on each room right after it was created.
    std::function<void(CDlgRoom&)> afterCreate;
    CZNetworkManager manager;

    // IRoomConnectionOwner
    HWND GetOwnerWindow() const override { return m_hWnd; }
    int OnRoomPackage(CPackage& package, uint32_t length, int roomId, BOOL fromServer) override;
    void DropRoomSocket(CZSocket* socket) override;
    void AttachGameSocket(CZSocket* socket) override;
    IRoomWindow* FindRoomWindow(int roomId) override { return FindRoom(roomId); }
    int CloseRoom(int roomId, int force) override;
    void OnRoomConnectionClosed(int roomId, CZSocket* socket) override;

    // IRoomHub
    CDlgRoom* FindRoom(int roomId) override;
    BOOL SelectRoomTab(int roomId) override;
    void BringToFront() override { events.push_back("BringToFront"); }
    BOOL OpenRoom(stRoomInfo* room, CGameRegistry*) override;
    void PromptHallUpgrade(int flag) override { events.push_back("PromptHallUpgrade " + std::to_string(flag)); }
    void ShowNotice(const std::string& text, int importance) override;
    int OnMatchServerPackage(CPackage& package) override;
    void RefreshUserInfoPanel() override { events.push_back("RefreshUserInfoPanel"); }
    BOOL IsSchoolEdition() const override { return FALSE; }
    std::unique_ptr<CDlgWebBrowser> MakeWebPage() override { return nullptr; }
    HIMAGELIST GetUserFaces(BOOL small) const override { return small ? m_smallFaces : m_faces; }
    const CSetting* GetSetting() const override { return pSetting; }
    stRoomChatPages GetChatPages() const override { return chatPages; }
    CSetting* GetPersonalSetting() override { return pPersonalSetting; }
    bool IsPortalPage(const stHttpAddress& address) const override { return isPortalPage && isPortalPage(address); }
    bool IsInstalledPortalPage(const stHttpAddress& address) const override
    {
        return isInstalledPortalPage && isInstalledPortalPage(address);
    }
    void OpenHallPage(const std::string& key, const std::string& post) override
    {
        events.push_back("OpenHallPage " + key + " " + post);
    }
    BOOL OpenGameSettings(HWND, stRoomInfo* room, CGameRegistry*, IGameSettingRoom* voice) override
    {
        events.push_back(std::string("OpenGameSettings ") + (room ? room->szName : ""));
        return answerGameSettings ? answerGameSettings(voice) : FALSE;
    }
    // The game settings' answer (TRUE for OK), given the room's receiver of
    // the voice values; Cancel when not set.
    std::function<BOOL(IGameSettingRoom*)> answerGameSettings;

    // The installer downloads rooms asked for, with the view to tell.
    struct stGameDownload
    {
        std::string game;
        IDownloadTableView* view;
        int table, seat;
    };
    std::vector<stGameDownload> downloads;
    void DownloadRoomGame(stRoomInfo* room, IDownloadTableView* view, int table, int seat) override
    {
        downloads.push_back({room ? room->szGameKey : "", view, table, seat});
    }

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    std::map<int, CDlgRoom*> m_rooms;
    HIMAGELIST m_smallFaces;
    HIMAGELIST m_faces;
};

// What the portal's room server does for one user after the enter-room
// request: the packages to send and the lobby's packages to wait for.
class RoomScript
{
public:
    RoomScript& Send(const CPackage& package, uint32_t cutBytes = 0);
    // The packages in one send, as one receive may take them.
    RoomScript& SendTogether(const std::vector<const CPackage*>& packages);
    RoomScript& Wait(int type);
    RoomScript& Sleep(int milliseconds);
    RoomScript& Close();
    // From here on the server echoes game packages without recording them.
    RoomScript& Quiet();
    // From here on the connection has no deadline: a benchmark's lives as
    // long as it runs, whatever the machine's load.
    RoomScript& Stay();
    // From here on the connection ends once the lobby has sent nothing for
    // the seconds: the portal's bound, cut so that a test need not wait it.
    RoomScript& Bound(int seconds);
    // A busy room for the seconds (tests/portal/room_traffic.py), as fast as
    // the lobby takes it, the users first .. first + count - 1 present when
    // it starts.
    RoomScript& Traffic(int seconds, int first, int count);
    // Writes the script for the user id into the peers' folder.
    void WriteFor(int userId) const;

private:
    std::vector<std::string> m_lines;
};

// One user record of the user lists, as a room server writes it.
struct stWireUser
{
    int32_t id;
    std::string nickname;
    uint32_t coins = 1000;
    int16_t figure = 0;
    int32_t level = 0;
    int32_t score = 0;
    int32_t state = 1;
    int32_t wins = 3;  // with 2 losses and 1 draw
};
void WriteWireUser(CPackage& package, const stWireUser& user);
std::unique_ptr<CPackage> UserListPackage(int type, int32_t count, const std::vector<stWireUser>& users);
std::unique_ptr<CPackage> ChatPackage(int type, int32_t sender, const std::string& text, int height, uint8_t red,
                                      uint8_t green, uint8_t blue, int32_t chatId = 0);
std::unique_ptr<CPackage> TextPackage(int type, const std::string& text);

// The types of the packages the server got from the user, in order.
std::vector<int> ReceivedTypes(int userId);
// The lengths of the packages of the type the server got from the user.
std::vector<int> ReceivedLengths(int userId, int type);
// Once a top-level window titled so exists (a modal dialog's loop runs the
// check), clicks its button; `shown` becomes true then.
void ClickWhenShown(const std::string& title, int buttonId, bool* shown);
// The request lines the test portal's web base recorded that name the path.
std::vector<std::string> WebBaseRequests(const std::string& path);
// The packages of the type the server got from the user, whole, in order.
std::vector<std::vector<uint8_t>> ReceivedPackages(int userId, int type);

// The lobby's login as the user: account "user<id>", nickname "我", 1000
// coins; rooms then play the user's script.
void LogInAsTestUser(int userId);
// A room of the test portal's room server.
void SetPortalRoom(stRoomInfo& room, int roomId, const std::string& name, int kind);

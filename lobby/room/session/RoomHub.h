// What a room window asks of the lobby's main window, the hub of the rooms:
// besides routing its connections (IRoomConnectionOwner), selecting its
// tab, opening and closing rooms, the hall's notices and upgrade question,
// and the hall's pages. The main window implements it; tests use a stand-in.
//
// A room never closes itself inside one of its handlers: it posts a close
// request to the hub window, which closes the room and then tells the user
// (RunRoomCloseRequest). When the hub closes a room whose handler is still
// on the stack (a message box opened inside it runs the hub's messages),
// the room is only marked closed and deletes itself once that handler has
// returned (ReleaseRoomWindow).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>

#include "net/wire/RoomServices.h"
#include "hall/web/DlgWebBrowser.h"

class CDlgHotKey;
class CDlgRoom;
class CGameRegistry;
class CSetting;
class IDownloadTableView;
class IGameSettingRoom;
struct stHttpAddress;
struct stRoomInfo;

// Addresses of a room's chat: the forum that the games rule names
// (SceneConfig.xml's FORUM) and the chat input bar's service and search
// pages (settings of the installation); empty when there is none.
struct stRoomChatPages
{
    std::string forum;
    std::string service;
    std::string search;
};

// Posted to the hub window: lParam is a stRoomCloseRequest made with new,
// which RunRoomCloseRequest deletes.
constexpr UINT WM_ROOM_CLOSE_REQUEST = WM_USER + 1031;

class IRoomHub : public IRoomConnectionOwner
{
public:
    // The room's window object, or null.
    virtual CDlgRoom* FindRoom(int roomId) = 0;
    // Selects the room's tab; FALSE when no tab has the room.
    virtual BOOL SelectRoomTab(int roomId) = 0;
    // Restores the lobby and brings it to the front.
    virtual void BringToFront() = 0;
    virtual BOOL OpenRoom(stRoomInfo* room, CGameRegistry* game) = 0;
    virtual void PromptHallUpgrade(int flag) = 0;
    // One of the lobby's notice pop-ups.
    virtual void ShowNotice(const std::string& text, int importance) = 0;
    // A type-500 package of another class than the hall notice's.
    virtual int OnMatchServerPackage(CPackage& package) = 0;
    virtual void RefreshUserInfoPanel() = 0;
    // The school edition asks nothing when a room connection is lost.
    virtual BOOL IsSchoolEdition() const = 0;
    // The hall's browser page for a room's web view; null when none.
    virtual std::unique_ptr<CDlgWebBrowser> MakeWebPage() = 0;
    // The lobby's user faces by figure number: 16 x 16 or 32 x 32.
    virtual HIMAGELIST GetUserFaces(BOOL small) const = 0;
    // The user's settings (the microphone mode); null before a login.
    virtual const CSetting* GetSetting() const = 0;

    // Room chat and the room's pages.
    virtual stRoomChatPages GetChatPages() const { return {}; }
    // The user's settings to change and save (the chat font); null before
    // a login.
    virtual CSetting* GetPersonalSetting() { return nullptr; }
    // True for an address, as the one address reader read it, on one of
    // the portal's hosts; the caller's request goes to the host judged.
    virtual bool IsPortalPage(const stHttpAddress&) const { return false; }
    // True for such an address on a host that the program folder's own
    // files name: a page that may be sent the user's password. A host that
    // only a downloaded file names (the game tree, the remote
    // configuration) is none, since whoever alters the download in transit
    // chooses it.
    virtual bool IsInstalledPortalPage(const stHttpAddress&) const { return false; }
    // The window of the lobby's hot keys (the boss key), or null.
    virtual CDlgHotKey* GetHotKeys() { return nullptr; }
    // A chat room's game settings, modal over the owner: TRUE after OK,
    // when the game record holds the new program and push-to-talk key. The
    // voice values the dialog stores on a slider's release go on to the
    // room's chat-room panels through the last argument.
    virtual BOOL OpenGameSettings(HWND, stRoomInfo*, CGameRegistry*, IGameSettingRoom*) { return FALSE; }
    // The hall page of a link key of the region file ("Vip", "Store"), with
    // a post body or none.
    virtual void OpenHallPage(const std::string&, const std::string&) {}

    // The installer download of a table room's game that is not installed;
    // the room's table view sits down at the table and seat once it is.
    virtual void DownloadRoomGame(stRoomInfo*, IDownloadTableView*, int, int) {}
};

// What the user is told once the hub has closed the room.
enum enRoomCloseNotice
{
    CLOSE_SILENTLY,
    CLOSE_WITH_MESSAGE,     // an OK box with the main window's title
    CLOSE_AND_OFFER_REENTRY,  // "提示" Yes/No: Yes opens the room again
    CLOSE_AND_ASK_UPGRADE,  // the hall upgrade question
};

struct stRoomCloseRequest
{
    int nRoomId = 0;
    BOOL bForce = FALSE;
    enRoomCloseNotice nNotice = CLOSE_SILENTLY;
    std::string strMessage;
    // For the re-entry: a copy of the room's record (the room, and with it
    // the record it kept, is gone when the request runs); the game's
    // registry record is the game tree's.
    std::shared_ptr<stRoomInfo> pRoomInfo;
    CGameRegistry* pGame = nullptr;
};

// Posts the request to the hub window; without a window runs nothing and
// returns FALSE.
BOOL PostRoomCloseRequest(HWND hub, const stRoomCloseRequest& request);
// The hub's handler of WM_ROOM_CLOSE_REQUEST: closes the room, then tells
// the user. Takes the request's ownership.
void RunRoomCloseRequest(IRoomHub& hub, LPARAM request);

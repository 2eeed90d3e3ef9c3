// Shared by the panel tests: a room double that keeps its users and
// records what the panels ask of it, and a fixture with COM, the common
// controls, the rich edit and the skinned scroll bars.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ListsTestSupport.h"
#include "room/panels/DlgUserTip.h"
#include "room/panels/RoomPanelOwner.h"
#include "WindowLifetimeGuard.h"

// Four faces: red, green, blue and orange discs on white.
inline HIMAGELIST MakeTestFaces(int size)
{
    // The list starts with room for the four faces and keeps a mask, because the discs are added
    // below with white as the transparent colour.
    HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, 4, 0);
    const COLORREF colours[] = {RGB(220, 40, 40), RGB(40, 170, 60), RGB(40, 80, 220), RGB(240, 150, 20)};
    HDC screen = ::GetDC(nullptr);
    for (COLORREF colour : colours) {
        HDC dc = ::CreateCompatibleDC(screen);
        // Made from the screen's DC, not from the new memory DC: a fresh memory DC holds a
        // monochrome bitmap, and a bitmap compatible with it would lose the four colours.
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, size, size);
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        const RECT all = {0, 0, size, size};
        ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        HBRUSH brush = ::CreateSolidBrush(colour);
        HGDIOBJ oldBrush = ::SelectObject(dc, brush);
        ::SelectObject(dc, ::GetStockObject(NULL_PEN));
        ::Ellipse(dc, 1, 1, size - 1, size - 1);
        ::SelectObject(dc, oldBrush);
        ::DeleteObject(brush);
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        // The bitmap is out of its DC by now, which the image list requires. White becomes
        // transparent, so just the disc is drawn later; the list keeps its own copy and the bitmap
        // can go.
        ImageList_AddMasked(list, bitmap, RGB(255, 255, 255));
        ::DeleteObject(bitmap);
    }
    ::ReleaseDC(nullptr, screen);
    // The caller owns the list and must destroy it, as FakeRoom does in its destructor.
    return list;
}

// Answers the panels from plain fields that a test sets, and writes the requests it wants to check
// into calls as text. The map of unique_ptr makes the room uncopyable, so its two image lists are
// destroyed once.
class FakeRoom : public IRoomPanelOwner
{
public:
    FakeRoom()
    {
        smallFaces = MakeTestFaces(16);
        faces = MakeTestFaces(32);
    }
    ~FakeRoom() override
    {
        ImageList_Destroy(smallFaces);
        ImageList_Destroy(faces);
    }

    // The returned reference lets a test change the stored record later. It stays valid while
    // other users are added, since the map holds pointers; adding the same id again destroys the
    // earlier record and leaves its reference dangling.
    stRoomUser& AddUser(uint32_t id, const std::string& nickname, int32_t level = 0)
    {
        auto user = std::make_unique<stRoomUser>();
        user->dwUserId = id;
        user->SetNickName(nickname);
        user->nMemberLevel = level;
        user->nState = USER_IDLE;
        // Keeps the figure within the four test faces: id 7 gives 3, id 8 gives 0.
        user->nFigure = static_cast<int16_t>(id % 4);
        stRoomUser& kept = *user;
        users[id] = std::move(user);
        return kept;
    }

    HWND GetRoomWindow() const override { return nullptr; }
    const stRoomUser* FindUser(uint32_t userId) const override
    {
        const auto found = users.find(userId);
        return found == users.end() ? nullptr : found->second.get();
    }
    // The users come in ascending order of id, the order of the map, not in the order they were
    // added.
    std::vector<const stRoomUser*> GetUsers() const override
    {
        std::vector<const stRoomUser*> all;
        for (const auto& [id, user] : users)
            all.push_back(user.get());
        return all;
    }
    enRoomKind GetRoomKind() const override { return kind; }
    bool IsPracticeRoom() const override { return practice; }
    bool HidesIdentities() const override { return hideIds; }
    int32_t GetWealthBase() const override { return wealthBase; }
    int16_t GetColumnFlags() const override { return columnFlags; }
    std::string GetLevelTitle(int32_t score) const override { return score >= 100 ? "高手" : "新手"; }
    std::string GetWealthTitle(int32_t coins) const override { return coins >= 1000 ? "富翁" : "平民"; }
    void OnMemberRightClick(int groupId, uint32_t userId) override
    {
        // Group 3 and user 7 give "menu 3 7".
        calls.push_back("menu " + std::to_string(groupId) + " " + std::to_string(userId));
    }
    CDlgUserTip* GetUserTip() override { return tip; }
    void SendMicState(int groupId, int on) override
    {
        calls.push_back("mic " + std::to_string(groupId) + " " + std::to_string(on));
    }
    int GetAudioKey() const override { return audioKey; }
    int GetVolumeSensitivity() const override { return 50; }
    int GetMicActiveType() const override { return micActiveType; }
    HIMAGELIST GetSmallFaceImages() const override { return smallFaces; }
    HIMAGELIST GetFaceImages() const override { return faces; }

    std::map<uint32_t, std::unique_ptr<stRoomUser>> users;
    enRoomKind kind = ROOM_CHAT;
    bool practice = false;
    bool hideIds = false;
    int32_t wealthBase = 0;
    int16_t columnFlags = 0;
    int audioKey = 0x7A;  // F11
    int micActiveType = 0;
    CDlgUserTip* tip = nullptr;
    std::vector<std::string> calls;

private:
    HIMAGELIST smallFaces = nullptr;
    HIMAGELIST faces = nullptr;
};

class PanelTest : public ListsTest
{
protected:
    // Fails the test when a window object goes under its own handler.
    WindowLifetimeGuard lifetimeGuard;

    // This hides the base fixture's static function of the same name, so the base has to be called
    // here. Loading riched20.dll registers the rich edit window class that the panels' edits need
    // before they are created.
    static void SetUpTestSuite()
    {
        ListsTest::SetUpTestSuite();
        ::LoadLibraryA("riched20.dll");
    }
};

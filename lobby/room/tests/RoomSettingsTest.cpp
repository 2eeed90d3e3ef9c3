// The room's settings against the test portal's room server: a chat room
// whose program is missing opens its game settings, a web room nothing.
// (A table room's table settings: RoomTablesTest.cpp.)
#include "RoomWindowFixture.h"

#include "room/core/RoomPackageType.h"
#include "store/GameRegistry.h"
#include "store/Setting.h"

namespace {

class RoomSettings : public RoomWindow
{
protected:
    void SetUp() override
    {
        RoomWindow::SetUp();
        hub->pPersonalSetting = &setting;
        hub->pSceneSkin = &scene;
    }

    CDlgRoom* EnterKind(int me, int kind, const char* game)
    {
        m_game = std::make_unique<CGameRegistry>(game, 0);
        m_game->SetLatestVersion(1);
        hub->pGame = m_game.get();
        SetRoomText(info.szGameKey, game);
        RoomScript script;
        script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 1, {{me, "我", 1000}}));
        CDlgRoom* room = Enter(me, script, kind);
        if (room && !PumpUntil([&] { return room->GetUserCount() == 1; }))
            return nullptr;
        return room;
    }

    CSetting setting;
    std::unique_ptr<CGameRegistry> m_game;
};

TEST_F(RoomSettings, MissingProgramOpensAChatRoomsGameSettingsOnly)
{
    const struct {
        int me;
        int kind;
        bool asked;
    } cases[] = {{4702, ROOM_CHAT, true}, {4703, ROOM_WEB, false}};
    for (const auto& c : cases) {
        hub->events.clear();
        CDlgRoom* room = EnterKind(c.me, c.kind, "nosuchgame");
        ASSERT_TRUE(room);
        EXPECT_FALSE(room->StartOrActivateGame());
        EXPECT_EQ(c.asked, Saw("OpenGameSettings 测试房间")) << c.kind;
        EXPECT_FALSE(room->IsGameStarted());
        hub->CloseRoom(room->GetRoomId(), TRUE);
    }
}

}  // namespace

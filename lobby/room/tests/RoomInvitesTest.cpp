// Invitations in a room window against the test portal's room server: the
// questions of table and chat-room invitations with their countdown, the
// answers they send, the refusals without a question, one question per
// inviter, the inviter's messages, a room closed under an open question,
// and two lobby connections inviting each other through the server.
#include "ChatRoomTestSupport.h"

#include "net/wire/CurrentUser.h"
#include "room/session/RoomSession.h"
#include "store/Setting.h"
#include "ui/dialogs/DlgHotKey.h"
#include "ui/dialogs/DlgMsgBox.h"

using namespace chat_room_test;

namespace {

// Each test writes the server's side as a RoomScript, enters the room with it, pumps window
// messages until a marker line shows in the chat, and then compares the boxes shown with the
// answers the server received.
class RoomInvites : public RoomWindow
{
protected:
    void SetUp() override
    {
        // The recorder goes in after the base set-up, so nothing installed there can replace it.
        RoomWindow::SetUp();
        SetUserMessages(&recorder);
    }
    void TearDown() override
    {
        // The flag is a global and outlives the test; left TRUE it would make the next test's
        // invitations go unasked.
        g_bBossHidden = FALSE;
        // A test may have pointed this at a CSetting on its own stack, which is gone once the test
        // body has returned.
        hub->pSetting = nullptr;
        RoomWindow::TearDown();
    }

    // Captions in the order the boxes were shown, so a comparison checks the sequence as well as
    // the texts.
    std::vector<std::string> Captions() const
    {
        std::vector<std::string> captions;
        for (const stShownBox& box : messages.boxes)
            captions.push_back(box.strCaption);
        return captions;
    }
    // The question the inviter's record gives in this room.
    std::string Question(CDlgRoom* room, uint32_t inviter, const std::string& rest)
    {
        // The result is used without a check, so the inviter must be in this room's user list when
        // the expected text is built.
        const stRoomUser* user = room->FindUser(inviter);
        // Name, score and title come from the room's record, but 3 wins, 2 losses and break rate 0
        // are fixed text: the helper fits just those users whose record carries these counts.
        return user->strNickName + "[" + std::to_string(inviter) + "](积分:" + std::to_string(user->nScore) +
               "，等级:" + room->GetLevels().GetTitle(user->nScore) + "，胜局:3，负局2，断线率0)\n" + rest;
    }

    // Wraps messages and notes the countdown of each box, so seconds[i] belongs to
    // messages.boxes[i]; 0 stands for a box without a countdown.
    CountdownRecorder recorder{messages};
};

}  // namespace

// One inviter asks three times and gets a different outcome each time: the timeout is answered
// with 1, No with 0, and Yes sends no reply package.
TEST_F(RoomInvites, ATableInvitationAsksFifteenSecondsAndTheCountdownOrNoAnswers)
{
    const int me = 7401;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 2, {{me, "我", 1000}, {7402, "小明", 800, 0, 0, 150}}));
    script.Send(*TableInvite(9999, 0, ""));  // not in the room
    script.Send(*TableInvite(7402, 0, ""));
    // Holds back the next invitation until this question is answered. An invitation from the same
    // inviter arriving under an open question would not be asked, and the count of three would
    // fail.
    script.Wait(RPK_TABLE_INVITE_REPLY);
    script.Send(*TableInvite(7402, 2, "pw"));
    script.Wait(RPK_TABLE_INVITE_REPLY);
    script.Send(*TableInvite(7402, 1, ""));
    // The marker comes last: once it shows in the chat, the packages before it have been taken
    // from the connection.
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "第一步"));
    const std::vector<INT_PTR> answers = {kMsgBoxTimedOut, IDNO, IDYES};
    // The box is already recorded when its answer is fetched, so the first call sees size 1 and
    // takes answers[0]. A fourth box would make at() throw.
    messages.answer = [&](const stShownBox&) { return answers.at(messages.boxes.size() - 1); };
    CDlgRoom* room = Enter(me, script);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "第一步"); }));
    // Leaves time for a surplus question or reply to turn up before the counts are checked.
    PumpFor(200);

    ASSERT_EQ(3u, messages.boxes.size());
    // Tables count from 0 in the package and from 1 in the question: table 0 reads as 第1桌, table 2
    // below as 第3桌.
    EXPECT_EQ(Question(room, 7402, "邀请您到第1桌进行游戏。是否接受邀请? "), messages.boxes[0].strText);
    EXPECT_EQ(Question(room, 7402, "邀请您到第3桌进行游戏。是否接受邀请? "), messages.boxes[1].strText);
    EXPECT_EQ((std::vector<std::string>{"邀请", "邀请", "邀请"}), Captions());
    EXPECT_EQ(MB_YESNO, messages.boxes[0].nType);
    EXPECT_EQ((std::vector<int>{15, 15, 15}), recorder.seconds);
    EXPECT_EQ((std::vector<std::string>{"7402 1", "7402 0"}), Answers(me, RPK_TABLE_INVITE_REPLY))
        << "the countdown, then No; Yes answers nothing";
    EXPECT_TRUE(Saw("SelectRoomTab " + std::to_string(room->GetRoomId())));
    EXPECT_TRUE(Saw("BringToFront"));
}

TEST_F(RoomInvites, InvitationsOffOrTheBossKeyRefuseWithoutAQuestion)
{
    const int me = 7411;
    CSetting setting;
    setting.caninvite = 0;
    // The hub keeps the address, so changing caninvite in the local object later takes effect
    // without setting the pointer again.
    hub->pSetting = &setting;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 2, {{me, "我", 1000}, {7412, "小明", 800}}));
    script.Send(*TableInvite(7412, 0, ""));
    script.Send(*GroupInvite(7412, 17, "闲聊", "", 0));  // chat rooms are asked all the same
    script.Wait(RPK_GROUP_INVITE_REPLY);
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "第一步"));
    // The script stops here until the client sends a keep-alive, which gives the test a point
    // between the two rounds to change the settings.
    script.Wait(RPK_KEEP_ALIVE);
    script.Send(*TableInvite(7412, 0, ""));
    script.Send(*GroupInvite(7412, 17, "闲聊", "", 0));
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "第二步"));
    CDlgRoom* room = Enter(me, script);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "第一步"); }));
    ASSERT_EQ(1u, messages.boxes.size());
    EXPECT_EQ("聊天房间邀请", messages.boxes[0].strCaption);

    // The boss key hides the lobby: both kinds go unasked.
    setting.caninvite = 1;
    g_bBossHidden = TRUE;
    // Drops the events of the first round, so the BringToFront check at the end sees the hidden
    // round alone.
    hub->events.clear();
    // Releases the second half of the script; the boss flag must be set before this call.
    room->GetSession()->SendKeepAlive();
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "第二步"); }));
    PumpFor(100);
    // Still the one box from the first round: neither invitation of the second round opened a
    // question.
    EXPECT_EQ(1u, messages.boxes.size());
    EXPECT_EQ((std::vector<std::string>{"7412 0", "7412 0"}), Answers(me, RPK_TABLE_INVITE_REPLY));
    // The first 0 comes from the question that was shown, the second from the refusal while
    // hidden.
    EXPECT_EQ((std::vector<std::string>{"7412 0", "7412 0"}), Answers(me, RPK_GROUP_INVITE_REPLY));
    EXPECT_FALSE(Saw("BringToFront")) << "a hidden lobby stays hidden";
}

TEST_F(RoomInvites, OneQuestionPerInviterWhileAnotherInviterAsksOnTop)
{
    const int me = 7421;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 3, {{me, "我", 1000}, {7422, "小明", 800}, {7423, "小红", 600}}));
    script.Send(*TableInvite(7422, 0, ""));
    script.Send(*TableInvite(7422, 0, ""));
    script.Send(*TableInvite(7423, 3, ""));
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "第一步"));
    // Two waits for two open questions, 7422's and 7423's. Just after both replies does 7422 ask
    // again.
    script.Wait(RPK_TABLE_INVITE_REPLY);
    script.Wait(RPK_TABLE_INVITE_REPLY);
    script.Send(*TableInvite(7422, 0, ""));  // asked again once answered
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "第二步"));
    // Declared ahead of the handler, which captures it by reference and so sees the value Enter
    // assigns later.
    CDlgRoom* room = nullptr;
    messages.answer = [&](const stShownBox&) -> INT_PTR {
        // The first question's loop runs the packages behind it.
        if (messages.boxes.size() == 1) {
            // Pumping inside the first answer lets 7422's repeat and 7423's invitation arrive
            // while the first question is still open. The second box returns at once, from within
            // this loop.
            EXPECT_TRUE(PumpUntil([&] { return ChatShows(room, "第一步"); }));
        }
        return IDNO;
    };
    room = Enter(me, script);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "第二步"); }));
    PumpFor(200);
    // Four invitations give three questions: 7422's repeat came while its first was open and was
    // dropped.
    ASSERT_EQ(3u, messages.boxes.size());
    EXPECT_NE(std::string::npos, messages.boxes[0].strText.find("小明[7422]"));
    EXPECT_NE(std::string::npos, messages.boxes[1].strText.find("小红[7423]"));
    EXPECT_NE(std::string::npos, messages.boxes[2].strText.find("小明[7422]"));
    // The nested question finishes first, so 7423's reply leaves before the one to 7422, though
    // 7422 asked earlier.
    EXPECT_EQ((std::vector<std::string>{"7423 0", "7422 0", "7422 0"}), Answers(me, RPK_TABLE_INVITE_REPLY));
}

// Here the own user is the inviter: 1 in a reply reads as no answer in time, 0 as a refusal, for
// tables and chat rooms alike. The reply from 9999 shows no box, which leaves four.
TEST_F(RoomInvites, TheServersAnswersTellTheInviter)
{
    const int me = 7431;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 2, {{me, "我", 1000}, {7432, "小明", 800}}));
    script.Send(*InviteReply(RPK_TABLE_INVITE_REPLY, 7432, 1));
    script.Send(*InviteReply(RPK_TABLE_INVITE_REPLY, 7432, 0));
    script.Send(*InviteReply(RPK_GROUP_INVITE_REPLY, 7432, 1));
    script.Send(*InviteReply(RPK_GROUP_INVITE_REPLY, 7432, 0));
    script.Send(*InviteReply(RPK_TABLE_INVITE_REPLY, 9999, 0));  // not in the room
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "第一步"));
    CDlgRoom* room = Enter(me, script);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "第一步"); }));
    EXPECT_EQ((std::vector<std::string>{"小明[7432]没有回复您的邀请!", "小明[7432]拒绝了您的邀请!",
                                        "小明[7432]没有回复您的聊天房间邀请!", "小明[7432]拒绝了您的聊天房间邀请!"}),
              messages.Texts());
    EXPECT_EQ((std::vector<std::string>{"邀请超时", "拒绝邀请", "邀请超时", "拒绝邀请"}), Captions());
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), recorder.seconds);
}

TEST_F(RoomInvites, AChatRoomInvitationJoinsUnlessASecondVoiceChatRoom)
{
    const int me = 7441;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 2, {{me, "我", 1000}, {7442, "小明", 800}}));
    // Puts the own user into chat room 91 with the voice mark 1 before the invitations come;
    // without it, room 92 would not be refused.
    script.Send(*Entered(91, "语音", 1, 7442, {7442, me}, {}));
    script.Send(*GroupInvite(7442, 92, "语音二", "", 1));
    script.Send(*GroupInvite(7442, 93, "闲聊", "pw", 0));
    script.Send(*GroupInvite(7442, 92, "语音二", "", 1));  // asked again
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "第一步"));
    // The low four bits of a message box type hold the button set, so the mask keeps icon flags
    // from hiding an MB_YESNO.
    messages.answer = [](const stShownBox& box) { return (box.nType & 0xF) == MB_YESNO ? IDYES : IDOK; };
    CDlgRoom* room = Enter(me, script);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "第一步"); }));
    PumpFor(200);
    const std::string voiceRefusal = "你已经在一个语音聊天房间中,无法加入另一个语音聊天房间";
    // Three questions and two refusals: 92 asked, refused, 93 asked, 92 asked again, refused. The
    // refusals are therefore boxes 1 and 4.
    ASSERT_EQ(5u, messages.boxes.size());
    EXPECT_EQ(Question(room, 7442, "邀请您加入聊天房间: 语音二。是否接受邀请? "), messages.boxes[0].strText);
    EXPECT_EQ("聊天房间邀请", messages.boxes[0].strCaption);
    EXPECT_EQ(voiceRefusal, messages.boxes[1].strText);
    EXPECT_EQ(30, recorder.seconds[1]);
    EXPECT_EQ(voiceRefusal, messages.boxes[4].strText);
    // Yes to room 93 leads to a join request carrying the invitation's password; the two for voice
    // room 92 stop at the refusal.
    EXPECT_EQ(std::vector<std::string>{"93 'pw'"}, JoinRequests(me));
    EXPECT_TRUE(ReceivedPackages(me, RPK_GROUP_INVITE_REPLY).empty());
}

TEST_F(RoomInvites, ARoomClosedUnderAnOpenQuestionSendsNothing)
{
    const int me = 7451;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 2, {{me, "我", 1000}, {7452, "小明", 800}}));
    script.Send(*TableInvite(7452, 0, ""));
    HWND roomWindow = nullptr;
    int roomId = 0;
    messages.answer = [&](const stShownBox&) -> INT_PTR {
        // Closes the room from inside the question that its own package handler opened. The window
        // has to survive until that handler has unwound.
        hub->CloseRoom(roomId, TRUE);
        EXPECT_TRUE(::IsWindow(roomWindow)) << "not deleted under its own handler";
        return IDNO;
    };
    CDlgRoom* room = Enter(me, script);
    ASSERT_TRUE(room);
    // The handle is copied because the room object will be deleted; IsWindow can still be asked
    // about the handle, while the pointer must not be used.
    roomWindow = *room;
    roomId = room->GetRoomId();
    ASSERT_TRUE(PumpUntil([&] { return !messages.boxes.empty(); }));
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(roomWindow); })) << "deleted once the handler returned";
    // Gives a late reply time to reach the server, since the check below expects that none was
    // sent.
    PumpFor(200);
    EXPECT_TRUE(ReceivedPackages(me, RPK_TABLE_INVITE_REPLY).empty());
}

TEST_F(RoomInvites, TwoLobbiesInviteEachOtherThroughTheServer)
{
    const int first = 7461, second = 7462;
    RoomScript inviter;
    inviter.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 2, {{first, "甲", 1000}, {second, "乙", 800}}));
    inviter.Send(*Entered(95, "甲群", 0, first, {first}, {}));
    inviter.Send(*TextPackage(RPK_NOTICE_CHAT, "第一步"));
    CDlgRoom* roomA = Enter(first, inviter);
    ASSERT_TRUE(roomA);
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(roomA, "第一步"); }));
    RoomScript invitee;
    invitee.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 2, {{second, "乙", 800}, {first, "甲", 1000}}));
    invitee.Send(*TextPackage(RPK_NOTICE_CHAT, "第一步"));
    CDlgRoom* roomB = Enter(second, invitee);
    ASSERT_TRUE(roomB);
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(roomB, "第一步"); }));

    // The first user sits at table 2 and invites the second there, then
    // into a chat room; the second refuses, then lets the question run out.
    messages.answer = [&](const stShownBox& box) -> INT_PTR {
        if ((box.nType & 0xF) != MB_YESNO)
            return IDOK;
        return box.strCaption == "邀请" ? IDNO : kMsgBoxTimedOut;
    };
    // Both lobbies run in one process and share this object, so it has to name the inviter before
    // roomA sends anything.
    g_CurrentUser.nUserId = first;
    // InviteToTable is given no table: it takes the one in the own user's record, here 2, which
    // the invitee reads as 第3桌.
    roomA->FindUserRecord(first)->nTable = 2;
    EXPECT_TRUE(roomA->InviteToTable(second));
    // Two boxes for one invitation: the question in the second lobby, then the notice of its
    // refusal in the first. The next invitation waits until both are through.
    ASSERT_TRUE(PumpUntil([&] { return messages.boxes.size() == 2; }));
    // The second argument is a tab index, not a chat-room id: chat room 95 sits at index 1, and
    // index 2 does not exist.
    EXPECT_TRUE(roomA->InviteToChatRoom(second, 1));
    ASSERT_TRUE(PumpUntil([&] { return messages.boxes.size() == 4; }));
    EXPECT_FALSE(roomA->InviteToChatRoom(second, 2)) << "no such tab";

    EXPECT_EQ(Question(roomB, first, "邀请您到第3桌进行游戏。是否接受邀请? "), messages.boxes[0].strText);
    EXPECT_EQ("乙[7462]拒绝了您的邀请!", messages.boxes[1].strText);
    EXPECT_EQ(Question(roomB, first, "邀请您加入聊天房间: 甲群。是否接受邀请? "), messages.boxes[2].strText);
    EXPECT_EQ("乙[7462]没有回复您的聊天房间邀请!", messages.boxes[3].strText);
    EXPECT_EQ((std::vector<std::string>{"邀请", "拒绝邀请", "聊天房间邀请", "邀请超时"}), Captions());
    // Read back in wire order: the invited user first, then the table.
    CGot invitation(ReceivedPackages(first, RPK_TABLE_INVITE).at(0));
    EXPECT_EQ(second, invitation.Int());
    EXPECT_EQ(2, invitation.Int()) << "the own table";
}

TEST_F(RoomInvites, PictureOfAnInvitationQuestion)
{
    const int me = 7471;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 2, {{me, "我", 1000}, {7472, "斗地主高手", 800, 0, 0, 1250}}));
    script.Send(*TableInvite(7472, 4, ""));
    // The question as the lobby shows it: the skinned message box.
    CSkinConfig dialogSkin, sceneSkin{TRUE};
    // Both skins live in the test body, so they outlast the dialog that is given their addresses.
    ASSERT_TRUE(dialogSkin.LoadSkinXml(GetAppFolder() + "skin\\dlgbk.xml"));
    ASSERT_TRUE(sceneSkin.LoadSkinXml(GetAppFolder() + "skin\\dlgbk.xml"));
    messages.answer = [&](const stShownBox& box) -> INT_PTR {
        CDlgMsgBox question("", box.strText, box.strCaption.c_str(), *hub, box.nType, 15);
        question.m_pControlSkin = &sceneSkin;
        question.m_pFrameSkin = &dialogSkin;
        // Scheduled before DoModal because that call blocks; the dialog's own message loop runs
        // the task, which saves the picture and clicks No to end it.
        RunLater(400, [&] {
            WindowPicture(question).Save("invitation_question.bmp");
            ::SendMessageA(question.GetDlgItem(IDNO), BM_CLICK, 0, 0);
        });
        return question.DoModal();
    };
    hub->ShowWindow(SW_SHOW);
    CDlgRoom* room = Enter(me, script);
    ASSERT_TRUE(room);
    // The reply shows that the real dialog's result went back through the room's handler, as a
    // plain No.
    ASSERT_TRUE(PumpUntil([&] { return !ReceivedPackages(me, RPK_TABLE_INVITE_REPLY).empty(); }));
    EXPECT_EQ(std::vector<std::string>{"7472 0"}, Answers(me, RPK_TABLE_INVITE_REPLY));
}

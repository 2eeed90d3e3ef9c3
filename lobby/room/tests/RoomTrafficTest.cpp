// A busy room against the test portal's room server: users entering and
// leaving, chat lines and seat changes in a room of a few hundred users, as
// fast as the lobby takes them. Run as a test of its own (RoomTrafficTest),
// it takes a minute.
#include "RoomWindowFixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "room/core/RoomPackageType.h"

namespace {

// A number field of a record line, or -1.
double RecordNumber(const std::string& line, const std::string& field)
{
    const std::string key = "\"" + field + "\": ";
    const size_t at = line.find(key);
    return at == std::string::npos ? -1 : std::atof(line.c_str() + at + key.size());
}

}  // namespace

// The keep-alive leaves on time while the room's packages never let the
// queue run dry, so that the timer's message never comes: every gap, from
// the traffic's start to its end, stays within the period and the handling
// of one package. The period is cut to a few seconds so that a minute
// shows many of them.
TEST_F(RoomWindow, KeepAliveLeavesOnTimeWhileTheRoomIsBusy)
{
    constexpr int kSeconds = 60;
    constexpr UINT kPeriodMs = 3000;
    constexpr int kLateMs = 1000;
    constexpr int kFirstUser = 100000, kUsers = 300;
    const int me = 4291;
    std::vector<stWireUser> users{{me, "我", 1000}};
    for (int id = kFirstUser; id < kFirstUser + kUsers; ++id)
        users.push_back({id, "玩家" + std::to_string(id)});
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, static_cast<int32_t>(users.size()), users));
    script.Stay().Traffic(kSeconds, kFirstUser, kUsers);
    hub->nKeepAliveMs = kPeriodMs;
    CDlgRoom* room = Enter(me, script);
    ASSERT_TRUE(room);

    const std::string record = "room-" + std::to_string(me) + ".txt";
    auto isEnd = [](const std::string& line) { return line.find("\"traffic\": \"end\"") != std::string::npos; };
    auto ended = [&] {
        const std::vector<std::string> lines = PeerRecord(record);
        return std::any_of(lines.begin(), lines.end(), isEnd);
    };
    ASSERT_TRUE(PumpUntil(ended, (kSeconds + 60) * 1000));
    EXPECT_EQ(room, hub->FindRoom(room->GetRoomId())) << "the room stayed open";

    // From the traffic's start to its end: the keep-alives after it have no time.
    std::vector<double> sent{0};
    double rounds = 0;
    for (const std::string& line : PeerRecord(record)) {
        if (line.find("\"type\": 40,") != std::string::npos || isEnd(line))
            sent.push_back(RecordNumber(line, "at"));
        if (isEnd(line)) {
            rounds = RecordNumber(line, "rounds");
            break;
        }
    }
    // The lobby answered the rounds' echoes, at least a busy room's second
    // of traffic a second: traffic that stalled would let the timer through.
    EXPECT_GE(rounds, kSeconds);
    std::string gaps;
    double longest = 0;
    for (size_t i = 1; i < sent.size(); ++i) {
        longest = std::max(longest, sent[i] - sent[i - 1]);
        gaps += " " + std::to_string(static_cast<int>((sent[i] - sent[i - 1]) * 1000));
    }
    std::printf("rounds of traffic: %d, keep-alive gaps (ms):%s\n", static_cast<int>(rounds), gaps.c_str());
    EXPECT_LE(longest * 1000, kPeriodMs + kLateMs) << "keep-alive gaps (ms):" << gaps;
}

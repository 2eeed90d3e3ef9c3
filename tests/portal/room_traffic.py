"""A busy room's traffic, sent by the room server's `traffic` step.

The events come in rounds of one second of a busy room: 15 users enter
(type 6, one record), 15 leave (type 3, the longest present first), 5 chat
lines (type 27, some with the face code "/wx") from present users and 4 seat
changes (13 sits a user down, 47 stands one up), mixed evenly. The room
starts with the users FIRST .. FIRST + COUNT - 1 present, the ones the
test's enter-room reply listed, so it keeps about COUNT users.

The rounds go as fast as the lobby takes them, so that its queue of
package notifications never runs dry, as a popular room keeps a slower
machine busy: each round ends with the echo of the lobby's net-speed probe
(type 130 with the user's own id and 0), which the lobby answers once it
has handled the round, and no more than AHEAD rounds are ever unanswered.
That keeps the lobby's queue full but short, so it ends soon after the
traffic does.

While the traffic runs, a second thread takes the lobby's packages and hands
each to the server's answer with the seconds since the traffic began, so
that the record says when every keep-alive arrived however busy the sender.
"""

import collections
import select
import threading
import time

from lumo_wire import Reader, Writer, receive_package

RATES = (("enter", 15), ("leave", 15), ("chat", 5), ("seat", 4))
AHEAD = 3
NET_SPEED = 130
LINES = ("大家好，今天手气不错/wx", "有人一起打一局吗？", "这把牌太烂了/wx", "再来再来", "谢谢各位，先走了/wx")


def user_record(writer, user_id):
    """One user of the user lists, as the room server writes it."""
    writer.int(user_id).int(1000).int(0).short(0).string("玩家%d" % user_id).string("user%d" % user_id)
    writer.int(0).int(0).int(-1).int(0).int(0)
    writer.int(0).int(3).int(2).int(1).int(0).int(20).int(1).int(0)
    return writer.short(-1).short(-1).string("").string("")


def round_kinds():
    """The kinds of one second of traffic, spread evenly over it in the order they go."""
    events = []
    for kind, rate in RATES:
        events += [((n + 0.5) / rate, kind) for n in range(rate)]
    return [kind for _, kind in sorted(events)]


class Traffic:
    def __init__(self, first, count):
        self.present = collections.deque(range(first, first + count))
        self.next_id = first + count
        self.seated = {}  # user id -> (table, seat)
        self.sent = 0

    def package(self, kind):
        self.sent += 1
        if kind == "enter":
            user = self.next_id
            self.next_id += 1
            self.present.append(user)
            return user_record(Writer(6).int(0), user).package()
        if kind == "leave":
            user = self.present.popleft()
            self.seated.pop(user, None)
            return Writer(3).int(user).package()
        user = self.present[self.sent * 7 % len(self.present)]
        if kind == "chat":
            text = LINES[self.sent % len(LINES)]
            return Writer(27).int(user).byte(0).int(0).string(text).int(180).byte(0).byte(0).byte(0).package()
        if user in self.seated:
            table, seat = self.seated.pop(user)
            return Writer(47).int(user).short(table).short(seat).byte(0).int(0).package()
        table, seat = self.sent % 60, self.sent % 4
        self.seated[user] = (table, seat)
        return Writer(13).int(user).short(table).short(seat).byte(0).int(0).byte(0).package()


def play(sock, seconds, user_id, first, count, answer, record):
    """Sends the traffic for the seconds; answer(data, at) gets each package of the lobby meanwhile."""
    traffic = Traffic(first, count)
    start = time.monotonic()
    stop = threading.Event()
    unanswered = threading.Semaphore(AHEAD)
    echo = Writer(NET_SPEED).int(user_id).int(0).package()

    def take():
        while not stop.is_set():
            readable, _, _ = select.select([sock], [], [], 0.2)
            if readable:
                data = receive_package(sock, None)
                if data is None:
                    return
                answer(data, round(time.monotonic() - start, 3))
                if Reader(data).kind == NET_SPEED:
                    unanswered.release()

    reader = threading.Thread(target=take, daemon=True)
    reader.start()
    rounds = 0
    try:
        while True:
            left = start + seconds - time.monotonic()
            if left <= 0 or not unanswered.acquire(timeout=left):
                break
            sock.sendall(b"".join(traffic.package(kind) for kind in round_kinds()) + echo)
            rounds += 1
    except OSError:
        pass  # the lobby ended the connection
    stop.set()
    reader.join()
    record({"traffic": "end", "at": round(time.monotonic() - start, 3), "sent": traffic.sent, "rounds": rounds})

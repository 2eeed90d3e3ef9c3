"""A busy room's traffic, sent by the room server's `traffic` step.

Every second, spread evenly over it: 15 users enter (type 6, one record),
15 leave (type 3, the longest present first), 5 chat lines (type 27, some
with the face code "/wx") from present users and 4 seat changes (13 sits a user down, 47 stands one up).
The room starts with the users FIRST .. FIRST + COUNT - 1 present, the ones
the test's enter-room reply listed, so it keeps about COUNT users.

While the traffic runs, a second thread takes the lobby's packages and hands
each to the server's answer with the seconds since the traffic began, so
that the record says when every keep-alive arrived however busy the sender.
"""

import collections
import select
import threading
import time

from lumo_wire import Writer, receive_package

RATES = (("enter", 15), ("leave", 15), ("chat", 5), ("seat", 4))
LINES = ("大家好，今天手气不错/wx", "有人一起打一局吗？", "这把牌太烂了/wx", "再来再来", "谢谢各位，先走了/wx")


def user_record(writer, user_id):
    """One user of the user lists, as the room server writes it."""
    writer.int(user_id).int(1000).int(0).short(0).string("玩家%d" % user_id).string("user%d" % user_id)
    writer.int(0).int(0).int(-1).int(0).int(0)
    writer.int(0).int(3).int(2).int(1).int(0).int(20).int(1).int(0)
    return writer.short(-1).short(-1).string("").string("")


def schedule():
    """The kinds of one second in the order they go, each at its offset."""
    events = []
    for kind, rate in RATES:
        events += [((n + 0.5) / rate, kind) for n in range(rate)]
    return sorted(events)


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


def play(sock, seconds, first, count, answer, record):
    """Sends the traffic for the seconds; answer(data, at) gets each package of the lobby meanwhile."""
    traffic = Traffic(first, count)
    start = time.monotonic()
    stop = threading.Event()

    def take():
        while not stop.is_set():
            readable, _, _ = select.select([sock], [], [], 0.2)
            if readable:
                data = receive_package(sock, None)
                if data is None:
                    return
                answer(data, round(time.monotonic() - start, 3))

    reader = threading.Thread(target=take, daemon=True)
    reader.start()
    second = 0
    try:
        while second < seconds:
            for offset, kind in schedule():
                pause = start + second + offset - time.monotonic()
                if pause > 0:
                    time.sleep(pause)
                sock.sendall(traffic.package(kind))
            second += 1
    except OSError:
        pass  # the lobby ended the connection
    stop.set()
    reader.join()
    record({"traffic": "end", "at": round(time.monotonic() - start, 3), "sent": traffic.sent})

#!/usr/bin/env python3
"""The room server of the local test portal.

Takes the lobby's enter-room request (type 1, the first package of a room
connection), records its fields in STATE/room-<user id>.txt as one JSON line
and answers with a package of type 2 holding the user id and "room-ok".
User id 666 is closed right after the record instead; user id 667 gets a
header announcing a total length of 5, which no package can have, and the
connection stays open until the lobby ends it. Every later package is
recorded the same way (type and bytes); packages of type 1000 and above are
sent back unchanged, and chat lines (27 of the room, 28 of a chat room) come
back as the server sends them, from the user who sent them.

A test may script what follows type 1 for a user id: the lines of
STATE/room-script-<user id>.txt replace the type-2 answer, in order:

    send HEX     sends the bytes (whole packages, built by the test)
    wait TYPE    takes the lobby's packages until one of the type arrived
    sleep MS     pauses
    close        ends the connection
    quiet        from now on echoes game packages (1000 and above) of this
                 user without recording them: a benchmark measures the
                 echo, not the record
    stay         lifts the connection's bound: it lives until the lobby
                 ends it, however long it stays silent, as long as a
                 benchmark runs
    bound S      from now on the connection ends once the lobby has sent
                 nothing for S seconds
    traffic S FIRST COUNT
                 a busy room for S seconds (room_traffic.py), as fast as
                 the lobby takes it, the users FIRST .. FIRST + COUNT - 1
                 present at its start; each of the lobby's packages
                 meanwhile is recorded with "at", the seconds since the
                 traffic began, and a last line {"traffic": "end", "at": ...}
                 closes it

After the script the connection is served as usual until the lobby ends it
or sends nothing for the connection's bound: 90 s unless the script says
otherwise, three of the lobby's keep-alive periods (a room sends one every
30 s), so that an open room stays open however long its user only watches.

Invitations travel between the connections of two users: a table invitation
(111 {invitee, table}) reaches the invitee's connection as 111 {inviter,
table as int16, no password}, a chat-room invitation (113 {invitee, chat
room, name}) as 113 {inviter, chat room, name, no password, text only}, and
the answers (112 and 114 {inviter, timed-out flag}) reach the inviter as
{invitee, flag}. A user without a connection gets nothing.

A test makes the portal send something to every connection of the server
at a moment of its choosing: it puts STATE/room-push.txt in place whole (a
rename), one name of portal_rooms.pushed_package a line (a notice, an
invitation, a room's notice box or line); the server takes the file within
50 ms and sends those packages together, in that order.
"""

import argparse
import json
import os
import struct
import sys
import threading
import time

from lumo_wire import Reader, Writer, receive_package
from peer_server import PeerServer
import room_traffic
from portal_rooms import pushed_package


class RoomServer(PeerServer):
    idle_seconds = 90  # three of the lobby's 30-s keep-alive periods

    def __init__(self, state_dir):
        super().__init__()
        self.state_dir = state_dir
        self.connections = {}  # user id -> socket, for invitations
        self.relay_lock = threading.Lock()
        self.quiet_users = set()  # whose game packages are echoed unrecorded
        self.pushing = threading.Event()

    def start(self):
        super().start()
        threading.Thread(target=self.push_when_asked, daemon=True).start()
        return self

    def stop(self):
        self.pushing.set()
        super().stop()

    def push_when_asked(self):
        """Sends what the test names in STATE/room-push.txt to every connection."""
        path = os.path.join(self.state_dir, "room-push.txt")
        while not self.pushing.wait(0.05):
            try:
                taken = path + ".taken"
                os.replace(path, taken)
                with open(taken) as names:
                    packages = [pushed_package(name.strip()) for name in names if name.strip()]
                os.remove(taken)
            except OSError:
                continue  # nothing asked yet, or the test still writes
            with self.relay_lock:
                for sock in list(self.connections.values()):
                    for package in packages:
                        try:
                            sock.sendall(package)
                        except OSError:
                            break  # that connection has ended

    def record(self, user_id, entry):
        with open(os.path.join(self.state_dir, "room-%d.txt" % user_id), "a") as log:
            log.write(json.dumps(entry, ensure_ascii=False) + "\n")

    def script(self, user_id):
        path = os.path.join(self.state_dir, "room-script-%d.txt" % user_id)
        if not os.path.exists(path):
            return None
        with open(path) as script:
            return [line.split() for line in script if line.strip()]

    def answer(self, sock, user_id, data, at=None):
        """Records a package of the lobby after its enter-room request and answers it."""
        package = Reader(data)
        if package.kind >= 1000 and user_id in self.quiet_users:
            sock.sendall(data)
            return
        entry = {"type": package.kind, "length": len(data), "hex": data.hex()}
        if at is not None:
            entry["at"] = at
        self.record(user_id, entry)
        if package.kind in (111, 112, 113, 114):
            self.relay_invitation(user_id, package)
        elif package.kind >= 1000:
            sock.sendall(data)
        elif package.kind in (27, 28):
            package.byte()
            line = Writer(package.kind).int(user_id).byte(0).raw(data[package.pos:])
            sock.sendall(line.package())

    def relay_invitation(self, user_id, package):
        """Passes an invitation or its answer on to the other user's connection."""
        target = package.int()
        if package.kind == 111:
            relayed = Writer(111).int(user_id).short(package.int()).string("")
        elif package.kind == 113:
            relayed = Writer(113).int(user_id).int(package.int()).string(package.string()).string("").byte(0)
        else:
            relayed = Writer(package.kind).int(user_id).byte(package.byte())
        with self.relay_lock:
            sock = self.connections.get(target)
            try:
                if sock is not None:
                    sock.sendall(relayed.package())
            except OSError:
                pass  # that user's connection has ended

    @staticmethod
    def deadline(bound):
        """When a connection silent from now on ends (None: never)."""
        return None if bound is None else time.monotonic() + bound

    def run_script(self, sock, user_id, steps, bound):
        """(False, _) when the script ended the connection, else (True, the bound from now on)."""
        for step in steps:
            if step[0] == "send":
                sock.sendall(bytes.fromhex(step[1]))
            elif step[0] == "sleep":
                time.sleep(int(step[1]) / 1000)
            elif step[0] == "close":
                return False, bound
            elif step[0] == "quiet":
                self.quiet_users.add(user_id)
            elif step[0] == "stay":
                bound = None
            elif step[0] == "bound":
                bound = float(step[1])
            elif step[0] == "traffic":
                room_traffic.play(sock, int(step[1]), user_id, int(step[2]), int(step[3]),
                                  lambda data, at: self.answer(sock, user_id, data, at),
                                  lambda entry: self.record(user_id, entry))
            elif step[0] == "wait":
                while True:
                    data = receive_package(sock, self.deadline(bound))
                    if data is None:
                        return False, bound
                    self.answer(sock, user_id, data)
                    if Reader(data).kind == int(step[1]):
                        break
        return True, bound

    def handle(self, sock, _):
        # Each package of the lobby restarts the connection's clock: a room
        # lives on its keep-alives, not by a deadline from its start.
        user_id = 0
        bound = self.idle_seconds
        while True:
            data = receive_package(sock, self.deadline(bound))
            if data is None:
                return
            package = Reader(data)
            if package.kind == 1 and user_id == 0:
                user_id = package.int()
                self.quiet_users.discard(user_id)  # each connection starts recording
                fields = {"type": 1, "user": user_id, "account": package.string(), "key": package.int(),
                          "version": package.int(), "address": package.string(), "site": package.int(),
                          "rest": len(data) - package.pos, "hex": data.hex()}
                self.record(user_id, fields)
                with self.relay_lock:
                    self.connections[user_id] = sock
                if user_id == 666:
                    return
                if user_id == 667:
                    sock.sendall(struct.pack("<Ii", 5, 2) + b"\0")
                    receive_package(sock, self.deadline(bound))  # until the lobby closes
                    return
                steps = self.script(user_id)
                if steps is None:
                    sock.sendall(Writer(2).int(user_id).string("room-ok").package())
                else:
                    alive, bound = self.run_script(sock, user_id, steps, bound)
                    if not alive:
                        return
            else:
                self.answer(sock, user_id, data)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--state", default=".", help="folder for the request records")
    parser.add_argument("--seconds", type=float, default=3600, help="how long to serve")
    args = parser.parse_args()
    server = RoomServer(args.state).start()
    print("room server on 127.0.0.1:%d" % server.port, flush=True)
    time.sleep(args.seconds)
    server.stop()


if __name__ == "__main__":
    sys.exit(main())

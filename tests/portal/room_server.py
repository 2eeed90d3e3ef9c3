#!/usr/bin/env python3
"""The room server of the local test portal.

Takes the lobby's enter-room request (type 1, the first package of a room
connection), records its fields in STATE/room-<user id>.txt as one JSON line
and answers with a package of type 2 holding the user id and "room-ok".
User id 666 is closed right after the record instead; user id 667 gets a
header announcing a total length of 5, which no package can have, and the
connection stays open until the lobby ends it. Packages of type 1000 and
above are recorded the same way and sent back unchanged.
"""

import argparse
import json
import os
import struct
import sys
import time

from lumo_wire import Reader, Writer, receive_package
from peer_server import PeerServer


class RoomServer(PeerServer):
    def __init__(self, state_dir):
        super().__init__()
        self.state_dir = state_dir

    def record(self, user_id, entry):
        with open(os.path.join(self.state_dir, "room-%d.txt" % user_id), "a") as log:
            log.write(json.dumps(entry, ensure_ascii=False) + "\n")

    def handle(self, sock, deadline):
        user_id = 0
        while True:
            data = receive_package(sock, deadline)
            if data is None:
                return
            package = Reader(data)
            if package.kind == 1:
                user_id = package.int()
                fields = {"type": 1, "user": user_id, "account": package.string(), "key": package.int(),
                          "version": package.int(), "address": package.string(), "site": package.int(),
                          "rest": len(data) - package.pos, "hex": data.hex()}
                self.record(user_id, fields)
                if user_id == 666:
                    return
                if user_id == 667:
                    sock.sendall(struct.pack("<Ii", 5, 2) + b"\0")
                    receive_package(sock, deadline)  # until the lobby closes
                    return
                sock.sendall(Writer(2).int(user_id).string("room-ok").package())
            elif package.kind >= 1000:
                self.record(user_id, {"type": package.kind, "hex": data.hex()})
                sock.sendall(data)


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

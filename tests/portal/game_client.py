#!/usr/bin/env python3
"""A scripted game client of the local test portal, driven over a control port.

A test connects to the control port and sends one line: the text the lobby
puts on a game client's command line, "ROOM;PORT". As a real game client
does, the script swaps the two bytes of PORT back (the lobby writes the port
in network byte order as a plain number), connects to the lobby on
127.0.0.1, registers with a package of type 901 for ROOM, sends one package
of type 1000 holding the int 77, and reads what the lobby sends until a
package of type 1501 arrives, the lobby closes, or 5 seconds pass. With a
third field, "ROOM;PORT;early", it first sends a type-1000 package holding
76 before it registers. It answers on the control connection with one line per event: "connected",
"recv TYPE", then "closed", "done" or "timeout".
"""

import socket
import sys
import time

from lumo_wire import Writer, receive_package
from peer_server import PeerServer

SESSION_SECONDS = 5


def swap16(value):
    return ((value & 0xff) << 8) | (value >> 8)


class GameClientControl(PeerServer):
    def handle(self, control, deadline):
        control.settimeout(max(0.1, deadline - time.monotonic()))
        line = b""
        while not line.endswith(b"\n"):
            chunk = control.recv(64)
            if not chunk:
                return
            line += chunk
        fields = line.decode().strip().split(";")
        room, port = int(fields[0]), int(fields[1])
        report = []
        try:
            report = self.play(room, swap16(port), early=fields[2:] == ["early"])
        finally:
            control.sendall(("\n".join(report) + "\n").encode())

    def play(self, room, port, early=False):
        report = []
        deadline = time.monotonic() + SESSION_SECONDS
        with socket.create_connection(("127.0.0.1", port), timeout=SESSION_SECONDS) as lobby:
            report.append("connected")
            if early:
                lobby.sendall(Writer(1000).int(76).package())
            lobby.sendall(Writer(901).int(room).package())
            lobby.sendall(Writer(1000).int(77).package())
            while True:
                data = receive_package(lobby, deadline)
                if data is None:
                    report.append("timeout" if time.monotonic() >= deadline else "closed")
                    return report
                kind = int.from_bytes(data[4:8], "little", signed=True)
                report.append("recv %d" % kind)
                if kind == 1501:
                    report.append("done")
                    return report


if __name__ == "__main__":
    server = GameClientControl().start()
    print("game client control on 127.0.0.1:%d" % server.port, flush=True)
    time.sleep(float(sys.argv[1]) if len(sys.argv) > 1 else 3600)
    server.stop()

"""A SOCKS5 proxy that answers the greeting only after a pause, for the tests.

It takes the greeting (05 01 00), waits, answers 05 00, then reads what the
client sends next. A well-formed CONNECT request for an IPv4 address (10
bytes, 05 01 00 01) is answered with success and the connection relayed to
the target; anything else is refused with 05 01. Each connection appends
one line to STATE/slow-socks.txt: "request" and the hex of what arrived
after the greeting until the request was complete (or the client's end),
then "relayed" when the tunnel was made. A client that writes into the
handshake before it was answered shows as a request that is not one.
"""

import os
import socket
import struct
import threading
import time

from peer_server import PeerServer


def _receive_exactly(sock, count, deadline):
    data = b""
    while len(data) < count:
        sock.settimeout(max(0.1, deadline - time.monotonic()))
        try:
            chunk = sock.recv(count - len(data))
        except OSError:
            return data
        if not chunk:
            return data
        data += chunk
    return data


def _pipe(source, target):
    try:
        while True:
            chunk = source.recv(65536)
            if not chunk:
                break
            target.sendall(chunk)
    except OSError:
        pass
    for sock in (source, target):
        try:
            sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


class SlowSocksProxy(PeerServer):
    pause_seconds = 1.0

    def __init__(self, state_dir):
        super().__init__()
        self.state_dir = state_dir
        self.lock = threading.Lock()

    def record(self, line):
        with self.lock, open(os.path.join(self.state_dir, "slow-socks.txt"), "a") as log:
            log.write(line + "\n")

    def handle(self, sock, deadline):
        try:
            self.serve(sock, deadline)
        except OSError:
            pass  # the client went away

    def serve(self, sock, deadline):
        if _receive_exactly(sock, 3, deadline) != b"\x05\x01\x00":
            return
        time.sleep(self.pause_seconds)
        sock.sendall(b"\x05\x00")
        request = _receive_exactly(sock, 10, deadline)
        well_formed = len(request) == 10 and request[:4] == b"\x05\x01\x00\x01"
        self.record("request " + request.hex())
        if not well_formed:
            if request:
                sock.sendall(b"\x05\x01\x00\x01" + bytes(6))
            return
        address = socket.inet_ntoa(request[4:8])
        port = struct.unpack(">H", request[8:10])[0]
        try:
            target = socket.create_connection((address, port), timeout=5)
        except OSError:
            sock.sendall(b"\x05\x05\x00\x01" + bytes(6))
            return
        sock.settimeout(None)
        target.settimeout(None)
        sock.sendall(b"\x05\x00\x00\x01" + request[4:10])
        self.record("relayed")
        upward = threading.Thread(target=_pipe, args=(sock, target), daemon=True)
        upward.start()
        _pipe(target, sock)
        upward.join(timeout=max(0.1, deadline - time.monotonic()))
        target.close()

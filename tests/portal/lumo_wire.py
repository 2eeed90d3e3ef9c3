"""The lobby's package format for the test portal's peers.

A package is a 9-byte header (uint32 total length, int32 type, uint8 XOR
checksum) followed by fields: bytes, int16, int32 (little-endian) and strings
(int16 byte count, then GB2312 bytes without terminator).
"""

import socket
import struct
import time

HEADER_SIZE = 9


class Writer:
    def __init__(self, kind):
        self.kind = kind
        self.body = bytearray()

    def byte(self, value):
        self.body += struct.pack("<B", value)
        return self

    def short(self, value):
        self.body += struct.pack("<h", value)
        return self

    def int(self, value):
        self.body += struct.pack("<i", value)
        return self

    def string(self, text):
        data = text.encode("gb2312") if isinstance(text, str) else bytes(text)
        self.body += struct.pack("<h", len(data)) + data
        return self

    def raw(self, data):
        self.body += data
        return self

    def package(self, checksum=True):
        data = bytearray(struct.pack("<Ii", HEADER_SIZE + len(self.body), self.kind) + b"\0" + self.body)
        if checksum:
            value = 0
            for b in data:
                value ^= b
            data[8] = value
        return bytes(data)


class Reader:
    def __init__(self, data):
        self.data = data
        self.kind = struct.unpack_from("<i", data, 4)[0]
        self.pos = HEADER_SIZE

    def _take(self, fmt):
        value = struct.unpack_from(fmt, self.data, self.pos)[0]
        self.pos += struct.calcsize(fmt)
        return value

    def byte(self):
        return self._take("<B")

    def short(self):
        return self._take("<h")

    def int(self):
        return self._take("<i")

    def string(self):
        count = self._take("<h")
        if count < 0 or self.pos + count > len(self.data):
            raise ValueError("string past the end")
        text = self.data[self.pos:self.pos + count]
        self.pos += count
        return text.decode("gb2312", errors="replace")

    def at_end(self):
        return self.pos >= len(self.data)


def receive_package(sock, deadline):
    """One whole package, or None when the peer closed or the deadline (None: none) passed."""
    def exactly(count):
        data = b""
        while len(data) < count:
            left = None if deadline is None else deadline - time.monotonic()
            if left is not None and left <= 0:
                return None
            sock.settimeout(left)
            try:
                chunk = sock.recv(count - len(data))
            except (socket.timeout, OSError):
                return None
            if not chunk:
                return None
            data += chunk
        return data

    header = exactly(HEADER_SIZE)
    if header is None:
        return None
    length = struct.unpack_from("<I", header)[0]
    if length < HEADER_SIZE or length > 1024 * 1024:
        return None
    body = exactly(length - HEADER_SIZE)
    return None if body is None else header + body

"""An HTTP proxy that refuses every CONNECT with 407, for the tests.

It reads the request up to its blank line and answers "407 Proxy
Authentication Required" whatever the request carried, as a proxy does
whose credentials the user mistyped.
"""

import time

from peer_server import PeerServer

ANSWER = (b"HTTP/1.0 407 Proxy Authentication Required\r\n"
          b"Proxy-Authenticate: Basic realm=\"lumo\"\r\n\r\n")


class RefusingHttpProxy(PeerServer):
    def handle(self, sock, deadline):
        request = b""
        while b"\r\n\r\n" not in request and len(request) < 4096:
            sock.settimeout(max(0.1, deadline - time.monotonic()))
            chunk = sock.recv(1024)
            if not chunk:
                return
            request += chunk
        sock.sendall(ANSWER)

"""A threaded TCP server on a loopback address (127.0.0.1 unless told) whose connections end by a deadline."""

import socketserver
import threading
import time


class PeerServer:
    """Calls handle(sock, deadline) on a thread for each connection."""

    connection_seconds = 30

    def __init__(self, host="127.0.0.1"):
        owner = self

        class Handler(socketserver.BaseRequestHandler):
            def handle(self):
                owner.handle(self.request, time.monotonic() + owner.connection_seconds)

        self._server = socketserver.ThreadingTCPServer((host, 0), Handler)
        self._server.daemon_threads = True

    @property
    def port(self):
        return self._server.server_address[1]

    def start(self):
        threading.Thread(target=self._server.serve_forever, kwargs={"poll_interval": 0.1}, daemon=True).start()
        return self

    def stop(self):
        self._server.shutdown()
        self._server.server_close()

    def handle(self, sock, deadline):
        raise NotImplementedError

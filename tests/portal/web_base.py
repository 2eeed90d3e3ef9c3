#!/usr/bin/env python3
"""The web base of the local test portal.

Serves the files of one folder over HTTP on 127.0.0.1 and records every
request. What the lobby's web fetches meet here:

- GET with an origin-form target ("/a/b.xml") or an absolute-form one
  ("http://host/a/b.xml", as the lobby's hand-made HTTP/1.0 request sends it),
  HEAD, and POST (answered with the file). PUT is answered only on the
  web-interface pages (PAGE.jsp, .php, .asp, .aspx, answered with the file);
  on any other file it gets 405, as from a real web server.
- A file "NAME.raw" beside the asked NAME is a scripted answer: its bytes go
  out exactly as they are, status line and headers included, and the
  connection closes. Broken servers are written this way.
- The query "trickle=MS" sends the answer in small pieces with MS
  milliseconds between them, so that a reader sees it arrive in parts.
- The query "drip=MS" sends the answer, status line and headers included,
  one byte at a time with MS milliseconds between them: a server too slow
  to wait for.
- The query "dribble=MS" sends the status line and headers at once and then
  the body one byte at a time with MS milliseconds between them.
- The query "hold=S" reads the request and answers nothing, holding the
  connection open for S seconds (or until the web base stops).
- The query "silence=S" sends the status line and headers of the asked
  file (its length announced) and then nothing, holding the connection open
  for S seconds (or until the web base stops): a server that stalls.
- The query "endless=N" sends a 200 head that announces a Content-Length
  of N (none when N is -1) and then bytes without end, as fast as the
  client takes them, until it closes (at most MOST_ENDLESS_BYTES, within
  MOST_ENDLESS_TIME): a server that never stops sending.
- A file "NAME.behave" beside the asked NAME holds a query ("hold=60",
  "dribble=2500") that is taken as if the request had asked it: the lobby
  asks its own addresses, so its tests set a page's behaviour this way.
  With "plain=N" in it, the first N requests of NAME get the file as it is
  and only the later ones the behaviour.
- Requests to the account pages (/interface/PAGE.jsp?q=...) are recorded
  with their fields decoded and their secrets masked (account_fields.py).
- "/_requests" answers the requests recorded so far, each as its request
  line, its header lines and an empty line (CRLF line ends). A plain base
  records a TLS client's hello as the line "TLS handshake".

Every wait is bounded: a connection that sends nothing for a few seconds is
closed, and a run from the command line ends after its lifetime.
"""

import argparse
import os
import ssl
import sys
import threading
import time
from dataclasses import dataclass, field
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, unquote, urlsplit

from account_fields import masked_request_line

CONNECTION_TIMEOUT = 5      # seconds a connection may stay silent
MOST_BODY_BYTES = 1 << 20   # larger request bodies are refused
TRICKLE_PIECE = 512
MOST_TRICKLE_PAUSE = 1.0    # seconds between two pieces
MOST_TRICKLE_TIME = 10.0    # seconds for a whole trickled answer
MOST_DRIP_PAUSE = 5.0       # seconds between two bytes of a dripped answer
MOST_DRIP_TIME = 60.0       # seconds a dripped answer goes on at most
MOST_HOLD_TIME = 300.0      # seconds a held connection stays open at most
MOST_ENDLESS_BYTES = 64 << 20  # bytes an endless body sends at most
MOST_ENDLESS_TIME = 60.0       # seconds an endless body goes on at most
ENDLESS_PIECE = 65536

# What a web interface's pages end with: their servers run them for any verb.
PAGE_EXTENSIONS = (".jsp", ".php", ".asp", ".aspx")

CONTENT_TYPES = {".xml": "text/xml", ".txt": "text/plain", ".htm": "text/html", ".html": "text/html"}


@dataclass
class Request:
    request_line: str
    method: str
    target: str
    headers: list = field(default_factory=list)   # (name, value) in order
    body: bytes = b""


def _record_bytes(line):
    """A record line as bytes: raw request lines as they came (latin-1), an
    account page's decoded fields (Chinese names) in GB2312."""
    try:
        return line.encode("latin-1")
    except UnicodeEncodeError:
        return line.encode("gb2312", "replace")


class _Server(ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A client may close before the whole answer went out (a size
        # query reads the headers only); that is no error of the server.
        if not isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            super().handle_error(request, client_address)


class WebBase:
    """A web base over `root`; use as a context manager or start()/stop().
    With `tls` (certificate file, key file) it speaks HTTPS."""

    def __init__(self, root, host="127.0.0.1", port=0, tls=None):
        self.root = os.path.realpath(root)
        self._lock = threading.Lock()
        self._requests = []
        self._asked = {}
        self._server = _Server((host, port), _make_handler(self))
        self._server.daemon_threads = True
        self.stopping = threading.Event()  # releases held connections
        self._thread = None
        self._scheme = "http"
        if tls:
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(*tls)
            self._server.socket = context.wrap_socket(self._server.socket, server_side=True)
            self._scheme = "https"

    @property
    def port(self):
        return self._server.server_address[1]

    @property
    def url(self):
        return "%s://%s:%d/" % (self._scheme, self._server.server_address[0], self.port)

    def start(self):
        self._thread = threading.Thread(target=self._server.serve_forever,
                                        kwargs={"poll_interval": 0.1}, daemon=True)
        self._thread.start()
        return self

    def stop(self):
        self.stopping.set()
        self._server.shutdown()
        self._server.server_close()
        if self._thread:
            self._thread.join(timeout=CONNECTION_TIMEOUT)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    def requests(self):
        with self._lock:
            return list(self._requests)

    def record(self, request):
        with self._lock:
            self._requests.append(request)

    def ask_count(self, path):
        """Counts a request of the path: how many there were, this one included."""
        with self._lock:
            self._asked[path] = self._asked.get(path, 0) + 1
            return self._asked[path]

    def file_for(self, path):
        """The file under the root that a request path names, or None."""
        relative = unquote(path).lstrip("/")
        full = os.path.realpath(os.path.join(self.root, relative))
        if full != self.root and not full.startswith(self.root + os.sep):
            return None
        return full


def _query_pause(query, name, most):
    try:
        milliseconds = float(parse_qs(query).get(name, ["0"])[0])
    except ValueError:
        return 0
    return max(0.0, min(milliseconds / 1000.0, most))


def _query_number(query, name):
    """The whole number a query names, or None."""
    try:
        return int(parse_qs(query)[name][0])
    except (KeyError, ValueError):
        return None


def _make_handler(base):
    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.0"
        timeout = CONNECTION_TIMEOUT
        server_version = "LumoWebBase/1"

        def log_message(self, format, *args):
            pass

        def parse_request(self):
            # A TLS client's hello on this plain base: recorded, so that a
            # test sees an https address of this host and port asked.
            if self.raw_requestline[:1] == b"\x16":
                base.record(Request(request_line="TLS handshake", method="", target=""))
                self.close_connection = True
                return False
            return super().parse_request()

        def do_GET(self):
            self._answer(send_body=True)

        def do_HEAD(self):
            self._answer(send_body=False)

        def do_PUT(self):
            self._answer(send_body=True)

        def do_POST(self):
            self._answer(send_body=True)

        def _read_body(self):
            length = int(self.headers.get("Content-Length") or 0)
            if length < 0 or length > MOST_BODY_BYTES:
                raise ValueError("request body too large")
            return self.rfile.read(length) if length else b""

        def _answer(self, send_body):
            try:
                body = self._read_body()
            except ValueError:
                self.send_error(413)
                return
            parts = urlsplit(self.path)
            if parts.path == "/_requests":
                self._send_records()
                return
            # The account pages' secrets never reach the record.
            masked = masked_request_line(self.command, self.path)
            base.record(Request(masked or self.requestline, self.command, masked or self.path,
                                list(self.headers.items()), body))
            if self.command == "PUT" and not parts.path.lower().endswith(PAGE_EXTENSIONS):
                self._refuse_verb()
                return
            path = base.file_for(parts.path)
            query = parts.query
            if path and os.path.isfile(path + ".behave"):
                with open(path + ".behave", encoding="ascii") as behave:
                    behaviour = behave.read().strip()
                plain = _query_number(behaviour, "plain")
                if plain is None or base.ask_count(parts.path) > plain:
                    query = "&".join(filter(None, (query, behaviour)))
            pause = _query_pause(query, "trickle", MOST_TRICKLE_PAUSE)
            drip = _query_pause(query, "drip", MOST_DRIP_PAUSE)
            dribble = _query_pause(query, "dribble", MOST_DRIP_PAUSE)
            # "hold" counts seconds where the others count milliseconds.
            hold = _query_pause(query, "hold", MOST_HOLD_TIME * 1000.0) * 1000.0
            if hold:
                base.stopping.wait(min(hold, MOST_HOLD_TIME))
                self.close_connection = True
                return
            silence = _query_pause(query, "silence", MOST_HOLD_TIME * 1000.0) * 1000.0
            if silence and path and os.path.isfile(path):
                self.wfile.write(b"HTTP/1.0 200 OK\r\nContent-Length: %d\r\n\r\n" % os.path.getsize(path))
                self.wfile.flush()
                base.stopping.wait(min(silence, MOST_HOLD_TIME))
                self.close_connection = True
                return
            endless = _query_number(query, "endless")
            if endless is not None:
                self._send_endless(endless)
                self.close_connection = True
                return
            if (drip or dribble) and path and os.path.isfile(path):
                with open(path, "rb") as source:
                    self._drip(source.read(), drip or dribble, head_at_once=not drip)
                self.close_connection = True
                return
            if path and os.path.isfile(path + ".raw"):
                with open(path + ".raw", "rb") as raw:
                    self._write(raw.read(), pause)
                self.close_connection = True
                return
            if not path or not os.path.isfile(path):
                self.send_error(404)
                return
            with open(path, "rb") as source:
                data = source.read()
            extension = os.path.splitext(path)[1].lower()
            self.send_response(200)
            self.send_header("Content-Type", CONTENT_TYPES.get(extension, "application/octet-stream"))
            self.send_header("Content-Length", str(len(data)))
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            if send_body:
                self._write(data, pause)

        def _send_endless(self, length):
            head = b"HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\n"
            if length >= 0:
                head += b"Content-Length: %d\r\n" % length
            self.wfile.write(head + b"\r\n")
            piece = bytes(range(256)) * (ENDLESS_PIECE // 256)
            ends = time.monotonic() + MOST_ENDLESS_TIME
            sent = 0
            while sent < MOST_ENDLESS_BYTES and time.monotonic() < ends and not base.stopping.is_set():
                self.wfile.write(piece)
                sent += len(piece)

        def _refuse_verb(self):
            data = b"<html><body><h1>405 Method Not Allowed</h1></body></html>\r\n"
            self.send_response(405)
            self.send_header("Allow", "GET, HEAD, POST")
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self._write(data, 0)

        def _send_records(self):
            lines = []
            for request in base.requests():
                lines.append(request.request_line)
                lines.extend("%s: %s" % header for header in request.headers)
                lines.append("")
            data = b"".join(_record_bytes(line) + b"\r\n" for line in lines)
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self._write(data, 0)

        def _drip(self, data, pause, head_at_once=False):
            head = b"HTTP/1.0 200 OK\r\nContent-Length: %d\r\n\r\n" % len(data)
            answer = head + data
            if head_at_once:
                self.wfile.write(head)
                self.wfile.flush()
                answer = data
            ends = time.monotonic() + MOST_DRIP_TIME
            for byte in answer:
                if time.monotonic() > ends:
                    break
                self.wfile.write(bytes([byte]))
                self.wfile.flush()
                time.sleep(pause)

        def _write(self, data, pause):
            self.wfile.flush()
            if not pause:
                self.wfile.write(data)
                return
            pieces = range(0, len(data), TRICKLE_PIECE)
            pause = min(pause, MOST_TRICKLE_TIME / max(1, len(pieces)))
            for at in pieces:
                self.wfile.write(data[at:at + TRICKLE_PIECE])
                self.wfile.flush()
                time.sleep(pause)

    return Handler


def main():
    parser = argparse.ArgumentParser(description="Serve a folder as the portal's web base.")
    parser.add_argument("root", help="folder whose files are served")
    parser.add_argument("--port", type=int, default=0, help="port on 127.0.0.1 (0: any free one)")
    parser.add_argument("--lifetime", type=float, default=3600, help="seconds until the server stops")
    args = parser.parse_args()
    with WebBase(args.root, port=args.port) as base:
        print(base.url, flush=True)
        try:
            time.sleep(args.lifetime)
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())

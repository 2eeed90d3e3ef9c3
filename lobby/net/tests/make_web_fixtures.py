#!/usr/bin/env python3
"""Writes the files that the web base serves to the web-fetch tests into the
folder given. A NAME.raw file is a scripted answer, sent byte for byte."""
import os
import sys

# A GB2312 file of the portal, served with the headers of a sound server.
PLAIN_XML = '<?xml version="1.0" encoding="gb2312"?>\r\n<config><name>游戏大厅</name></config>\r\n'


def xml_of_length(length):
    """A well-formed XML text of exactly `length` bytes."""
    head = '<?xml version="1.0"?>\r\n<list><pad>'
    tail = '</pad></list>'
    return head + 'x' * (length - len(head) - len(tail)) + tail


def raw_answer(body, content_length=None):
    head = 'HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\n'
    if content_length is not None:
        head += 'Content-Length: %d\r\n' % content_length
    return (head + '\r\n').encode('ascii') + body


def redirect(location, status='302 Found'):
    return ('HTTP/1.0 %s\r\nLocation: %s\r\nContent-Length: 0\r\n\r\n' % (status, location)).encode('ascii')


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    files = {
        'plain.xml': PLAIN_XML.encode('gb2312'),
        # A byte-order mark before the declaration: three bytes more than the XML text.
        'bom.xml': b'\xef\xbb\xbf<?xml version="1.0"?><config><name>bom</name></config>',
        'length1002.xml.raw': raw_answer(xml_of_length(1002).encode(), 1000),
        'length1010.xml.raw': raw_answer(xml_of_length(1010).encode(), 1000),
        'nolength.xml.raw': raw_answer(xml_of_length(100).encode()),
        'zerolength.xml.raw': raw_answer(xml_of_length(100).encode(), 0),
        'noxml.xml.raw': raw_answer(b'<config/>', 9),
        # Fills the receive buffer of the hand-made request.
        'toolong.xml': xml_of_length(210000).encode(),
        # Pages of the web interface.
        'page.jsp': '结果=1&金币=100'.encode('gb2312'),
        'exact64.jsp': b'0123456789abcdef' * 4,
        'large.jsp': bytes(range(32, 127)) * 200,
        # The connection ends after half of the announced answer.
        'cut.jsp.raw': b'HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n' + b'h' * 50,
        'download/file.bin': bytes(range(256)) * 40,
        # The connection ends 1,000 bytes before the announced end of the file.
        'download/cut.bin.raw': b'HTTP/1.0 200 OK\r\nContent-Length: 6120\r\n\r\n' + bytes(range(256)) * 20,
        # Answers that are no download of the file: an error with a page,
        # a redirect without a target, and nothing at all.
        'download/error.bin.raw': b'HTTP/1.0 500 Server Error\r\nContent-Length: 5\r\n\r\nerror',
        'download/nowhere.bin.raw': b'HTTP/1.0 302 Found\r\nContent-Length: 5\r\n\r\nmoved',
        'download/empty.bin.raw': b'HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n',
        # Redirects out of the web, which a download does not follow.
        'redirect/ftp.bin.raw': redirect('ftp://127.0.0.1/download/file.bin'),
        'redirect/file.bin.raw': redirect('file:///C:/windows/win.ini'),
        'redirect/javascript.bin.raw': redirect('javascript:alert(1)'),
    }
    # Redirects: one to itself, and chains of five and of six to plain.xml,
    # and the same for the page page.jsp.
    for extension, end in (('xml', '/plain.xml'), ('jsp', '/page.jsp')):
        files['redirect/loop.%s.raw' % extension] = redirect('loop.' + extension)
        for chain, length in (('five', 5), ('six', 6)):
            for step in range(1, length + 1):
                target = '%s%d.%s' % (chain, step + 1, extension) if step < length else end
                files['redirect/%s%d.%s.raw' % (chain, step, extension)] = redirect(target)
    # Each redirect status once, to the page with the status in its query.
    for status in ('301 Moved Permanently', '302 Found', '303 See Other', '307 Temporary Redirect',
                   '308 Permanent Redirect'):
        number = status.split()[0]
        files['redirect/status%s.jsp.raw' % number] = redirect('/page.jsp?after=' + number, status)
    for name, data in files.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'wb') as out:
            out.write(data)


if __name__ == '__main__':
    main()

// A TinyXML document that can also fetch its XML from a web server with a
// plain HTTP/1.0 request over a socket, asked through the lobby's network
// gate. Loading local files is TinyXML's own.
#pragma once

#include <cstddef>
#include <string>

#include "net/xml/BoundedXmlDocument.h"

class CHttpXmlDocument : public CBoundedXmlDocument
{
public:
    // The answer may hold at most one byte less: the buffer ends in a zero.
    static constexpr std::size_t kReceiveBufferSize = 204800;
    // The port for an address that writes none.
    static constexpr unsigned short kHttpPort = 80;

    CHttpXmlDocument();
    ~CHttpXmlDocument() override;

    // Fetches "http://host/path" from the host at the port (at the port the
    // address writes, "http://host:port/path", when it writes one) and
    // parses the XML of the answer. True only when the answer carried an
    // XML file whose length matches its Content-Length header; a
    // mismatched file is parsed all the same. Returns when the server has
    // closed the connection, or false once the gate's bound (g_FetchTimings)
    // has run out; the calling thread's window keeps answering meanwhile.
    bool LoadHttpXml(const std::string& url, unsigned short port);

private:
    bool m_lengthMatched;
};

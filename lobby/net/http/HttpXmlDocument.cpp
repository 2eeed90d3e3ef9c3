#include "net/http/HttpXmlDocument.h"

#include <exception>

#include "net/http/HttpAddress.h"
#include "net/http/HttpXmlAnswer.h"
#include "net/http/SocketRequest.h"

CHttpXmlDocument::CHttpXmlDocument() : m_lengthMatched(false)
{
}

CHttpXmlDocument::~CHttpXmlDocument() = default;

bool CHttpXmlDocument::LoadHttpXml(const std::string& url, unsigned short port)
{
    Clear();
    ClearError();
    m_lengthMatched = false;
    try {
        // A port written in the address is the server's own; the caller's
        // port serves addresses without one. The request line carries the
        // address as written, which the reading has found free of anything
        // that would end the line.
        stHttpAddress address;
        if (!ParseHttpAddress(url, address, port) || address.secure)
            return false;
        stSocketRequest request;
        request.host = ConnectHost(address);
        request.port = address.port;
        request.bytes = "GET " + url + " HTTP/1.0\r\n\r\n";
        // An answer that fills the buffer is too long to be taken.
        request.maxBytes = kReceiveBufferSize - 2;
        std::string answer;
        if (AskOverSocket(request, answer) != BoundedOutcome::kAnswered)
            return false;
        HttpXmlAnswer found;
        if (!ReadHttpXmlAnswer(answer, found))
            return false;
        m_lengthMatched = found.lengthMatches;
        // The XML ends at the answer's first zero, as it always has.
        Parse(answer.c_str() + found.xmlOffset);
        return m_lengthMatched;
    } catch (const std::exception&) {
        return false;
    }
}

// The lobby's reading of an HTTP answer that should carry an XML file, and
// of the host of an address. Rules: an answer taken as XML has "<?xml" where
// the reader says and a Content-Length above 0; a host found is the text
// between "http://" and the next "/"; a server found has a host without a
// colon and a port above 0.
#include <string>

#include "FuzzBytes.h"
#include "net/http/HttpXmlAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    HttpXmlAnswer answer;
    if (ReadHttpXmlAnswer(text, answer))
    {
        FUZZ_CHECK(text.compare(answer.xmlOffset, 5, "<?xml") == 0);
        FUZZ_CHECK(answer.contentLength > 0);
        const size_t xmlLength = text.size() - answer.xmlOffset;
        if (answer.lengthMatches)
            FUZZ_CHECK(xmlLength <= answer.contentLength + 3 && answer.contentLength <= xmlLength + 3);
    }

    std::string host;
    if (HostOfHttpUrl(text, host))
    {
        FUZZ_CHECK(!host.empty() && host.find('/') == std::string::npos);
        FUZZ_CHECK(text.compare(0, 7 + host.size() + 1, "http://" + host + "/") == 0);
    }

    unsigned short port = 0;
    if (ServerOfHttpUrl(text, 80, host, port))
        FUZZ_CHECK(!host.empty() && host.find_first_of(":/") == std::string::npos && port > 0);
    return 0;
}

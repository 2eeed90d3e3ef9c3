// The lobby's reading of an HTTP answer that should carry an XML file, and
// the suite's reading of an address and what a log shows of it. Rules: an
// answer taken as XML has "<?xml" where the reader says and a
// Content-Length above 0; an address read has a host, a port and a target
// free of control characters and blanks, and reads the same when written
// out again, to the same origin; what a log shows has no query, fragment
// or user part.
#include <string>

#include "FuzzBytes.h"
#include "net/http/HttpAddress.h"
#include "net/http/HttpXmlAnswer.h"
#include "net/http/LocationForLog.h"
#include "net/http/PortalOrigins.h"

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

    // The one reading of an address: a host and a target that every web
    // client reads alike, with nothing that ends a request line in them.
    stHttpAddress address;
    const bool read = ParseHttpAddress(text, address, 8000);
    if (read)
    {
        const std::string host = ConnectHost(address);
        FUZZ_CHECK(!host.empty() && address.port > 0 && address.target.compare(0, 1, "/") == 0);
        FUZZ_CHECK(host.find_first_of("/@\\?#") == std::string::npos);
        for (unsigned char c : host + address.target)
            FUZZ_CHECK(c > 0x20 && c != 0x7F);
        stHttpAddress again;
        FUZZ_CHECK(ParseHttpAddress(AddressText(address), again));
        FUZZ_CHECK(AddressText(again) == AddressText(address));
        // Its origin is what it was read as, written out or not, and the
        // redirect rule takes that origin again and no other.
        FUZZ_CHECK(OriginOf(again) == OriginOf(address));
        FUZZ_CHECK(OriginText(OriginOf(address)) == AddressOrigin(address));
        const std::string origin = OriginText(OriginOf(address));
        const int port = address.port == 65535 ? 1 : address.port + 1;
        stHttpAddress otherPort, otherScheme;
        FUZZ_CHECK(ParseHttpAddress(origin.substr(0, origin.rfind(':') + 1) + std::to_string(port) + "/", otherPort));
        FUZZ_CHECK(ParseHttpAddress((address.secure ? "http" : "https") + origin.substr(origin.find(':')) + "/",
                                    otherScheme));
        FUZZ_CHECK(OriginOf(otherPort) != OriginOf(address) && OriginOf(otherScheme) != OriginOf(address));
        const AddressFilter rule = SameOriginOrPortal();
        FUZZ_CHECK(rule(address) && rule(again));
    }

    // What a log shows of it: no query, no fragment, no user part, nothing
    // that ends a line.
    const std::string shown = LocationForLog(text);
    FUZZ_CHECK(shown.size() <= 3 * text.size() + 32);
    FUZZ_CHECK(shown.find_first_of("?#") == std::string::npos);
    for (unsigned char c : shown)
        FUZZ_CHECK(c > 0x20 && c != 0x7F);
    // A host read has no "@" in it; of text not read, nothing is shown
    // from before an "@".
    if (!read)
        FUZZ_CHECK(shown.find('@') == std::string::npos);
    return 0;
}

// What a downloaded file of the portal must read as, on any bytes. Rules: a
// file whose root is named is a data file unless the name is the web
// page's; a root that holds a section parsed; a bitmap is never empty.
#include <cstdint>
#include <string>

#include "FuzzBytes.h"
#include "net/http/FileReading.h"
#include "net/xml/BoundedXmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CBoundedXmlDocument document;
    const bool parsed = ParseXmlBytes(bytes, document);
    if (XmlRootNamed("versions")(bytes))
        FUZZ_CHECK(parsed && ReadsAsXmlData(bytes));
    if (XmlRootHolding("loginsrvlist")(bytes))
        FUZZ_CHECK(parsed && document.RootElement()->FirstChildElement("loginsrvlist"));
    if (ReadsAsBitmap(bytes))
        FUZZ_CHECK(ReadsAsAnyFile(bytes));
    return 0;
}

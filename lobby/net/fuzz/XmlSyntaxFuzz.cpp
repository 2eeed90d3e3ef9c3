// The XML layer's reading of a file's declaration. Rules: a declaration is
// found only at "<?xml", and one that reads as pseudo-attributes reads the
// same once written out again.
#include <string>

#include "FuzzBytes.h"
#include "net/xml/XmlSyntax.h"

namespace {

bool Quoted(const XmlDeclaration& d)
{
    for (const std::string* value : {&d.version, &d.encoding, &d.standalone})
        if (value->find_first_of("\"'<>&?") != std::string::npos)
            return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    std::string declarationData;
    const size_t length = FindXmlDeclaration(bytes, declarationData);
    FUZZ_CHECK(length <= bytes.size());
    if (length > 0)
        FUZZ_CHECK(bytes.compare(0, 5, "<?xml") == 0 && bytes.compare(length - 2, 2, "?>") == 0);

    // The declaration's data, or the whole input when there is none.
    XmlDeclaration declaration;
    if (!ParseXmlDeclarationData(length > 0 ? declarationData : bytes, declaration) || Quoted(declaration))
        return 0;
    CodePageOfXmlEncoding(declaration.encoding);
    // An empty version is not written out: only a full declaration repeats.
    if (declaration.version.empty())
        return 0;
    const std::string written = FormatXmlDeclaration(declaration);
    std::string writtenData;
    FUZZ_CHECK(FindXmlDeclaration(written, writtenData) == written.size());
    XmlDeclaration again;
    FUZZ_CHECK(ParseXmlDeclarationData(writtenData, again));
    FUZZ_CHECK(again.version == declaration.version && again.encoding == declaration.encoding &&
               again.standalone == declaration.standalone);
    return 0;
}

// The nesting scan against TinyXML itself. The first byte picks how text
// is stepped (bytes or UTF-8), the rest is the document. Rule: a text the
// scan finds within a small bound never gives TinyXML a deeper tree (an
// element whose start tag fails still joins the tree, one level below the
// last the scan counted). The bound is small so that a wrong scan shows as
// a deep tree, not as the stack overflow it guards against.
#include <string>

#include <tinyxml.h>

#include "FuzzBytes.h"
#include "net/xml/BoundedXmlDocument.h"
#include "net/xml/XmlNesting.h"

namespace {

constexpr std::size_t kSmallBound = 8;

std::size_t TreeDepth(const TiXmlNode* node, std::size_t limit)
{
    std::size_t deepest = 0;
    if (limit == 0)
        return 1;  // deeper than anything checked
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling())
        deepest = std::max(deepest, TreeDepth(child, limit - 1));
    return deepest + (node->ToElement() ? 1 : 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool utf8 = data[0] & 1;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const XmlTextSteps steps = utf8 ? XmlTextSteps::kUtf8 : XmlTextSteps::kBytes;
    if (TinyXmlNestingWithin(text.c_str(), steps, kSmallBound)) {
        TiXmlDocument document;
        document.Parse(text.c_str(), nullptr, utf8 ? TIXML_ENCODING_UTF8 : TIXML_ENCODING_LEGACY);
        FUZZ_CHECK(TreeDepth(&document, kSmallBound + 4) <= kSmallBound + 1);
    }
    // The document class settles an unknown encoding and refuses at its own bound.
    CBoundedXmlDocument bounded;
    bounded.Parse(text.c_str());

    std::wstring units;
    for (std::size_t at = 0; at + 1 < text.size(); at += 2)
        units += static_cast<wchar_t>(data[1 + at] | data[2 + at] << 8);
    XmlFitForDom(units);
    return 0;
}

/*
 * Turns downloaded bytes into a yes or no. The XML checks parse through ParseXmlBytes into a
 * document of their own, and its true is what lets them use the root without a null test.
 */
#include "net/http/FileReading.h"

#include <cstdint>

#include "net/util/AsciiText.h"
#include "net/util/BmpLayout.h"
#include "net/xml/BoundedXmlDocument.h"

bool ParseXmlBytes(const std::string& bytes, CBoundedXmlDocument& document)
{
    // The portal's files are GB2312: their bytes pass as they are.
    document.Clear();
    // Parse takes a C string, so a zero byte in the file ends the text there.
    document.Parse(bytes.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    return !document.Error() && document.RootElement();
}

FileReading XmlRootNamed(const std::string& name)
{
    // Captured by copy: the returned check may run after the caller's string is gone.
    return [name](const std::string& bytes) {
        CBoundedXmlDocument document;
        return ParseXmlBytes(bytes, document) && document.RootElement()->ValueStr() == name;
    };
}

FileReading XmlRootHolding(const std::string& child)
{
    return [child](const std::string& bytes) {
        CBoundedXmlDocument document;
        return ParseXmlBytes(bytes, document) && document.RootElement()->FirstChildElement(child.c_str());
    };
}

bool ReadsAsXmlData(const std::string& bytes)
{
    CBoundedXmlDocument document;
    if (!ParseXmlBytes(bytes, document))
        return false;
    const std::string& root = document.RootElement()->ValueStr();
    // The size test lets a longer root such as "html5" pass, which the prefix match alone would
    // refuse.
    return !(root.size() == 4 && StartsWithNoCase(root, "html"));
}

bool ReadsAsBitmap(const std::string& bytes)
{
    stBmpLayout layout;
    return ReadBmpLayout(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), layout) != BmpForm::kDamaged;
}

bool ReadsAsAnyFile(const std::string& bytes)
{
    return !bytes.empty();
}

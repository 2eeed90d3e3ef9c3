/*
 * Keeps enciphered text in the CDATA sections of XML nodes, leaving the sealing and opening to the
 * store cipher. Writer and reader both find the section through CDataOf, so a node may be the
 * section itself or its parent. A CXmlError raised while working on the nodes becomes a false
 * result or an empty node.
 */
#include "net/codec/XmlCipher.h"

#include "net/codec/StoreCipher.h"

namespace {

// UTF-16 both: wchar_t is 16 bits wide on Windows.
std::wstring WideOf(const std::u16string& text)
{
    return std::wstring(text.begin(), text.end());
}

std::u16string Utf16Of(const std::wstring& text)
{
    return std::u16string(text.begin(), text.end());
}

CXmlNode CDataOf(const CXmlNode& node)
{
    if (node.Type() == NODE_CDATA_SECTION)
        return node;
    return node.FirstChildOfType(NODE_CDATA_SECTION);
}

} // namespace

bool SetNodeEncryptedText(CXmlNode node, const std::string& text, const uint8_t* key)
{
    std::u16string sealed;
    // Sealing comes before any change to the tree, so a refused text leaves the node as it was.
    if (!node || !EncryptToBase64(sealed, text, key))
        return false;
    try {
        // An existing section is overwritten, because the reader looks only at the first one.
        if (CXmlNode cdata = CDataOf(node)) {
            cdata.SetWideValue(WideOf(sealed));
            return true;
        }
        CXmlDocument document = node.OwnerDocument();
        return static_cast<bool>(node.AppendChild(document.CreateCDataSection(WideOf(sealed))));
    } catch (const CXmlError&) {
        return false;
    }
}

bool GetNodeDecryptedText(const CXmlNode& node, std::string& text, const uint8_t* key)
{
    text.clear();
    if (!node)
        return false;
    try {
        CXmlNode cdata = CDataOf(node);
        return cdata && DecryptFromBase64(Utf16Of(cdata.WideValue()), text, key);
    } catch (const CXmlError&) {
        return false;
    }
}

CXmlNode CreateEncryptedCData(CXmlDocument& document, CXmlNode parent, const std::string& text,
                              const uint8_t* key)
{
    std::u16string sealed;
    // An empty text gives an empty section, for which GetNodeDecryptedText returns false.
    if (!text.empty())
        EncryptToBase64(sealed, text, key);
    try {
        CXmlNode cdata = document.CreateCDataSection(WideOf(sealed));
        return parent ? parent.AppendChild(cdata) : cdata;
    } catch (const CXmlError&) {
        return CXmlNode();
    }
}

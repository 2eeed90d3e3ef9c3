/*
 * Reads, empties and extends an XML file of phrases; loading and saving also refill the skin's
 * phrase map. The load and save helpers report trouble by throwing CXmlError, which the public
 * functions turn into false. SavePhrases appends to what the file holds, so replacing the phrases
 * takes ClearPhraseFile first. Both need a file that already loads and has a document element;
 * neither creates one.
 */
#include "ui/chat/PhraseFile.h"

#include <windows.h>

#include "net/util/LobbyText.h"
#include "ui/skin/SkinConfig.h"
#include "net/util/UserMessage.h"
#include "net/xml/XmlDom.h"

namespace {

const char kItem[] = "PharseItem";
const char kNoDomMessage[] = "无法创建DOMDocument对象，请检查是否安装了MS XML Parser 运行库!";
const char kClearFailedMessage[] = "删除配置文件失败! .....";

void ShowPhraseMessage(const char* text)
{
    SkinMessageBox(text, "提示", nullptr, MB_OK, 0);
}

// A document of the system's DOM component; empty, after the message, when
// it cannot be created.
CXmlDocument CreateDocument()
{
    try {
        return CXmlDocument::Create();
    } catch (const CXmlError&) {
        ShowPhraseMessage(kNoDomMessage);
        return CXmlDocument();
    }
}

// The document element of the file; throws when there is none (the file is
// missing or unreadable, or there is no document at all).
CXmlNode LoadDocumentElement(CXmlDocument& document, const std::string& path)
{
    // An empty document from CreateDocument ends here too, so the callers need no check of their
    // own.
    if (!document || !document.Load(path))
        throw CXmlError(E_FAIL, "load phrases");
    ComPtr<IXMLDOMElement> root;
    CheckXml(document.Get()->get_documentElement(&root), "document element");
    if (!root)
        throw CXmlError(E_FAIL, "document element");
    return CXmlNode(ComPtr<IXMLDOMNode>(root));
}

void SaveDocument(const CXmlDocument& document, const std::string& path)
{
    // A file marked read-only could not be written over.
    ClearReadOnlyAttribute(path);
    if (!document.Save(path))
        throw CXmlError(E_FAIL, "save phrases");
}

} // namespace

bool LoadPhrases(CSkinConfig& skin, const std::string& path)
{
    skin.m_mapPhrases.clear();
    try {
        CXmlDocument document = CXmlDocument::Create();
        if (!document.Load(path))
            return false;
        const CXmlNode root = document.RootElement("PharseConfig");
        if (!root)
            return false;
        int number = 0;
        // Keys follow the file's order from 1, and the walk ends at the first sibling with another
        // name.
        for (CXmlNode item = root.ChildElement(kItem); item && item.Name() == kItem; item = item.NextSibling())
            skin.m_mapPhrases[++number] = item.Text();
        return true;
    } catch (const CXmlError&) {
        skin.m_mapPhrases.clear();
        return false;
    }
}

bool ClearPhraseFile(const std::string& path)
{
    CXmlDocument document = CreateDocument();
    try {
        CXmlNode root = LoadDocumentElement(document, path);
        // Takes the first remaining item in each pass, PHRASE_SLOTS at most; with fewer items the
        // last passes do nothing.
        for (int removed = 0; removed < PHRASE_SLOTS; ++removed)
            if (CXmlNode item = root.ChildElement(kItem))
                root.RemoveChild(item);
        SaveDocument(document, path);
        return true;
    } catch (const CXmlError&) {
        // Without the DOM component the user sees two messages, this one after CreateDocument's.
        ShowPhraseMessage(kClearFailedMessage);
        return false;
    }
}

bool SavePhrases(CSkinConfig& skin, const std::string& path, const std::string (&texts)[PHRASE_SLOTS])
{
    skin.m_mapPhrases.clear();
    CXmlDocument document = CreateDocument();
    try {
        CXmlNode root = LoadDocumentElement(document, path);
        // Slots are appended from the last to the first and empty ones skipped: with texts in
        // slots 0 and 2, slot 2's item comes first. The map keeps the slot number as its key.
        for (int position = PHRASE_SLOTS - 1; position >= 0; --position) {
            const std::string& text = texts[position];
            if (text.empty())
                continue;
            CXmlNode item = document.CreateElement(kItem);
            item.SetText(text);
            root.AppendChild(item);
            root.AppendChild(document.CreateTextNode("\n\t"));
            skin.m_mapPhrases[position] = text;
        }
        SaveDocument(document, path);
        return true;
    } catch (const CXmlError&) {
        return false;
    }
}

void ClearReadOnlyAttribute(const std::string& path)
{
    std::wstring wide = WideFromLobby(path);
    DWORD attributes = GetFileAttributesW(wide.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set and would pass the read-only test, so a missing
    // file is ruled out first.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesW(wide.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
}

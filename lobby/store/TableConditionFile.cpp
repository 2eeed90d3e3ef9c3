// <user id>\<game key>.xml: which table-join limits a user switched on in
// one game, and their values.
#include "store/TableCondition.h"

#include "store/ComponentRules.h"
#include "net/util/DecimalText.h"
#include "net/util/FileUtil.h"
#include "store/SettingsXml.h"
#include "net/xml/XmlUtil.h"

// Only values present in the file replace members; an element that is absent leaves the member as
// it was before the call, so loading into a used object mixes old and new values.
bool CTableCondition::Load(const std::string& userFolder)
{
    bool loaded = false;
    if (IsPlainFileName(m_strGameName)) {
        try {
            CXmlDocument document;
            CXmlNode root = LoadSettingsRoot(document, GetAppFolder() + userFolder + "\\" + m_strGameName + ".xml");
            if (root) {
                for (const CXmlNode& basic : root.Children()) {
                    if (!basic.IsElement() || basic.Name() != "BASIC")
                        continue;
                    for (const CXmlNode& value : basic.Children()) {
                        if (!value.IsElement())
                            continue;
                        std::string name = value.Name();
                        int32_t number = ReadDecimal(value.Text());
                        // Only the low byte is kept, so 383 (0x17F) reads as 0x7F.
                        if (name == "friendset")
                            m_friendSet = static_cast<uint8_t>(number & 0xFF);
                        else if (name == "break")
                            m_nBreak = number;
                        else if (name == "netspeed")
                            m_nNetSpeed = number;
                        else if (name == "score")
                            m_nScore = number;
                        else if (name == "diffscore")
                            m_nDiffScore = number;
                        else if (name == "nip")
                            m_nIpChoice = number;
                        else if (name == "gamecoin")
                            m_nGameCoin = number;
                        else if (name == "diffcoin")
                            m_nDiffCoin = number;
                    }
                }
                // A root without a BASIC element still counts as loaded; the result tells that the
                // file was readable, not that it held values.
                loaded = true;
            }
        } catch (const CXmlError&) {
        }
    }
    // Runs after a failure too, so that the record agrees with the flags and limits held now,
    // including those read before an error cut the loop short.
    UpdateCondition();
    return loaded;
}

bool CTableCondition::Save(const std::string& userFolder)
{
    std::string directory;
    // The game key is checked first, so a refused key creates no folder.
    if (!IsPlainFileName(m_strGameName) || !PrepareUserFolder(userFolder, directory))
        return false;
    try {
        CXmlDocument document = NewSettingsDocument();
        // CONFIG follows the declaration and so is the second top-level node, the one
        // LoadSettingsRoot returns.
        CXmlNode root = document.AppendChild(document.CreateElement("CONFIG"));
        CXmlNode basic = root.AppendChild(document.CreateElement("BASIC"));
        // The stored members are written, not the record, where a switched-off limit is already -1
        // and its value lost. The IP choice goes out as 0 or 1. The password and the two
        // permissions are not saved.
        const std::pair<const char*, int32_t> values[] = {
            {"friendset", m_friendSet}, {"score", m_nScore},       {"diffscore", m_nDiffScore},
            {"netspeed", m_nNetSpeed},  {"break", m_nBreak},       {"nip", m_nIpChoice},
            {"gamecoin", m_nGameCoin},  {"diffcoin", m_nDiffCoin},
        };
        // One element that cannot be made gives up before the document is saved, which leaves the
        // previous file alone.
        for (const auto& value : values)
            if (!CreateIntElement(document, value.first, value.second, basic))
                return false;
        return document.Save(directory + m_strGameName + ".xml");
    } catch (const CXmlError&) {
        return false;
    }
}

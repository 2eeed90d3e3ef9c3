/*
 * Keeps the saved logins and the recent names as an XML document in memory, which Open loads and
 * Save writes back. Open must succeed before the editing methods work, since they refuse while
 * m_logInfo is empty. Each public edit marks the document dirty, and the destructor then saves it.
 * Both lists are kept newest first by inserting at the front and then removing an older entry
 * behind it. XML errors inside the list and edit methods become a false result, while the helpers
 * they call let CXmlError through.
 */
#include "store/LoginLog.h"

#include "store/DataProtection.h"
#include "net/util/DecimalText.h"
#include "net/util/LobbyText.h"
#include "net/codec/StoreCipher.h"
#include "net/codec/XmlCipher.h"
#include "net/xml/XmlUtil.h"

namespace {

// The element's first child element with the name, or after `node` the next
// sibling element with it.
CXmlNode NextElementNamed(CXmlNode node, const std::string& name)
{
    // The search starts with `node` itself, so a caller going on from a match must pass its next
    // sibling.
    for (; node; node = node.NextSibling())
        if (node.IsElement() && node.Name() == name)
            return node;
    return CXmlNode();
}

CXmlNode FirstElementNamed(const CXmlNode& parent, const std::string& name)
{
    return NextElementNamed(parent.FirstChild(), name);
}

void InsertBefore(const CXmlNode& parent, const CXmlNode& child, const CXmlNode& before)
{
    VARIANT reference;
    VariantInit(&reference);
    reference.vt = VT_UNKNOWN;
    // The pointer is borrowed from `before` without a reference of its own. The VARIANT must
    // therefore not be cleared with VariantClear, which would release it.
    reference.punkVal = before.Get();
    ComPtr<IXMLDOMNode> inserted;
    CheckXml(parent.Get()->insertBefore(child.Get(), reference, &inserted), "insert");
}

void RemoveFromParent(const CXmlNode& node)
{
    ComPtr<IXMLDOMNode> parent;
    CheckXml(node.Get()->get_parentNode(&parent), "parent");
    if (parent)
        CXmlNode(parent).RemoveChild(node);
}

std::string UserNameOf(const CXmlNode& user)
{
    CXmlNode name = user.ChildElement("Username");
    return name ? name.Text() : std::string();
}

} // namespace

bool CreateLoginLogFile(const std::string& path)
{
    HANDLE file = CreateFileW(WideFromLobby(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = WriteFile(file, kLoginLogTemplate, kLoginLogTemplateSize, &written, nullptr) &&
              written == kLoginLogTemplateSize;
    // CloseHandle stands first so that the file is closed after a failed write too. A short write
    // or a failed close also counts as failure.
    return CloseHandle(file) && ok;
}

CLoginLog::~CLoginLog()
{
    if (m_bDirty)
        Save();
}

bool CLoginLog::Open(const std::string& path)
{
    // The old node and document are dropped first, so a failed Open leaves no LogInfo of an
    // earlier file behind.
    m_logInfo = CXmlNode();
    m_document = CXmlDocument();
    m_strPath = path;
    try {
        m_document = CXmlDocument::Create();
        // The template replaces the file just when loading fails. A file that loads but lacks
        // LogInfo is left alone, and Open returns false.
        if (!m_document.Load(path) && (!CreateLoginLogFile(path) || !m_document.Load(path)))
            return false;
        m_logInfo = m_document.RootElement("LogInfo");
    } catch (const CXmlError&) {
        m_logInfo = CXmlNode();
    }
    return static_cast<bool>(m_logInfo);
}

bool CLoginLog::Save()
{
    // Does nothing and returns false before Open has supplied a document and a path.
    return m_document && !m_strPath.empty() && m_document.Save(m_strPath);
}

CXmlNode CLoginLog::SelectNode(const std::string& name) const
{
    if (!m_logInfo)
        return CXmlNode();
    try {
        return FirstElementNamed(m_logInfo, name);
    } catch (const CXmlError&) {
        return CXmlNode();
    }
}

CXmlNode CLoginLog::SelectOrAppend(const char* name)
{
    if (CXmlNode found = SelectNode(name))
        return found;
    // Callers check m_logInfo beforehand, because the new element is appended to it.
    return m_logInfo.AppendChild(m_document.CreateElement(name));
}

bool CLoginLog::GetUserList(std::vector<stLoginRecord>& records)
{
    records.clear();
    try {
        CXmlNode list = SelectNode("LastLogInfo");
        CXmlNode user = list ? FirstElementNamed(list, "User") : CXmlNode();
        if (!user)
            return false;
        // From the first User on, this visits all siblings whatever their name; those without a
        // Username child, such as white space, are skipped.
        for (; user; user = user.NextSibling()) {
            CXmlNode name = user.ChildElement("Username");
            if (!name)
                continue;
            stLoginRecord record;
            // The name must be in the record before ReadOtherInfo runs, since the key is derived
            // from it.
            record.strUserName = name.Text();
            CXmlNode uin = user.ChildElement("UIN");
            record.nUin = uin ? ReadDecimal(uin.Text()) : -1;
            // The result is not used: a login whose enciphered part cannot be read is still
            // listed, with its name and number.
            if (CXmlNode otherInfo = user.ChildElement("OtherInfo"))
                ReadOtherInfo(otherInfo, record);
            records.push_back(record);
        }
        return true;
    } catch (const CXmlError&) {
        return false;
    }
}

bool CLoginLog::AddUser(const stLoginRecord& record)
{
    if (!m_logInfo)
        return false;
    // Marked before the edit, because an error halfway can leave the document already changed.
    m_bDirty = true;
    try {
        CXmlNode list = SelectOrAppend("LastLogInfo");
        CXmlNode user = m_document.CreateElement("User");
        CreateTextElement(m_document, "Username", record.strUserName, user);
        // An unknown number is left out, and GetUserList turns the missing element back into -1.
        if (record.nUin != -1)
            CreateIntElement(m_document, "UIN", record.nUin, user);
        WriteOtherInfo(user.AppendChild(m_document.CreateElement("OtherInfo")), record);

        if (CXmlNode first = FirstElementNamed(list, "User"))
            InsertBefore(list, user, first);
        else
            list.AppendChild(user);
        // The walk begins behind the new entry; from the front it would find and remove the entry
        // just inserted.
        RemoveUserEntry(NextElementNamed(user.NextSibling(), "User"), record.strUserName);
        return true;
    } catch (const CXmlError&) {
        return false;
    }
}

void CLoginLog::RemoveUserEntry(CXmlNode user, const std::string& userName)
{
    while (user) {
        // Fetched before any removal, because a node taken out of the list no longer has siblings
        // to go on from.
        CXmlNode next = NextElementNamed(user.NextSibling(), "User");
        if (!user.ChildElement("Username")) {
            RemoveFromParent(user);
        } else if (UserNameOf(user) == userName) {
            RemoveFromParent(user);
            // One match is enough, since AddUser removes the older entry each time it adds a name.
            return;
        }
        user = next;
    }
}

bool CLoginLog::SetLoggedUser(const std::string& userName)
{
    if (!m_logInfo)
        return false;
    m_bDirty = true;
    try {
        PutLoggedUserName(SelectOrAppend("LoggedUser"), userName);
        return true;
    } catch (const CXmlError&) {
        return false;
    }
}

// Puts the name in front, then removes one older entry: the same name if it is among the next two,
// otherwise the fourth. With A, B, C stored, adding D gives D, A, B, C and drops C; adding B gives
// B, A, B, C and drops the second B. A list of at most three thus stays at most three. Throws
// CXmlError when an XML step fails, which SetLoggedUser catches.
void CLoginLog::PutLoggedUserName(CXmlNode loggedUser, const std::string& userName)
{
    CXmlNode name = CreateTextElement(m_document, "Username", userName);
    if (!name)
        throw CXmlError(E_FAIL, "Username");
    CXmlNode first = FirstElementNamed(loggedUser, "Username");
    if (!first) {
        loggedUser.AppendChild(name);
        return;
    }
    InsertBefore(loggedUser, name, first);
    CXmlNode entry = NextElementNamed(name.NextSibling(), "Username");
    for (int looked = 0; entry && looked < 2; ++looked) {
        if (entry.Text() == userName) {
            loggedUser.RemoveChild(entry);
            return;
        }
        entry = NextElementNamed(entry.NextSibling(), "Username");
    }
    // After two misses this is the fourth name, or empty when the list is shorter. If C was added
    // again, the old C stands here and goes the same way.
    if (entry)
        loggedUser.RemoveChild(entry);
}

bool CLoginLog::RemoveUser(const std::string& userName)
{
    if (!m_logInfo)
        return false;
    m_bDirty = true;
    try {
        // SelectOrAppend may create an empty LoggedUser here, so a log without one gains it even
        // when there is no name to remove.
        RemoveLoggedUserName(SelectOrAppend("LoggedUser"), userName);
        if (CXmlNode list = SelectNode("LastLogInfo"))
            RemoveUserEntry(FirstElementNamed(list, "User"), userName);
        return true;
    } catch (const CXmlError&) {
        return false;
    }
}

void CLoginLog::RemoveLoggedUserName(CXmlNode loggedUser, const std::string& userName)
{
    for (CXmlNode entry = FirstElementNamed(loggedUser, "Username"); entry;
         entry = NextElementNamed(entry.NextSibling(), "Username"))
        if (entry.Text() == userName) {
            loggedUser.RemoveChild(entry);
            // Returns at once, because the loop could not step on from a removed entry.
            return;
        }
}

bool CLoginLog::WriteOtherInfo(CXmlNode otherInfo, const stLoginRecord& record)
{
    // The password serves only the automatic login; the cipher's key comes
    // from the name beside it, so the password is also protected for the
    // Windows user. Without either, the file keeps an empty password.
    std::string password;
    if (record.nFlag1 && !record.strPassword.empty() &&
        !ProtectToBase64(record.strPassword, ProtectionScope::CurrentUser, password))
        password.clear();
    uint8_t key[STORE_KEY_SIZE];
    // ReadOtherInfo derives the key from the name again, so the text can be read only under the
    // same name it was written with.
    DeriveStoreKey(record.strUserName.c_str(), key);
    bool ok = SetNodeEncryptedText(otherInfo, BuildOtherInfoText(password, record), key);
    // The key is wiped on success and failure alike. SecureZeroMemory is used because a plain
    // memset before the return may be optimised away.
    SecureZeroMemory(key, sizeof(key));
    return ok;
}

bool CLoginLog::ReadOtherInfo(const CXmlNode& otherInfo, stLoginRecord& record) const
{
    uint8_t key[STORE_KEY_SIZE];
    // Needs strUserName already filled in; the other fields of the record are results.
    DeriveStoreKey(record.strUserName.c_str(), key);
    std::string text;
    bool deciphered = GetNodeDecryptedText(otherInfo, text, key);
    SecureZeroMemory(key, sizeof(key));
    if (!deciphered)
        return false;
    std::string password;
    bool complete = SplitOtherInfoText(text, password, record);
    // Split yields the password in its stored form, which is converted here even when a flag is
    // missing behind it.
    record.strPassword = ReadStoredPassword(password);
    SecureZeroMemory(&text[0], text.size());
    return complete;
}

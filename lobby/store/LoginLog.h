// The logins the lobby remembers between runs, in logInfo.xml in the program
// folder: per user name the user's number and, enciphered under a key made
// from the name, the password and three flags, newest first; and the three
// names used most recently. The password is kept only for a user who chose
// the automatic login, and then protected for the current Windows user
// inside the enciphered text. User-interface thread only; needs COM.
#pragma once

#include <string>
#include <vector>

#include "store/LoginRecord.h"
#include "net/xml/XmlDom.h"

// Creates or truncates the file and writes the 71-byte template; false when
// the file cannot be opened.
bool CreateLoginLogFile(const std::string& path);

class CLoginLog
{
public:
    CLoginLog() = default;
    // Saves once more when anything changed.
    virtual ~CLoginLog();
    CLoginLog(const CLoginLog&) = delete;
    CLoginLog& operator=(const CLoginLog&) = delete;

    // Loads the file, replacing a missing or unreadable one by the template.
    // TRUE when the document has its LogInfo element.
    bool Open(const std::string& path);
    // Writes the document back to the file it came from; the old file stays
    // when the new one cannot be written.
    bool Save();

    // One record per saved login, newest first. FALSE when there is none.
    bool GetUserList(std::vector<stLoginRecord>& records);
    // Puts the login first and drops the older entry of the same name.
    bool AddUser(const stLoginRecord& record);
    // Puts the name first in the recent names, which keep at most three.
    bool SetLoggedUser(const std::string& userName);
    // Forgets the name in both lists; TRUE also when it was not there.
    bool RemoveUser(const std::string& userName);

    // The first child element of LogInfo with the name; empty when none.
    CXmlNode SelectNode(const std::string& name) const;
    bool WriteOtherInfo(CXmlNode otherInfo, const stLoginRecord& record);
    bool ReadOtherInfo(const CXmlNode& otherInfo, stLoginRecord& record) const;
    void PutLoggedUserName(CXmlNode loggedUser, const std::string& userName);
    void RemoveLoggedUserName(CXmlNode loggedUser, const std::string& userName);

private:
    // The child element of LogInfo with the name, appended when missing.
    CXmlNode SelectOrAppend(const char* name);
    // Walks the User elements from `first` on: one without Username is
    // removed, the first of the name is removed and ends the walk.
    void RemoveUserEntry(CXmlNode first, const std::string& userName);

    CXmlDocument m_document;
    CXmlNode m_logInfo;
    std::string m_strPath;
    bool m_bDirty = false;
};

// One registry value, addressed by a root key and the path "key\value name".
// Opening is explicit and the key closes with the object. Texts are lobby
// texts (code page 936); the registry holds them as UTF-16.
#pragma once

#include <windows.h>

#include <string>

class CRegValue
{
public:
    // Splits the path at its last backslash into key path and value name;
    // opens nothing.
    explicit CRegValue(const std::string& path, HKEY root = HKEY_LOCAL_MACHINE);
    ~CRegValue();
    CRegValue(const CRegValue&) = delete;
    CRegValue& operator=(const CRegValue&) = delete;

    // With create, creates or opens the key with full access; when that
    // fails, or without create, opens it for reading.
    bool Open(bool create);
    void Close();
    bool IsOpen() const { return m_key != nullptr; }

    // Addresses another value, as the constructor splits it. Closes the key.
    void SetPath(const std::string& path);

    // The value's type, size and bytes as stored; with no buffer only type
    // and size. False when no key is open or the value cannot be read.
    bool QueryRaw(DWORD* type, DWORD* size, BYTE* data) const;
    // Stores the bytes under the value name in the open key. False when no
    // key is open or the registry refuses, with its error as the thread's
    // last error.
    bool SetRaw(DWORD type, const void* data, DWORD size);
    // Writes the open key to the disk now rather than when the registry
    // gets round to it. False when no key is open or the registry refuses,
    // with its error as the thread's last error.
    bool Flush();

    // Opens the key for reading, reads the value as text up to its first
    // zero character and closes the key again; empty when the key or the
    // value is missing. The stored type is not looked at.
    std::string ReadString();
    // Stores the text as REG_SZ, its terminating zero counted, in the open key.
    bool WriteString(const std::string& text);

private:
    HKEY m_key = nullptr;
    HKEY m_root;
    std::string m_valueName;
    std::string m_keyPath;
};

#include "store/RegValue.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "net/util/LobbyText.h"
#include "net/util/PathUtil.h"

namespace {

// The lobby is a 64-bit program, and the 32-bit programs that share its
// records read the same view.
constexpr REGSAM kView = KEY_WOW64_64KEY;

// The registry answers with its error rather than leaving it for
// GetLastError; a refusal is left there for the caller to report.
bool Succeeded(LONG result)
{
    if (result != ERROR_SUCCESS)
        SetLastError(static_cast<DWORD>(result));
    return result == ERROR_SUCCESS;
}

} // namespace

CRegValue::CRegValue(const std::string& path, HKEY root) : m_root(root)
{
    SetPath(path);
}

CRegValue::~CRegValue()
{
    Close();
}

void CRegValue::SetPath(const std::string& path)
{
    Close();
    std::size_t slash = FindLastBackslash(path);
    if (slash == std::string::npos) {
        m_keyPath.clear();
        m_valueName = path;
    } else {
        m_keyPath = path.substr(0, slash);
        m_valueName = path.substr(slash + 1);
    }
}

bool CRegValue::Open(bool create)
{
    Close();
    std::wstring keyPath = WideFromLobby(m_keyPath);
    if (create && RegCreateKeyExW(m_root, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS | kView, nullptr, &m_key, nullptr) == ERROR_SUCCESS)
        return true;
    m_key = nullptr;
    if (RegOpenKeyExW(m_root, keyPath.c_str(), 0, KEY_READ | kView, &m_key) == ERROR_SUCCESS)
        return true;
    m_key = nullptr;
    return false;
}

void CRegValue::Close()
{
    if (m_key) {
        RegCloseKey(m_key);
        m_key = nullptr;
    }
}

bool CRegValue::QueryRaw(DWORD* type, DWORD* size, BYTE* data) const
{
    return m_key && RegQueryValueExW(m_key, WideFromLobby(m_valueName).c_str(), nullptr, type, data, size) ==
                        ERROR_SUCCESS;
}

bool CRegValue::SetRaw(DWORD type, const void* data, DWORD size)
{
    return Succeeded(m_key ? RegSetValueExW(m_key, WideFromLobby(m_valueName).c_str(), 0, type,
                                            static_cast<const BYTE*>(data), size)
                           : ERROR_INVALID_HANDLE);
}

bool CRegValue::Flush()
{
    return Succeeded(m_key ? RegFlushKey(m_key) : ERROR_INVALID_HANDLE);
}

std::string CRegValue::ReadString()
{
    std::string text;
    DWORD size = 0;
    if (Open(false) && QueryRaw(nullptr, &size, nullptr)) {
        // The value may lack a terminating zero and may end in half a
        // character (an odd byte count): only the whole characters the
        // registry returned are looked at, up to the first zero.
        std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
        DWORD filled = size;
        if (QueryRaw(nullptr, &filled, reinterpret_cast<BYTE*>(buffer.data()))) {
            const size_t characters = std::min<size_t>(filled, size) / sizeof(wchar_t);
            text = LobbyFromWide(buffer.data(), wcsnlen(buffer.data(), characters));
        }
    }
    Close();
    return text;
}

bool CRegValue::WriteString(const std::string& text)
{
    std::wstring wide = WideFromLobby(text);
    return SetRaw(REG_SZ, wide.c_str(), static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
}

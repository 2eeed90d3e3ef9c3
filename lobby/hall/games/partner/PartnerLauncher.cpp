/*
 * Finds a partner game's program through the registry and starts it with a credential made from
 * the user's password. Launch is the main path: it splits the program path, hashes the password,
 * chooses the credential by game code, formats the command line and creates the process, returning
 * false at the first of these steps that reports failure. The digests, the library's outputs and
 * the command line end up in CWipedText buffers, whose destructor zeroes them on early returns
 * too.
 */
#include "partner/PartnerLauncher.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "FunctionCast.h"
#include "net/codec/Md5.h"
#include "net/util/FileUtil.h"
#include "partner/PartnerRules.h"
#include "store/ComponentRules.h"
#include "store/RegValue.h"

namespace {

using EncryptUserFunction = int (*)(const char* input, char* output1, char* output2);

// Zeroes a text before it goes, so no copy of a credential outlives its use.
class CWipedText
{
public:
    CWipedText() = default;
    explicit CWipedText(size_t size) : m_bytes(size, '\0') {}
    ~CWipedText() { Wipe(); }
    CWipedText(const CWipedText&) = delete;
    CWipedText& operator=(const CWipedText&) = delete;

    void Wipe()
    {
        // SecureZeroMemory is not optimised away, as a plain memset on memory about to be freed
        // may be. The size stays as it was, so a wiped buffer is full of zero bytes, not empty.
        if (!m_bytes.empty())
            ::SecureZeroMemory(m_bytes.data(), m_bytes.size());
    }
    char* Data() { return m_bytes.data(); }
    void Swap(CWipedText& other) { m_bytes.swap(other.m_bytes); }
    size_t Size() const { return m_bytes.size(); }
    // Takes the text and wipes the caller's string.
    void Take(std::string& text)
    {
        // The old bytes are zeroed first because assign may move to a larger block and free the
        // old one with its contents.
        Wipe();
        m_bytes.assign(text.begin(), text.end());
        m_bytes.push_back('\0');
        // clear() alone would leave the characters in the string's storage, so they are
        // overwritten before it.
        if (!text.empty())
            ::SecureZeroMemory(&text[0], text.size());
        text.clear();
    }

private:
    std::vector<char> m_bytes;
};

// Formats straight into a wiped buffer, so no intermediate copy of the
// credentials is left behind in freed memory.
template <typename... Texts>
void FormatInto(CWipedText& target, const char* format, const Texts*... texts)
{
    // The first pass only measures: the length comes back without the terminator, hence the + 1.
    // An error return is negative and is raised to 0, so the buffer has at least one byte.
    const int length = std::snprintf(nullptr, 0, format, texts...);
    CWipedText text(static_cast<size_t>(std::max(length, 0)) + 1);
    std::snprintf(text.Data(), text.Size(), format, texts...);
    // After the swap the local text holds the target's former bytes, and its destructor wipes
    // them.
    target.Swap(text);
}

// The lower-case password's MD5 as 32 hex digits; false for a password the
// digest refuses (too long).
bool PasswordDigest(const std::string& password, CWipedText& digest)
{
    CWipedText lower;
    std::string copy = password;
    std::transform(copy.begin(), copy.end(), copy.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    lower.Take(copy);
    std::string hex;
    const bool ok = Md5HexOfString(lower.Data(), hex);
    // Taken even when the digest was refused, so that whatever hex holds is wiped as well.
    digest.Take(hex);
    return ok;
}

} // namespace

std::string CPartnerLauncher::GetExePath(const std::string& gameCode)
{
    if (!IsPlainComponentName(gameCode))
        return std::string();
    return CleanExePath(CRegValue("SOFTWARE\\Corvantis\\LumoGame\\" + gameCode + "\\EXEPATH").ReadString());
}

bool CPartnerLauncher::IsInstalled(const std::string& gameCode)
{
    const std::string path = GetExePath(gameCode);
    return !path.empty() && FileExists(path);
}

bool CPartnerLauncher::SplitExePath(const std::string& gameCode, std::string& folder, std::string& file)
{
    return SplitProgramPath(GetExePath(gameCode), folder, file);
}

int CPartnerLauncher::CallEncryptUser(const std::string& folder, const char* input, char* output1, char* output2)
{
    // By its full path only: never a library of the same name elsewhere.
    const std::string path = folder + "\\CheckPwd.dll";
    // With this flag the library's own dependencies are looked for in its folder first, not in the
    // lobby program's folder.
    HMODULE library = ::LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!library)
        return -1;
    auto encrypt = FunctionCast<EncryptUserFunction>(::GetProcAddress(library, "EncryptUser"));
    int result = -1;
    if (encrypt) {
        // A non-zero answer from EncryptUser is its success and becomes 0 here; a zero answer
        // becomes -2.
        result = encrypt(input, output1, output2) ? 0 : -2;
        // The partner's texts end inside their buffers, whatever it wrote.
        output1[kOutput1Size - 1] = '\0';
        output2[kOutput2Size - 1] = '\0';
    }
    ::FreeLibrary(library);
    return result;
}

bool CPartnerLauncher::Launch(const std::string& gameCode, const std::string& userName, const std::string& password)
{
    std::string folder, file;
    if (!SplitExePath(gameCode, folder, file))
        return false;
    // Quoted because the folder may contain blanks, which would otherwise split the program's name
    // into several arguments.
    const std::string quoted = "\"" + folder + "\\" + file + "\"";
    CWipedText digest;
    if (!PasswordDigest(password, digest))
        return false;

    CWipedText commandLine;
    switch (PartnerCredentialOf(gameCode)) {
    case enPartnerCredential::EncryptUser: {
        // CallEncryptUser writes a terminator at index 254 of the first buffer and 53 of the
        // second, so neither may be smaller than these constants.
        CWipedText output1(kOutput1Size), output2(kOutput2Size);
        if (CallEncryptUser(folder, digest.Data(), output1.Data(), output2.Data()) != 0)
            return false;
        // The second output goes before the user name and the first after it: outputs A and B for
        // user joe give B,joe@QX,A behind the quoted program.
        FormatInto(commandLine, "%s %s,%s@QX,%s", quoted.c_str(), output2.Data(), userName.c_str(), output1.Data());
        break;
    }
    case enPartnerCredential::DoubleDigest: {
        std::string hex;
        // The input is the digest's hex text, so its 32 characters are hashed, not the 16 raw
        // bytes.
        Md5HexOfString(digest.Data(), hex);
        CWipedText twice;
        twice.Take(hex);
        FormatInto(commandLine, "%s %s@QX,%s", quoted.c_str(), userName.c_str(), twice.Data());
        break;
    }
    case enPartnerCredential::None:
        return false;
    }

    const std::string program = folder + "\\" + file;
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    // The program is named apart from the command line, so Windows need not work it out from that
    // text, and the client starts with its own folder as current directory.
    const BOOL started = ::CreateProcessA(program.c_str(), commandLine.Data(), nullptr, nullptr, FALSE, 0, nullptr,
                                          folder.c_str(), &startup, &process);
    commandLine.Wipe();
    if (!started)
        return false;
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return true;
}

// Starts the client of a partner company's game: its program comes from the
// game's registry record (EXEPATH), and the logged-in user rides on its
// command line with a credential the partner's client checks. The password
// and everything made from it live only in buffers that are wiped once the
// process is created; nothing of it is logged or kept.
#pragma once

#include <string>

class CPartnerLauncher
{
public:
    virtual ~CPartnerLauncher() = default;

    // EXEPATH of the game's record, cleaned of blanks and quotes; empty when
    // the value is missing or the code is not a plain name.
    std::string GetExePath(const std::string& gameCode);
    // The program opens for reading.
    bool IsInstalled(const std::string& gameCode);
    bool SplitExePath(const std::string& gameCode, std::string& folder, std::string& file);
    // Runs the partner's EncryptUser of folder\CheckPwd.dll on the input
    // into the two buffers (255 and 54 bytes), each read as a text inside
    // its size. 0 when it succeeded, -2 when it refused, -1 when the
    // library or the export is missing.
    int CallEncryptUser(const std::string& folder, const char* input, char* output1, char* output2);
    // Starts the game for the login; true when the process was created.
    bool Launch(const std::string& gameCode, const std::string& userName, const std::string& password);

    static constexpr size_t kOutput1Size = 255;
    static constexpr size_t kOutput2Size = 54;
};

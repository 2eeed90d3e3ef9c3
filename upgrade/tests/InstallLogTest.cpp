// Every kind of note the upgrade agent's failure log shows a path or an
// address in, given each form of a location with a secret planted in its
// user name, password, query and fragment: no planted secret reaches the
// log, from GB2312 text or from UTF-16 (the full-width "＠" among them).
#include <gtest/gtest.h>
#include <windows.h>
#include <winhttp.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DownloadFolder.h"
#include "InstallFailure.h"
#include "PlantedSecretForms.h"
#include "net/util/LobbyText.h"

namespace {

// Each way a note names a location.
void NoteEveryKind(const std::wstring& location)
{
    NoteRefusal("拒绝", location);
    NoteHttpStatus("请求升级列表", location, 404);
    NoteInstallFailure("写文件", location, ERROR_ACCESS_DENIED);
    NoteCabinetError("解压", location, 3);
    NoteLink("暂存", L"C:\\Games\\game\\data", location);
    NoteLink("暂存", location, L"C:\\Games\\game\\data");
}

std::string ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A fresh folder for a component's log in the temporary folder.
std::filesystem::path FreshLogFolder(const wchar_t* name)
{
    wchar_t temp[MAX_PATH];
    if (GetTempPathW(MAX_PATH, temp) == 0)
        return {};
    const std::filesystem::path folder = std::filesystem::path(temp) / name / L"game";
    std::filesystem::remove_all(folder.parent_path());
    std::filesystem::create_directories(folder);
    return folder;
}

// The text the log gives after "错误 N (" on the note's line, up to its
// ")"; empty when the number stands bare.
std::string LoggedErrorText(const std::string& log, DWORD error)
{
    const std::string number = "错误 " + std::to_string(error);
    const std::size_t at = log.find(number + " (");
    if (at == std::string::npos)
        return std::string();
    const std::size_t from = at + number.size() + 2;
    const std::size_t lineEnd = log.find("\r\n", from);
    const std::size_t close = log.rfind(')', lineEnd);
    return close == std::string::npos || close < from ? std::string() : log.substr(from, close - from);
}

}  // namespace

// The web client's errors a download can end with, each logged with a text
// of what it means, whether the system has one or not (Wine's has none for
// most, and WinInet's texts for 12100 to 12103 mean something else).
TEST(InstallLog, EveryWinHttpErrorIsLoggedWithItsText)
{
    const std::filesystem::path folder = FreshLogFolder(L"lumo-install-log-errors");
    ASSERT_FALSE(folder.empty());
    const CDownloadFolder noDownloads;
    const DWORD errors[] = {
        ERROR_WINHTTP_TIMEOUT,
        ERROR_WINHTTP_NAME_NOT_RESOLVED,
        ERROR_WINHTTP_CANNOT_CONNECT,
        ERROR_WINHTTP_CONNECTION_ERROR,
        ERROR_WINHTTP_CANNOT_CALL_BEFORE_OPEN,
        ERROR_WINHTTP_CANNOT_CALL_BEFORE_SEND,
        ERROR_WINHTTP_CANNOT_CALL_AFTER_SEND,
        ERROR_WINHTTP_CANNOT_CALL_AFTER_OPEN,
        ERROR_WINHTTP_INVALID_SERVER_RESPONSE,
        ERROR_WINHTTP_REDIRECT_FAILED,
        ERROR_WINHTTP_SECURE_CHANNEL_ERROR,
        ERROR_WINHTTP_SECURE_INVALID_CA,
        ERROR_WINHTTP_SECURE_FAILURE,
        ERROR_WINHTTP_HEADER_SIZE_OVERFLOW,
    };
    for (const DWORD error : errors) {
        std::filesystem::remove(InstallLogPath(folder.wstring()));
        ClearInstallFailures();
        NoteInstallFailure("请求升级包", L"http://127.0.0.1:1/pkg/103.cab", error);
        ASSERT_TRUE(WriteInstallFailureLog(folder.wstring(), noDownloads, 103, "下载升级包")) << error;
        const std::string log = ReadWholeFile(InstallLogPath(folder.wstring()));
        EXPECT_NE(LoggedErrorText(log, error), "") << error << "\n" << log;
    }
    std::filesystem::remove_all(folder.parent_path());
}

TEST(InstallLog, NoPlantedSecretReachesTheLogInAnyForm)
{
    const std::filesystem::path folder = FreshLogFolder(L"lumo-install-log-test");
    ASSERT_FALSE(folder.empty());
    const CDownloadFolder noDownloads;

    std::vector<std::pair<std::string, std::wstring>> rows;
    for (const stPlantedSecretForm& form : PlantedSecretForms())
        rows.emplace_back(form.name, WideFromLobby(form.text));
    // The same forms as the agent meets them in UTF-16, with the
    // full-width "＠" (U+FF20) for "@".
    for (const stPlantedSecretForm& form : PlantedSecretForms()) {
        std::wstring wide = WideFromLobby(form.text);
        for (wchar_t& c : wide) {
            if (c == L'@')
                c = 0xFF20;
        }
        rows.emplace_back(std::string(form.name) + ", UTF-16 full-width @", wide);
    }
    for (const auto& row : rows) {
        std::filesystem::remove(InstallLogPath(folder.wstring()));
        ClearInstallFailures();
        NoteEveryKind(row.second);
        ASSERT_TRUE(WriteInstallFailureLog(folder.wstring(), noDownloads, 103, "下载升级包")) << row.first;
        const std::string log = ReadWholeFile(InstallLogPath(folder.wstring()));
        EXPECT_NE(std::string::npos, log.find("HTTP 状态 404")) << row.first << "\n" << log;
        EXPECT_EQ(std::string::npos, log.find(kPlantedSecret)) << row.first << "\n" << log;
    }
    std::filesystem::remove_all(folder.parent_path());
}

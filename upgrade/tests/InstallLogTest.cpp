// Every kind of note the upgrade agent's failure log shows a path or an
// address in, given each form of a location with a secret planted in its
// user name, password, query and fragment: no planted secret reaches the
// log, from GB2312 text or from UTF-16 (the full-width "＠" among them).
#include <gtest/gtest.h>
#include <windows.h>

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

}  // namespace

TEST(InstallLog, NoPlantedSecretReachesTheLogInAnyForm)
{
    wchar_t temp[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    const std::filesystem::path folder = std::filesystem::path(temp) / L"lumo-install-log-test" / L"game";
    std::filesystem::remove_all(folder.parent_path());
    std::filesystem::create_directories(folder);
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

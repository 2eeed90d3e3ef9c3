// The read-only openers that the agent's file gate allows outside it: what
// each opens cannot be changed through it, whatever its caller asks.
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>
#include <wrl/client.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "net/util/ReadOnlyFile.h"
#include "PackageStorage.h"

namespace {

using Microsoft::WRL::ComPtr;

const std::string kBytes = "lumo read-only";

class ReadOnlyWrappers : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH];
        ASSERT_NE(GetTempPathW(MAX_PATH, temp), 0u);
        m_folder = std::filesystem::path(temp) / (L"lumo-read-only-" + std::to_wstring(GetCurrentProcessId()));
        std::filesystem::create_directories(m_folder);
        std::ofstream(m_folder / L"plain.txt", std::ios::binary) << kBytes;
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string Bytes(const std::wstring& name) const
    {
        std::ifstream in(m_folder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path m_folder;
};

TEST_F(ReadOnlyWrappers, AFileOpenedToReadTakesNoChange)
{
    const std::wstring path = (m_folder / L"plain.txt").wstring();
    struct Case {
        const char* name;
        DWORD share, flags;
    } cases[] = {
        {"plain", FILE_SHARE_READ, FILE_ATTRIBUTE_NORMAL},
        {"others may write", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_FLAG_SEQUENTIAL_SCAN},
        {"delete on close asked", FILE_SHARE_READ | FILE_SHARE_DELETE, FILE_FLAG_DELETE_ON_CLOSE},
    };
    for (const Case& c : cases) {
        HANDLE file = OpenFileToRead(path, c.share, c.flags);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << c.name;
        DWORD written = 0;
        EXPECT_FALSE(WriteFile(file, "x", 1, &written, nullptr)) << c.name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << c.name;
        EXPECT_FALSE(SetEndOfFile(file)) << c.name;
        FILE_DISPOSITION_INFO disposition = {TRUE};
        EXPECT_FALSE(SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition))
            << c.name;
        CloseHandle(file);
        EXPECT_EQ(Bytes(L"plain.txt"), kBytes) << c.name;
    }
    EXPECT_EQ(OpenFileToRead((m_folder / L"missing.txt").wstring(), FILE_SHARE_READ), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(std::filesystem::exists(m_folder / L"missing.txt"));
}

TEST_F(ReadOnlyWrappers, APackageOpenedToReadTakesNoChange)
{
    const std::wstring path = (m_folder / L"package.pak").wstring();
    {
        ComPtr<IStorage> storage;
        ComPtr<IStream> stream;
        ASSERT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage),
                  S_OK);
        ASSERT_EQ(storage->CreateStream(L"a.txt", STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream), S_OK);
        ASSERT_EQ(stream->Write(kBytes.data(), static_cast<ULONG>(kBytes.size()), nullptr), S_OK);
    }
    const std::string before = Bytes(L"package.pak");
    HANDLE file = OpenFileToRead(path, FILE_SHARE_READ);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    {
        ComPtr<IStorage> package;
        ASSERT_EQ(OpenPackageFile(file, &package), S_OK);
        ComPtr<IStream> stream;
        ComPtr<IStorage> child;
        EXPECT_TRUE(FAILED(package->CreateStream(L"b.txt", STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream)));
        EXPECT_TRUE(FAILED(package->CreateStorage(L"folder", STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &child)));
        EXPECT_TRUE(FAILED(package->OpenStream(L"a.txt", nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &stream)));
        EXPECT_TRUE(FAILED(package->DestroyElement(L"a.txt")));
        EXPECT_TRUE(FAILED(package->RenameElement(L"a.txt", L"c.txt")));
        package->Commit(STGC_DEFAULT);
    }
    CloseHandle(file);
    EXPECT_EQ(Bytes(L"package.pak"), before);
}

} // namespace

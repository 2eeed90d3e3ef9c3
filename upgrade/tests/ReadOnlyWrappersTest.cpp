// The read-only openers that the agent's file gate allows outside it: what
// each opens cannot be changed through it.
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
        HANDLE (*open)(const std::wstring&);
    } cases[] = {
        {"alone", OpenFileToRead},
        {"while others write", OpenFileToReadWhileWritten},
    };
    for (const Case& c : cases) {
        HANDLE file = c.open(path);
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
    for (const Case& c : cases)
        EXPECT_EQ(c.open((m_folder / L"missing.txt").wstring()), INVALID_HANDLE_VALUE) << c.name;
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
    HANDLE file = OpenFileToRead(path);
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

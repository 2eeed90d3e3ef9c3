// One registry value: how a path splits, opening, raw access and reading
// texts of every stored size.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "store/RegValue.h"

namespace {

// A fresh private key under HKEY_CURRENT_USER for each test.
class RegValueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_path = L"Software\\LumoTests\\RegValue-" + std::to_wstring(GetCurrentProcessId());
        RegDeleteTreeW(HKEY_CURRENT_USER, m_path.c_str());
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, m_path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                                 nullptr, &m_root, nullptr));
    }
    void TearDown() override
    {
        RegCloseKey(m_root);
        RegDeleteTreeW(HKEY_CURRENT_USER, m_path.c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, m_path.c_str());
    }

    void StoreBytes(const wchar_t* key, const wchar_t* name, const void* bytes, DWORD size)
    {
        HKEY sub = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(m_root, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr));
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(sub, name, 0, REG_SZ, static_cast<const BYTE*>(bytes), size));
        RegCloseKey(sub);
    }

    std::wstring m_path;
    HKEY m_root = nullptr;
};

TEST_F(RegValueTest, PathSplitsAtTheLastBackslash)
{
    CRegValue value("SOFTWARE\\Corvantis\\LumoGame\\vidudezo\\version", m_root);
    ASSERT_TRUE(value.Open(true));
    const DWORD version = 113;
    ASSERT_TRUE(value.SetRaw(REG_DWORD, &version, sizeof version));
    value.Close();

    DWORD stored = 0, size = sizeof stored;
    EXPECT_EQ(ERROR_SUCCESS, RegGetValueW(m_root, L"SOFTWARE\\Corvantis\\LumoGame\\vidudezo", L"version",
                                          RRF_RT_REG_DWORD, nullptr, &stored, &size));
    EXPECT_EQ(113u, stored);

    // Without a backslash the whole text is the value name of the root key.
    CRegValue bare("plain", m_root);
    ASSERT_TRUE(bare.Open(false));
    ASSERT_TRUE(bare.WriteString("x") == false);  // opened for reading only
    bare.Close();
    ASSERT_TRUE(bare.Open(true));
    ASSERT_TRUE(bare.WriteString("值"));
    EXPECT_EQ("值", bare.ReadString());
}

TEST_F(RegValueTest, CreateFallsBackToReadingAnExistingKey)
{
    StoreBytes(L"ro", L"name", L"abc", 8);
    HKEY readOnlyRoot = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, m_path.c_str(), 0, KEY_READ, &readOnlyRoot));
    CRegValue value("ro\\name", readOnlyRoot);
    EXPECT_TRUE(value.Open(true));
    DWORD size = 0;
    EXPECT_TRUE(value.QueryRaw(nullptr, &size, nullptr));
    EXPECT_EQ(8u, size);
    value.Close();

    CRegValue missing("absent\\name", readOnlyRoot);
    EXPECT_FALSE(missing.Open(false));
    EXPECT_EQ("", missing.ReadString());
    RegCloseKey(readOnlyRoot);
}

TEST_F(RegValueTest, ClosedObjectLeavesTheBufferAlone)
{
    CRegValue value("k\\v", m_root);
    BYTE buffer[4] = {1, 2, 3, 4};
    DWORD size = sizeof buffer, type = 77;
    EXPECT_FALSE(value.QueryRaw(&type, &size, buffer));
    EXPECT_EQ(77u, type);
    EXPECT_EQ(sizeof buffer, size);
    EXPECT_EQ(1, buffer[0]);
    EXPECT_EQ(4, buffer[3]);
    EXPECT_FALSE(value.SetRaw(REG_DWORD, buffer, 4));
}

// Texts stored with and without their terminating zero, and values of odd
// byte counts (half a character at the end): the text ends at the first
// zero or at the last whole character, never beyond the stored bytes.
TEST_F(RegValueTest, ReadStringStaysInsideTheValue)
{
    const wchar_t text[] = {L'A', L'B', L'C', L'D', L'\0', L'X', L'Y'};
    const struct
    {
        DWORD bytes;
        const char* expected;
    } cases[] = {
        {0, ""}, {1, ""}, {2, "A"}, {3, "A"}, {4, "AB"}, {5, "AB"}, {7, "ABC"}, {8, "ABCD"}, {9, "ABCD"},
        {10, "ABCD"}, {14, "ABCD"},
    };
    for (const auto& c : cases) {
        StoreBytes(L"sizes", L"v", text, c.bytes);
        CRegValue value("sizes\\v", m_root);
        EXPECT_EQ(c.expected, value.ReadString()) << c.bytes << " bytes";
        EXPECT_FALSE(value.IsOpen());
    }

    // Long values with an odd size, many times, so a read past the end would
    // meet what the heap holds there.
    std::wstring longText(3000, L'z');
    for (int round = 0; round < 50; ++round) {
        StoreBytes(L"sizes", L"long", longText.data(), static_cast<DWORD>(longText.size() * 2 - 1));
        CRegValue value("sizes\\long", m_root);
        EXPECT_EQ(std::string(2999, 'z'), value.ReadString());
    }
}

} // namespace

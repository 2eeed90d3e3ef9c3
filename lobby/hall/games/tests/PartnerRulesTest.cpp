#include <gtest/gtest.h>

#include "partner/PartnerRules.h"

TEST(PartnerRulesTest, CredentialFollowsTheCodeInAnyCase)
{
    const struct
    {
        const char* code;
        enPartnerCredential credential;
    } cases[] = {
        {"tjpk", enPartnerCredential::EncryptUser},  {"FWTJ", enPartnerCredential::EncryptUser},
        {"MoJie", enPartnerCredential::DoubleDigest}, {"mojie2", enPartnerCredential::None},
        {"", enPartnerCredential::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PartnerCredentialOf(c.code), c.credential) << c.code;
}

TEST(PartnerRulesTest, ExePathLosesBlanksAndQuotes)
{
    EXPECT_EQ(CleanExePath("  \"C:\\Games\\tj pk\\tj.exe\"  "), "C:\\Games\\tj pk\\tj.exe");
    EXPECT_EQ(CleanExePath("C:\\tj.exe"), "C:\\tj.exe");
    EXPECT_EQ(CleanExePath("   "), "");
    EXPECT_EQ(CleanExePath("\""), "\"");
    std::string folder, file;
    EXPECT_TRUE(SplitProgramPath("C:\\Games\\tj.exe", folder, file));
    EXPECT_EQ(folder, "C:\\Games");
    EXPECT_EQ(file, "tj.exe");
    EXPECT_FALSE(SplitProgramPath("tj.exe", folder, file));
}

TEST(PartnerRulesTest, OnlyWebAddressesReachTheShell)
{
    const struct
    {
        const char* url;
        bool web;
    } cases[] = {
        {"http://down.example.com/tjpk.exe", true}, {"HTTPS://down.example.com/", true},
        {"http://", false},                          {"http:///etc", false},
        {"file:///C:/Windows/notepad.exe", false},   {"\\\\server\\share\\setup.exe", false},
        {"C:\\Windows\\notepad.exe", false},         {"javascript:alert(1)", false},
        {"", false},                                 {" http://x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsWebAddress(c.url), c.web) << c.url;
}

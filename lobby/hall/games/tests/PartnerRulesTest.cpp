/*
 * Checks the pure rules behind the partner launcher: which credential a game code calls for, and
 * how a stored program path is cleaned and split. Neither the registry nor an installed game is
 * needed.
 */
#include <gtest/gtest.h>

#include "partner/PartnerRules.h"

TEST(PartnerRulesTest, CredentialFollowsTheCodeInAnyCase)
{
    // The whole code must match, so mojie2 gets no credential although it begins with mojie.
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
    // A single quote mark is no pair and stays as it is.
    EXPECT_EQ(CleanExePath("\""), "\"");
    std::string folder, file;
    EXPECT_TRUE(SplitProgramPath("C:\\Games\\tj.exe", folder, file));
    EXPECT_EQ(folder, "C:\\Games");
    EXPECT_EQ(file, "tj.exe");
    EXPECT_FALSE(SplitProgramPath("tj.exe", folder, file));
}

/*
 * Feeds registry scripts as text to ParseRegistryScript and checks the tree of stScriptKey it
 * returns: names, default values, named values and removal rules. Faulty scripts have to give no
 * tree and a filled error text. The last test runs WebStart.rgs from the source folder through the
 * same parser and looks keys up by position, so reordering the keys in that script means changing
 * the indexes here.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "RegistryScript.h"

TEST(RegistryScript, ParsesKeysValuesAndRemovalRules)
{
    std::string error;
    // A doubled quote gives one quote and a doubled percent sign gives one percent sign, while
    // %MODULE% is replaced from the map. The path has a space and backslashes, which must come
    // through unchanged.
    const std::optional<stRegistryScript> script = ParseRegistryScript(
        "HKCR\n"
        "{\n"
        "  Prog.Id = s 'Some ''quoted'' Class'\n"
        "  {\n"
        "    CLSID = s '{1}'\n"
        "  }\n"
        "  NoRemove CLSID\n"
        "  {\n"
        "    ForceRemove '{1}' = s 'Class'\n"
        "    {\n"
        "      ForceRemove Programmable\n"
        "      InprocServer32 = s '%MODULE%'\n"
        "      {\n"
        "        val ThreadingModel = s 'Apartment'\n"
        "      }\n"
        "      'Per cent' = s '100%%'\n"
        "    }\n"
        "  }\n"
        "}\n",
        {{"MODULE", "C:\\Program Files\\x.dll"}}, &error);
    // The checks below index into the tree, so a failed parse has to end the test here.
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(1u, script->roots.size());
    const stScriptKey& root = script->roots[0];
    EXPECT_EQ("HKCR", root.name);
    ASSERT_EQ(2u, root.subkeys.size());

    const stScriptKey& progId = root.subkeys[0];
    EXPECT_EQ("Prog.Id", progId.name);
    EXPECT_EQ(enKeyRemoval::Normal, progId.removal);
    EXPECT_EQ("Some 'quoted' Class", progId.defaultValue.value_or(""));
    ASSERT_EQ(1u, progId.subkeys.size());
    EXPECT_EQ("{1}", progId.subkeys[0].defaultValue.value_or(""));

    const stScriptKey& clsid = root.subkeys[1];
    EXPECT_EQ(enKeyRemoval::NoRemove, clsid.removal);
    // A key written without an equals sign has no default value at all, which is not the same as
    // an empty one.
    EXPECT_FALSE(clsid.defaultValue);
    ASSERT_EQ(1u, clsid.subkeys.size());
    const stScriptKey& cls = clsid.subkeys[0];
    EXPECT_EQ("{1}", cls.name);
    EXPECT_EQ(enKeyRemoval::ForceRemove, cls.removal);
    ASSERT_EQ(3u, cls.subkeys.size());
    EXPECT_EQ("Programmable", cls.subkeys[0].name);
    EXPECT_EQ(enKeyRemoval::ForceRemove, cls.subkeys[0].removal);
    EXPECT_FALSE(cls.subkeys[0].defaultValue);
    const stScriptKey& server = cls.subkeys[1];
    EXPECT_EQ("C:\\Program Files\\x.dll", server.defaultValue.value_or(""));
    // A val entry belongs to the values of its key, as a pair of name and text, and does not count
    // as a subkey.
    ASSERT_EQ(1u, server.values.size());
    EXPECT_EQ("ThreadingModel", server.values[0].first);
    EXPECT_EQ("Apartment", server.values[0].second);
    EXPECT_EQ("Per cent", cls.subkeys[2].name);
    EXPECT_EQ("100%", cls.subkeys[2].defaultValue.value_or(""));
}

TEST(RegistryScript, RejectsFaultyScripts)
{
    const char* faulty[] = {
        "HKCR",                              // no body
        "HKCR { Key",                        // no closing brace
        "HKCR { Key = 'x' }",                // no value type
        "HKCR { Key = d '1' }",              // only strings exist
        "HKCR { Key = s 'x }",               // open quote
        "HKCR { Key = s '%NOPE%' }",         // unknown variable
        "HKCR { Key = s '%MODULE' }",        // open variable
        "HKCR { val = s 'x' }",              // value without name
        "HKCR { 'a\\b' }",                   // a path where a name belongs
        "{ }",                               // no root name
        "HKCR { } }",                        // stray brace
    };
    for (const char* text : faulty) {
        // Declared inside the loop, so that the message of one script cannot pass for the message
        // of the next.
        std::string error;
        // MODULE is defined here, so '%NOPE%' fails for its name and '%MODULE' for its missing
        // second percent sign.
        EXPECT_FALSE(ParseRegistryScript(text, {{"MODULE", "m"}}, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(RegistryScript, ServerScriptNamesTheWebStartClass)
{
    // Binary mode gives the parser the line ends as they are stored.
    std::ifstream file(LUMO_ADAPTOR_SOURCE_DIR "/WebStart.rgs", std::ios::binary);
    ASSERT_TRUE(file);
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    const std::optional<stRegistryScript> script = ParseRegistryScript(text.str(), {{"MODULE", "M.dll"}}, &error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(1u, script->roots.size());
    const std::vector<stScriptKey>& keys = script->roots[0].subkeys;
    ASSERT_EQ(3u, keys.size());
    EXPECT_EQ("LumogameAdaptor.WebStart.1", keys[0].name);
    EXPECT_EQ("LumogameAdaptor.WebStart", keys[1].name);
    EXPECT_EQ(enKeyRemoval::NoRemove, keys[2].removal);
    // Unlike the index operator, at throws when the key is missing, so a shortened script fails
    // the test instead of reading past the end.
    const stScriptKey& cls = keys[2].subkeys.at(0);
    EXPECT_EQ("{5C0B7E21-93AF-4D6E-A1C8-0F2B6D947A35}", cls.name);
    EXPECT_EQ("M.dll", cls.subkeys.at(3).defaultValue.value_or(""));
}

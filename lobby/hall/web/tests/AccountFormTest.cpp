// The account web interface's form: request addresses, the coin exchange's
// signature, replies and their values.
#include <gtest/gtest.h>

#include <climits>

#include "hall/web/AccountForm.h"

// Pins the whole address: scheme, page path and the fields in base64. The field texts are chosen
// for their last base64 group: "|a~" encodes to "fGF+" and so needs the escape, "|a?" encodes to
// "fGE/", and a text of 14 bytes ends in one "=".
TEST(AccountForm, RequestAddresses)
{
    const struct {
        const char* base;
        const char* page;
        std::string fields;
        const char* url;
    } cases[] = {
        // "+" travels as %2B, "/" and "=" unchanged.
        {"127.0.0.1:8080", "SearchCoin", "alice||a~", "http://127.0.0.1:8080/interface/SearchCoin.jsp?q=YWxpY2V8fGF%2B"},
        {"pay.lumo.example", "QueryLoan", "alice||a?", "http://pay.lumo.example/interface/QueryLoan.jsp?q=YWxpY2V8fGE/"},
        {"pay.lumo.example", "Deposit", "alice||x|y|a~z",
         "http://pay.lumo.example/interface/Deposit.jsp?q=YWxpY2V8fHh8eXxhfno="},
        // A base with its scheme is used as given.
        {"https://pay.lumo.example", "SearchCoin", "alice||a~",
         "https://pay.lumo.example/interface/SearchCoin.jsp?q=YWxpY2V8fGF%2B"},
        {"http://pay.lumo.example:81", "SearchCoin", "alice||a~",
         "http://pay.lumo.example:81/interface/SearchCoin.jsp?q=YWxpY2V8fGF%2B"},
    };
    for (const auto& each : cases) {
        std::string url;
        EXPECT_TRUE(BuildAccountRequestUrl(each.base, each.page, each.fields, url)) << each.base;
        EXPECT_EQ(each.url, url);
    }
    // Fields are joined with "||" and nothing is escaped: the single bar inside "x|y" stays, and
    // an empty last field still leaves its separator at the end.
    EXPECT_EQ("alice||3||x|y||", JoinAccountFields({"alice", "3", "x|y", ""}));
}

// The limit is 1023 characters of field text, counted before base64 makes it longer.
TEST(AccountForm, FieldTextLongerThanItsBufferIsRefusedNotCut)
{
    std::string url = "left over";
    // "alice||" takes 7 characters, so 1016 more make exactly 1023, the longest text accepted.
    const std::string longest = "alice||" + std::string(1023 - 7, 'T');
    EXPECT_TRUE(BuildAccountRequestUrl("h", "SearchCoin", longest, url));
    EXPECT_FALSE(url.empty());
    // One character more, 1024, must fail and also empty url, so that the address built by the
    // call before cannot be sent by mistake.
    EXPECT_FALSE(BuildAccountRequestUrl("h", "SearchCoin", longest + "T", url));
    EXPECT_TRUE(url.empty());
    // Empty field text is refused as well, though it would fit.
    EXPECT_FALSE(BuildAccountRequestUrl("h", "SearchCoin", "", url));
}

// The signed text is account, amount and the tail of the web query, joined by single bars. For
// "x|y|a~z" the tail is "a~z", so the first two rows sign the same text and share a digest.
TEST(AccountForm, CoinExchangeSignsThePartAfterTheLastBar)
{
    const struct {
        const char* webQuery;
        const char* digest;  // md5 of the text in the comment
    } cases[] = {
        {"x|y|a~z", "c54a33cccbd56a81efc6dbd5fe3e9968"},  // "alice|3|a~z"
        {"a~z", "c54a33cccbd56a81efc6dbd5fe3e9968"},      // no bar: the whole text
        {"x|y|", "4b41c82a9076f2ebc27531625c2c2e8b"},     // "alice|3|": nothing after the bar
    };
    for (const auto& each : cases) {
        std::string signature;
        ASSERT_TRUE(SignCoinExchange("alice", 3, each.webQuery, signature)) << each.webQuery;
        EXPECT_EQ(each.digest, signature) << each.webQuery;
    }
    std::string signature;
    // A text that is too long makes the call return false rather than sign a shortened one.
    EXPECT_FALSE(SignCoinExchange("alice", 3, std::string(300, 'x'), signature)) << "too long to sign";
}

// Separates two results: the return value says whether the reply could be read, bSuccess whether
// the portal agreed. A refusal is therefore parsed but not successful. Only a Ret of exactly "1"
// is a success, so "1 " with a trailing blank counts as a refusal, and a Ret nested inside another
// element is not found.
TEST(AccountForm, Replies)
{
    // Values come back in the order of these names, not of the document: the first row has
    // GameCoin before LumoCoin and still expects "10.6" first.
    const std::vector<const char*> coins = {"LumoCoin", "GameCoin"};
    const struct {
        const char* text;
        bool parsed;
        bool success;
        const char* error;
        std::vector<std::string> values;
    } cases[] = {
        {"<r><Ret Value=\"1\"/><GameCoin Value=\"1200\"/><LumoCoin Value=\"10.6\"/></r>", true, true, "",
         {"10.6", "1200"}},
        // The root's name does not matter; the first element of a name counts.
        {"<?xml version=\"1.0\" encoding=\"gb2312\"?><x><Ret Value=\"1\"/><LumoCoin Value=\"1\"/>"
         "<LumoCoin Value=\"2\"/><GameCoin Value=\"3\"/></x>",
         true, true, "", {"1", "3"}},
        {"<r><Ret Value=\"0\"/><Error Content=\"余额不足\"/></r>", true, false, "余额不足", {}},
        {"<r><Ret Value=\"2\"/></r>", true, false, "", {}},
        {"<r><Ret Value=\"1 \"/><LumoCoin Value=\"1\"/><GameCoin Value=\"3\"/></r>", true, false, "", {}},
        // A success that lacks a value, or its Value, fails.
        {"<r><Ret Value=\"1\"/><LumoCoin Value=\"10\"/></r>", false, false, "", {}},
        {"<r><Ret Value=\"1\"/><LumoCoin Value=\"10\"/><GameCoin Content=\"3\"/></r>", false, false, "", {}},
        {"<r><Ret/><LumoCoin Value=\"10\"/><GameCoin Value=\"3\"/></r>", false, false, "", {}},
        {"<r><LumoCoin Value=\"10\"/><GameCoin Value=\"3\"/></r>", false, false, "", {}},
        {"<r><Inner><Ret Value=\"1\"/></Inner></r>", false, false, "", {}},
        {"<r><Ret Value=\"1\"/>", false, false, "", {}},
        {"no xml", false, false, "", {}},
        {"", false, false, "", {}},
    };
    for (const auto& each : cases) {
        stAccountReply reply;
        // Old text is planted so that the rows expecting an empty error also prove that the parser
        // clears it, even when it fails.
        reply.strError = "left over";
        EXPECT_EQ(each.parsed, ParseAccountReply(each.text, coins, reply)) << each.text;
        EXPECT_EQ(each.success, reply.bSuccess) << each.text;
        EXPECT_EQ(each.error, reply.strError) << each.text;
        EXPECT_EQ(each.values, reply.values) << each.text;
    }
    stAccountReply reply;
    // A null text is a failed parse, like an empty one.
    EXPECT_FALSE(ParseAccountReply(nullptr, coins, reply));
}

TEST(AccountForm, ValueConversions)
{
    const struct {
        const char* text;
        int integer;
        int balance;
    } cases[] = {
        {"10.6", 10, 11}, {"2.5", 2, 2}, {"2.51", 2, 3}, {"1200", 1200, 1200}, {"abc", 0, 0}, {"", 0, 0},
        {" 7x", 7, 7},    {"-3", -3, -2}, {"99999999999", INT_MAX, INT_MAX},    {"1e300", 1, INT_MAX},
        {"-1e300", -1, INT_MIN}, {"nan", 0, 0},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(each.integer, AccountInteger(each.text)) << each.text;
        EXPECT_EQ(each.balance, AccountRoundedBalance(each.text)) << each.text;
    }
}

// The form the portal's account web interface shares with the
// registration pages and the profile query: a request is one address whose
// q= carries the fields joined by "||" in base64, the reply a small XML
// document whose Ret child says whether the page did it. No Win32 here.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The field text is built in a buffer of this size (with its zero): a
// longer text is refused, not cut.
constexpr std::size_t kAccountFieldBufferSize = 1024;
// Replies are read into a buffer of this size: a reply that fills it fails.
constexpr std::size_t kAccountReplyBufferSize = 1024;

// The fields joined by "||".
std::string JoinAccountFields(const std::vector<std::string>& fields);

// The request address: "http://BASE/interface/PAGE.jsp?q=" and the encoded
// fields. A base that carries "http://" or "https://" is used as given.
// False, with the address empty, when the field text is longer than its
// buffer or cannot be encoded.
bool BuildAccountRequestUrl(const std::string& base, const std::string& page, const std::string& fieldText,
                            std::string& url);

// The signature of a coin exchange: the MD5 hex digest of
// "USER|AMOUNT|PART", PART being the web query text after its last "|"
// (the whole text without one). False when the text is too long to sign.
bool SignCoinExchange(const std::string& userName, int amount, const std::string& webQuery,
                      std::string& signature);

struct stAccountReply
{
    bool bSuccess = false;            // Ret Value is "1"
    std::string strError;             // a refusal's Error Content; empty without one
    std::vector<std::string> values;  // a success's values, in the order asked
};

// Reads a reply. False when the text does not parse, has no root, no Ret
// child or no Value on it, and when a success lacks one of the value
// elements asked for or its Value: nothing is read through a missing one.
// A refusal is a reply that parsed: true, with bSuccess false.
bool ParseAccountReply(const char* text, const std::vector<const char*>& valueNames, stAccountReply& reply);

// A value as an integer the way the C library reads decimals: text that is
// no number gives 0.
int AccountInteger(const std::string& value);
// A prepaid balance with a fraction, rounded the portal's way: the integer
// part of value + 0.499 (2.5 gives 2, 2.51 gives 3).
int AccountRoundedBalance(const std::string& value);

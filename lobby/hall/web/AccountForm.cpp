/*
 * Turns account fields into a request address and the XML reply back into values, without doing
 * any network work itself. A caller joins the fields, builds the address, fetches it elsewhere and
 * passes the text to ParseAccountReply, which yields strings in the order asked for. The two
 * number functions then convert single strings, both through one clamp to the range of int.
 * Nothing is kept between calls.
 */
#include "hall/web/AccountForm.h"

#include <climits>
#include <cstdlib>

#include <tinyxml.h>

#include "net/codec/Base64.h"
#include "net/codec/Md5.h"
#include "net/xml/BoundedXmlDocument.h"

std::string JoinAccountFields(const std::vector<std::string>& fields)
{
    std::string text;
    // An empty field keeps its place, since the separator depends only on the index: "a", "" and
    // "b" give "a||||b".
    for (std::size_t i = 0; i < fields.size(); ++i)
        text += (i ? "||" : "") + fields[i];
    return text;
}

bool BuildAccountRequestUrl(const std::string& base, const std::string& page, const std::string& fieldText,
                            std::string& url)
{
    url.clear();
    // The buffer size includes the terminating zero, so 1023 bytes is the longest text accepted.
    // An empty text is refused as well.
    std::string encoded;
    if (fieldText.empty() || fieldText.size() >= kAccountFieldBufferSize ||
        !Base64EncodeToString(fieldText.data(), fieldText.size(), encoded))
        return false;
    const bool hasScheme = base.compare(0, 7, "http://") == 0 || base.compare(0, 8, "https://") == 0;
    url = (hasScheme ? base : "http://" + base) + "/interface/" + page + ".jsp?q=" + encoded;
    return true;
}

bool SignCoinExchange(const std::string& userName, int amount, const std::string& webQuery, std::string& signature)
{
    // Only the last bar counts: user "ann", amount 50 and query text "x|y|z" sign "ann|50|z".
    const std::size_t bar = webQuery.rfind('|');
    const std::string part = bar == std::string::npos ? webQuery : webQuery.substr(bar + 1);
    const std::string text = userName + "|" + std::to_string(amount) + "|" + part;
    return Md5HexOfString(text.c_str(), signature);
}

namespace {

// Null covers both a missing child and a missing attribute. The text belongs to the document, so
// callers copy it while the document lives.
const char* ValueOf(const TiXmlElement* root, const char* name, const char* attribute)
{
    const TiXmlElement* element = root->FirstChildElement(name);
    return element ? element->Attribute(attribute) : nullptr;
}

}  // namespace

bool ParseAccountReply(const char* text, const std::vector<const char*>& valueNames, stAccountReply& reply)
{
    reply = stAccountReply();
    if (!text)
        return false;
    CBoundedXmlDocument document;
    document.Parse(text, nullptr, TIXML_ENCODING_LEGACY);
    const TiXmlElement* root = document.RootElement();
    if (document.Error() || !root)
        return false;
    const char* ret = ValueOf(root, "Ret", "Value");
    if (!ret)
        return false;
    reply.bSuccess = std::string(ret) == "1";
    if (!reply.bSuccess) {
        // A refusal ends here, before the asked values are looked for, so a refusing page need not
        // send them.
        if (const char* error = ValueOf(root, "Error", "Content"))
            reply.strError = error;
        return true;
    }
    for (const char* name : valueNames) {
        const char* value = ValueOf(root, name, "Value");
        if (!value) {
            // Drops the values read so far and the success flag, so a failed read leaves no
            // half-filled reply.
            reply = stAccountReply();
            return false;
        }
        reply.values.push_back(value);
    }
    return true;
}

namespace {

// Values beyond an int's range stop at its ends (and a fraction that is no
// number, NaN, at 0) rather than overflow.
int ClampToInt(double value)
{
    // NaN is the only value unequal to itself. It would fail both range tests below and reach the
    // cast, which is undefined for it.
    if (!(value == value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

// strtoll stops at the first character that is no digit and at the ends of its own range; the
// clamp then narrows the result, so "9999999999" gives INT_MAX.
int AccountInteger(const std::string& value) { return ClampToInt(static_cast<double>(std::strtoll(value.c_str(), nullptr, 10))); }

int AccountRoundedBalance(const std::string& value) { return ClampToInt(std::strtod(value.c_str(), nullptr) + 0.499); }

// The forms in which a text may end its user part (a user name and a
// password before the host), as one reader of addresses or another takes
// them: a browser, WinInet and WinHTTP, a server that decodes an address
// once more, a lax UTF-8 decoder, a reader that folds full-width forms.
// Each is a separator a log must look for before it cuts anything.
#pragma once

#include <string>
#include <vector>

struct stUserPartEndForm
{
    const char* name;
    std::string form;
};

inline std::vector<stUserPartEndForm> UserPartEndForms()
{
    return {
        {"@", "@"},
        {"percent-encoded", "%40"},
        {"encoded twice", "%2540"},
        {"encoded three times", "%252540"},
        {"encoded twice in parts", "%25%34%30"},
        {"digit encoded after a percent sign", "%%340"},
        {"last digit encoded", "%4%30"},
        {"%u form", "%u0040"},
        {"%U form", "%U0040"},
        {"%u form of the percent sign", "%u002540"},
        {"%u form encoded", "%25u0040"},
        {"UTF-8 full-width", "\xEF\xBC\xA0"},
        {"UTF-8 small", "\xEF\xB9\xAB"},
        {"UTF-8 full-width encoded", "%EF%BC%A0"},
        {"UTF-8 small encoded, lower case", "%ef%b9%ab"},
        {"UTF-8 full-width, last byte encoded", "\xEF\xBC%A0"},
        {"%u form of full-width", "%uFF20"},
        {"%u form of small, lower case", "%ufe6b"},
        {"GB2312 full-width", "\xA3\xC0"},
        {"GBK small", "\xA9\x88"},
        {"GB2312 full-width encoded", "%A3%C0"},
        {"GBK small encoded, lower case", "%a9%88"},
        {"overlong UTF-8, two bytes", "\xC1\x80"},
        {"overlong UTF-8, three bytes", "\xE0\x81\x80"},
        {"overlong UTF-8, four bytes", "\xF0\x80\x81\x80"},
        {"overlong UTF-8 encoded", "%C1%80"},
        {"tab inside", "%4\t0"},
        {"line break inside", "%\r\n40"},
        {"line break inside UTF-8", "\xEF\n\xBC\xA0"},
    };
}

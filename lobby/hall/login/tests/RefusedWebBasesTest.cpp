// Which web bases the login's message names as refused, and how it names them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hall/login/RefusedWebBases.h"

namespace {

TEST(RefusedWebBases, OnlyWhatTheAddressReaderRefuses)
{
    const std::vector<std::string> bases = {
        "http://127.0.0.1:8080/", "http://2130706433/", "http://portal.example/lumo/", "http://127.1:8080/",
        "http://evil.example@127.0.0.1/", "ftp://127.0.0.1/", "https://[::1]:8443/", "portal.example/",
    };
    EXPECT_EQ((std::vector<std::string>{"http://2130706433/", "http://127.1:8080/", "http://evil.example@127.0.0.1/",
                                        "ftp://127.0.0.1/", "portal.example/"}),
              RefusedWebBases(bases));
}

struct TextCase
{
    const char* name;
    std::vector<std::string> refused;
    std::string text;
};

class NoLoginServerTextTest : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(NoLoginServerTextTest, KeepsTheMessageAndNamesTheAddresses)
{
    EXPECT_EQ(GetParam().text, NoLoginServerText(GetParam().refused));
}

const TextCase kTexts[] = {
    {"NoneRefused", {}, "没有读取到登录服务器配置"},
    {"OneRefused", {"http://2130706433/"}, "没有读取到登录服务器配置\n不接受的地址:http://2130706433/"},
    {"TwoRefused",
     {"http://0x7f000001/", "http://127.0.0.1:80@evil.example/"},
     "没有读取到登录服务器配置\n不接受的地址:http://0x7f000001/\n不接受的地址:http://evil.example/"},
    {"FirstThreeOfMany",
     {"http://a@b/", "http://c@d/", "http://e@f/", "http://g@h/"},
     "没有读取到登录服务器配置\n不接受的地址:http://b/\n不接受的地址:http://d/\n不接受的地址:http://f/\n..."},
    // A user part, a password above all, is never shown; nor is a query.
    {"UserPartAndQueryNotShown", {"http://user:SECRET@127.0.0.1/?token=SECRET"},
     "没有读取到登录服务器配置\n不接受的地址:http://127.0.0.1/"},
    {"PasswordWithAHashNotShown", {"http://user:SEC#RET@127.0.0.1/"}, "没有读取到登录服务器配置\n不接受的地址:(地址,30字节)"},
    // A line break in the address would break the message's lines.
    {"ControlCharactersEscaped", {"http://a\r\nb/\t"}, "没有读取到登录服务器配置\n不接受的地址:http://a%0D%0Ab/%09"},
    {"LongAddressCut", {"http://x/" + std::string(200, 'p')},
     "没有读取到登录服务器配置\n不接受的地址:http://x:80/" + std::string(68, 'p') + "..."},
    // A Chinese character the cut would split goes whole.
    {"CutNeverSplitsACharacter", {"http://x/" + std::string(67, 'p') + "中文"},
     "没有读取到登录服务器配置\n不接受的地址:http://x:80/" + std::string(67, 'p') + "..."},
};

INSTANTIATE_TEST_SUITE_P(Table, NoLoginServerTextTest, ::testing::ValuesIn(kTexts),
                         [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

} // namespace

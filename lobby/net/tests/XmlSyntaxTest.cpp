#include <gtest/gtest.h>

#include "net/xml/XmlSyntax.h"

TEST(XmlSyntax, DeclarationData)
{
    XmlDeclaration declaration;
    ASSERT_TRUE(ParseXmlDeclarationData("version=\"1.0\" encoding=\"gb2312\" ", declaration));
    EXPECT_EQ("1.0", declaration.version);
    EXPECT_EQ("gb2312", declaration.encoding);
    EXPECT_EQ("", declaration.standalone);
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"gb2312\"?>", FormatXmlDeclaration(declaration));

    ASSERT_TRUE(ParseXmlDeclarationData(" version = '1.0'\tstandalone='yes'", declaration));
    EXPECT_EQ("", declaration.encoding);
    EXPECT_EQ("<?xml version=\"1.0\" standalone=\"yes\"?>", FormatXmlDeclaration(declaration));

    for (const char* bad : {"version=1.0", "version=\"1.0", "=\"1\"", "version", "other=\"x\""})
        EXPECT_FALSE(ParseXmlDeclarationData(bad, declaration)) << bad;
}

TEST(XmlSyntax, FindDeclaration)
{
    std::string data;
    EXPECT_EQ(40u, FindXmlDeclaration("<?xml version=\"1.0\" encoding=\"gb2312\" ?><A/>", data));
    EXPECT_EQ("version=\"1.0\" encoding=\"gb2312\" ", data);
    EXPECT_EQ(0u, FindXmlDeclaration("<A/>", data));
    EXPECT_EQ(0u, FindXmlDeclaration(" <?xml version=\"1.0\"?>", data));
    EXPECT_EQ(0u, FindXmlDeclaration("<?xml-stylesheet href=\"a\"?>", data));
    EXPECT_EQ(0u, FindXmlDeclaration("<?xml version=\"1.0\"", data));
}

TEST(XmlSyntax, CodePageOfEncoding)
{
    EXPECT_EQ(936u, CodePageOfXmlEncoding("gb2312"));
    EXPECT_EQ(936u, CodePageOfXmlEncoding("GB2312"));
    EXPECT_EQ(936u, CodePageOfXmlEncoding("GBK"));
    EXPECT_EQ(54936u, CodePageOfXmlEncoding("GB18030"));
    EXPECT_EQ(65001u, CodePageOfXmlEncoding(""));
    EXPECT_EQ(65001u, CodePageOfXmlEncoding("UTF-8"));
    EXPECT_EQ(0u, CodePageOfXmlEncoding("UTF-16"));
    EXPECT_EQ(0u, CodePageOfXmlEncoding("big5"));
}

TEST(XmlSyntax, Escaping)
{
    std::wstring out;
    AppendEscapedXmlText(out, L"a&b<c>d\"e'\n");
    EXPECT_EQ(L"a&amp;b&lt;c&gt;d\"e'\n", out);
    out.clear();
    AppendEscapedXmlAttribute(out, L"a&b<c>\"\t\r\n'");
    EXPECT_EQ(L"a&amp;b&lt;c>&quot;&#9;&#13;&#10;'", out);

    struct Case
    {
        const wchar_t* text;
        const wchar_t* cdata;
    } cases[] = {
        {L"", L"<![CDATA[]]>"},
        {L"<x> & y", L"<![CDATA[<x> & y]]>"},
        {L"a]]>b", L"<![CDATA[a]]]]><![CDATA[>b]]>"},
        {L"]]>]]>", L"<![CDATA[]]]]><![CDATA[>]]]]><![CDATA[>]]>"},
    };
    for (const Case& c : cases) {
        out.clear();
        AppendXmlCData(out, c.text);
        EXPECT_EQ(c.cdata, out);
    }
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "net/xml/BoundedXmlDocument.h"
#include "net/xml/XmlNesting.h"

namespace {

template <typename Text>
Text Repeat(const Text& piece, std::size_t times)
{
    Text text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

std::string Repeat(const char* piece, std::size_t times) { return Repeat(std::string(piece), times); }
std::wstring Repeat(const wchar_t* piece, std::size_t times) { return Repeat(std::wstring(piece), times); }

// The depth of the element tree TinyXML built.
std::size_t TreeDepth(const TiXmlNode* node)
{
    std::size_t deepest = 0;
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling())
        deepest = std::max(deepest, TreeDepth(child));
    return deepest + (node->ToElement() ? 1 : 0);
}

struct NestingCase
{
    const char* name;
    std::string head;   // once before the repeated piece
    std::string piece;  // each repetition is one level deeper for TinyXML
    TiXmlEncoding encoding;
};

// Pieces that nest for TinyXML although a plain reading of the markup
// sees them close: the scan has to find the levels TinyXML finds.
const NestingCase kHiddenLevels[] = {
    {"plain", "", "<a>", TIXML_ENCODING_LEGACY},
    {"self-closing mark inside a quoted value", "", "<a b=\"/>\">", TIXML_ENCODING_LEGACY},
    {"quote of the other kind", "", "<a b='\"/>' c = \"'\" >", TIXML_ENCODING_LEGACY},
    {"end tag inside a hex reference", "", "<a>&#x</a>x1;", TIXML_ENCODING_LEGACY},
    {"end tag inside a decimal reference", "", "<a>&#</a>#1;", TIXML_ENCODING_LEGACY},
    {"end tag inside a UTF-8 sequence", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<a>\xF0</a>",
     TIXML_ENCODING_UNKNOWN},
    {"UTF-8 by its byte-order mark", "\xEF\xBB\xBF", "<a>\xF0</a>", TIXML_ENCODING_UNKNOWN},
    {"UTF-8 by a declaration without encoding", "<?xml version='1.0'?>", "<a>\xE0</a>", TIXML_ENCODING_UNKNOWN},
    {"quote inside a UTF-8 sequence", "", "<a b=\"\xF0\"/>\">", TIXML_ENCODING_UTF8},
    {"white space after the name", "", "<a\t\r\n>", TIXML_ENCODING_LEGACY},
    {"unquoted values", "", "<a b=c d=e>", TIXML_ENCODING_LEGACY},
};

}  // namespace

TEST(XmlNesting, FindsTheLevelsTinyXmlFinds)
{
    for (const NestingCase& c : kHiddenLevels) {
        SCOPED_TRACE(c.name);
        // At the bound: TinyXML's own tree is that deep, and the document parses.
        const std::string within = c.head + Repeat(c.piece, kMaxXmlNesting);
        TiXmlDocument plain;
        plain.Parse(within.c_str(), nullptr, c.encoding);
        EXPECT_EQ(kMaxXmlNesting, TreeDepth(&plain));
        CBoundedXmlDocument bounded;
        bounded.Parse(within.c_str(), nullptr, c.encoding);
        EXPECT_EQ(kMaxXmlNesting, TreeDepth(&bounded));

        // One level more is refused before TinyXML builds anything.
        const std::string beyond = within + c.piece;
        CBoundedXmlDocument refused;
        EXPECT_EQ(nullptr, refused.Parse(beyond.c_str(), nullptr, c.encoding));
        EXPECT_TRUE(refused.Error());
        EXPECT_EQ(nullptr, refused.FirstChild());
    }
}

TEST(XmlNesting, MarkupThatDoesNotNest)
{
    // Flat documents of any length, and markup TinyXML does not read as elements.
    const std::string kFlat[] = {
        "<?xml version=\"1.0\" encoding=\"gb2312\"?><list>" + Repeat("<item name=\"\xB2\xE2\xCA\xD4\"/>\r\n", 5000) +
            "</list>",
        "<r>" + Repeat("<!-- <a> -->", 1000) + Repeat("<![CDATA[<a>]]>", 1000) + Repeat("<!x <a>", 1000) +
            "</r>",
        "<r>" + Repeat("<a>\xF0</a>", 1000) + "</r>",  // byte by byte in a legacy code page
        "<r>" + Repeat("<a>&lt;&#60;&#x3c;</a>", 1000) + "</r>",
    };
    for (const std::string& text : kFlat) {
        CBoundedXmlDocument document;
        document.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
        EXPECT_FALSE(document.Error()) << text.substr(0, 60) << ": " << document.ErrorDesc();
        EXPECT_TRUE(TinyXmlNestingWithin(text.c_str(), XmlTextSteps::kBytes));
    }
}

TEST(XmlNesting, RefusesADeepFileBeforeParsing)
{
    // Far deeper than the parser's stack takes, under the sanitizers too.
    const std::string deep = "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n" + Repeat("<a>", 100000);
    const std::string path = ::testing::TempDir() + "deep-nesting.xml";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file);
    std::fwrite(deep.data(), 1, deep.size(), file);
    std::fclose(file);

    CBoundedXmlDocument document;
    EXPECT_FALSE(document.LoadFile(path.c_str(), TIXML_ENCODING_LEGACY));
    EXPECT_TRUE(document.Error());
    EXPECT_EQ(nullptr, document.RootElement());
    std::remove(path.c_str());

    CBoundedXmlDocument parsed;
    EXPECT_EQ(nullptr, parsed.Parse(deep.c_str()));
    EXPECT_TRUE(parsed.Error());
}

TEST(XmlNesting, RefusesAUtf8SequenceOverTheEnd)
{
    // TinyXML would step over the terminator and read on past the buffer.
    EXPECT_FALSE(TinyXmlNestingWithin("<a>\xF0", XmlTextSteps::kUtf8));
    EXPECT_TRUE(TinyXmlNestingWithin("<a>\xF0", XmlTextSteps::kBytes));
    EXPECT_TRUE(TinyXmlNestingWithin("<a>\xF0\x9F\x98\x80</a>", XmlTextSteps::kUtf8));
}

TEST(XmlNesting, SystemDomRules)
{
    // Entities that double at each step: a few kilobytes that expand to
    // billions of characters inside the DOM.
    std::wstring doubling = L"<!DOCTYPE r [<!ENTITY e0 \"xxxxxxxxxx\">";
    for (int i = 1; i < 30; ++i)
        doubling += L"<!ENTITY e" + std::to_wstring(i) + L" \"&e" + std::to_wstring(i - 1) + L";&e" +
                    std::to_wstring(i - 1) + L";\">";
    doubling += L"]><r>&e29;</r>";
    const struct
    {
        const char* name;
        std::wstring text;
        bool fit;
    } cases[] = {
        {"flat", L"<r>" + Repeat(L"<a b=\"/>\"/>", 1000) + L"</r>", true},
        {"at the bound", Repeat(L"<a>", kMaxXmlNesting), true},
        {"one beyond", Repeat(L"<a>", kMaxXmlNesting + 1), false},
        // An instruction ends at "?>", not at its first '>'.
        {"end tags inside instructions", Repeat(L"<a><?p ></a>?>", 300), false},
        // A comment opener inside a document type's literal opens nothing.
        {"comment opener in a document type",
         L"<!DOCTYPE r [<!ENTITY x \"a><!--\">]>" + Repeat(L"<r>", 300) + L"<!-- -->", false},
        // Document types of any kind: no file of the portal has one.
        {"quadratic entity", L"<!DOCTYPE r [<!ENTITY a \"" + Repeat(L"x", 5000) + L"\">]><r>" +
                                 Repeat(L"&a;", 5000) + L"</r>", false},
        {"doubling entities", doubling, false},
        {"external subset", L"<?xml version=\"1.0\"?><!DOCTYPE r SYSTEM \"http://127.0.0.1/r.dtd\"><r/>", false},
        {"plain document type after a comment", L"<!-- list -->\r\n<!DOCTYPE r><r/>", false},
        {"declaration in the root", L"<r><!ENTITY a \"b\"></r>", false},
        // Where "<!" opens no declaration the document stays fit.
        {"comments and CDATA", L"<?xml version=\"1.0\"?><!-- <!DOCTYPE r> --><r><![CDATA[<!DOCTYPE r>]]>"
                               L"<a b=\"&lt;!DOCTYPE\"/></r>", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.fit, XmlFitForDom(c.text)) << c.name;
}

// The XML file layer: GB2312 files byte for byte as the lobby writes them,
// files made outside the lobby, other encodings, and failures that must
// leave files and documents as they were.
#include "UtilTestSupport.h"

#include "net/xml/XmlDom.h"
#include "net/xml/XmlNesting.h"
#include "net/xml/XmlUtil.h"

namespace {

class XmlFile : public ComTest
{
protected:
    CXmlDocument NewSettingsDocument()
    {
        CXmlDocument document = CXmlDocument::Create();
        // The declaration has to be added before the root, as XML allows it only at the start; its
        // encoding is the one Save writes in.
        document.AppendDeclaration("version=\"1.0\" encoding=\"gb2312\" ");
        return document;
    }
};

// Builds what canonical.xml (written by Python) holds.
CXmlDocument BuildCanonicalDocument(CXmlDocument document)
{
    // Nodes are written in the order they are appended, so this order has to match the fixture for
    // a byte comparison to hold.
    CXmlNode root = document.AppendChild(document.CreateElement("CONFIG"));
    CreateIntElement(document, "AutoStart", 1, root);
    CreateTextElement(document, "Name", "游戏大厅", root);
    root.AppendChild(document.CreateElement("Empty"));
    CreateTextElement(document, "Escaped", "a&b<c>d", root);
    CXmlNode group = root.AppendChild(document.CreateElement("Group"));
    // The quotes test escaping in an attribute, as the signs in the Escaped element do in text.
    // The CDATA section below carries such signs unescaped.
    group.SetAttribute("Kind", "金卡会员 \"1\"");
    CreateTextElement(document, "Item", "白金卡会员", group);
    CXmlNode note = root.AppendChild(document.CreateElement("Note"));
    note.AppendChild(document.CreateCDataSection("<普通用户> & "));
    return document;
}

} // namespace

TEST_F(XmlFile, SavedDocumentIsByteForByteTheGb2312File)
{
    std::string path = ScratchFolder() + "built.xml";
    CXmlDocument document = BuildCanonicalDocument(NewSettingsDocument());
    ASSERT_TRUE(document.Save(path));
    // Whole files are compared as bytes, so encoding, escaping, line ends and empty elements all
    // count.
    EXPECT_EQ(ReadBytes(FixturePath("canonical.xml")), ReadBytes(path));
}

TEST_F(XmlFile, FileWrittenOutsideLoadsWithItsChineseText)
{
    CXmlDocument document = CXmlDocument::Create();
    ASSERT_TRUE(document.Load(FixturePath("canonical.xml")));
    ASSERT_EQ(2u, document.TopLevelNodes().size());
    EXPECT_EQ(NODE_PROCESSING_INSTRUCTION, document.TopLevelNode(0).Type());
    CXmlNode root = document.TopLevelNode(1);
    EXPECT_EQ("CONFIG", root.Name());
    EXPECT_EQ("游戏大厅", root.ChildElement("Name").Text());
    EXPECT_EQ("a&b<c>d", root.ChildElement("Escaped").Text());
    CXmlNode group = root.ChildElement("Group");
    EXPECT_EQ("金卡会员 \"1\"", group.Attribute("Kind"));
    EXPECT_TRUE(group.HasAttribute("Kind"));
    // Names are case-sensitive. A missing attribute reads as an empty string, so HasAttribute is
    // needed to tell it from one that is present but empty.
    EXPECT_FALSE(group.HasAttribute("kind"));
    EXPECT_EQ("", group.Attribute("kind"));
    EXPECT_EQ("白金卡会员", group.ChildElement("Item").Text());
    EXPECT_EQ("<普通用户> & ", root.ChildElement("Note").FirstChild().Value());

    // Saved again it is the same file.
    std::string path = ScratchFolder() + "resaved.xml";
    ASSERT_TRUE(document.Save(path));
    EXPECT_EQ(ReadBytes(FixturePath("canonical.xml")), ReadBytes(path));
}

TEST_F(XmlFile, HandWrittenFileKeepsItsEncodingAndDropsLayout)
{
    CXmlDocument document = CXmlDocument::Create();
    ASSERT_TRUE(document.Load(FixturePath("handwritten.xml")));
    // Declaration, comment, root: the readers' "second node" rule does not
    // hold for such a file, and the file layer does not hide that.
    ASSERT_EQ(3u, document.TopLevelNodes().size());
    CXmlNode root = document.TopLevelNode(2);
    EXPECT_EQ("游戏大厅", root.ChildElement("Name").Text());
    EXPECT_EQ(RGB(255, 0, 255), ReadXmlColor(root.ChildElement("Color")));

    std::string path = ScratchFolder() + "handwritten-saved.xml";
    ASSERT_TRUE(document.Save(path));
    // The encoding name keeps its capitals, the elements follow each other without white space,
    // and each top-level node ends in CR LF. The Chinese literals are compared with raw file
    // bytes, so the test's narrow strings have to be in the file's code page.
    EXPECT_EQ(std::string("<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n"
                          "<!-- 大厅设置 -->\r\n"
                          "<CONFIG><Name>游戏大厅</Name>"
                          "<Color><R>255</R><G>0</G><B>255</B></Color></CONFIG>\r\n"),
              ReadBytes(path));
}

TEST_F(XmlFile, EncodingComesFromTheDeclaration)
{
    struct Case
    {
        const char* name;
        // A std::string, since UTF-16 text holds zero bytes that would end a C string. The 18
        // given in that row counts the two-byte mark and eight two-byte units.
        std::string bytes;
        const char* text;  // of the root, in the lobby's code page
    } cases[] = {
        {"no declaration is UTF-8", "<A>\xE6\xB8\xB8\xE6\x88\x8F</A>", "游戏"},
        {"declared UTF-8 with mark", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><A>\xE6\xB8\xB8</A>", "游"},
        {"UTF-16 with mark", std::string("\xFF\xFE<\0A\0>\0\x38\x6E<\0/\0A\0>\0", 18), "游"},
        {"GBK", "<?xml version=\"1.0\" encoding=\"gbk\"?><A>\xD3\xCE</A>", "游"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = ScratchFolder() + "encoding.xml";
        WriteBytes(path, c.bytes);
        CXmlDocument document = CXmlDocument::Create();
        ASSERT_TRUE(document.Load(path));
        // Searched by type, not by index: with a declaration the root is the second top-level
        // node, without one the first.
        CXmlNode root = document.AsNode().FirstChildOfType(NODE_ELEMENT);
        ASSERT_TRUE(root);
        EXPECT_EQ(c.text, root.Text());
    }
}

TEST_F(XmlFile, DocumentWithoutEncodingIsSavedAsUtf8)
{
    CXmlDocument document = CXmlDocument::Create();
    ASSERT_TRUE(document.LoadText(L"<?xml version=\"1.0\"?>\n<LogInfo>\n\t<ClientVer>1.0</ClientVer>\n</LogInfo>\n"));
    // The literal is in the lobby's code page but comes out as the UTF-8 bytes E6 B8 B8. The tab
    // and line breaks inside the loaded root are gone from the output.
    CreateTextElement(document, "User", "游", document.TopLevelNode(1));
    std::string bytes;
    ASSERT_TRUE(document.Serialize(bytes));
    EXPECT_EQ("<?xml version=\"1.0\"?>\r\n<LogInfo><ClientVer>1.0</ClientVer>"
              "<User>\xE6\xB8\xB8</User></LogInfo>\r\n",
              bytes);
}

TEST_F(XmlFile, UnreadableFilesFailAndLeaveTheDocumentEmpty)
{
    struct Case
    {
        const char* name;
        // In the invalid GB2312 row, D3 opens a two-byte character that the angle bracket after it
        // cannot complete.
        std::string bytes;
    } cases[] = {
        {"not well-formed", "<?xml version=\"1.0\" encoding=\"gb2312\"?><A><B></A>"},
        {"invalid GB2312 bytes", "<?xml version=\"1.0\" encoding=\"gb2312\"?><A>\xD3</A>"},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"ebcdic-x\"?><A/>"},
        {"broken declaration", "<?xml version=\"1.0\" encoding=gb2312?><A/>"},
        {"empty file", ""},
        // One level beyond the bound: the system's DOM itself would still
        // take it (Wine's refuses beyond 257), so only the bound refuses it.
        {"nested too deeply", [] {
             std::string deep = "<?xml version=\"1.0\" encoding=\"gb2312\"?>";
             // Counting from 0 up to and including the bound gives one level too many: a bound of
             // 3 would open four elements. As many are closed, so the depth is the only thing
             // wrong.
             for (size_t i = 0; i <= kMaxXmlNesting; ++i)
                 deep += "<A>";
             for (size_t i = 0; i <= kMaxXmlNesting; ++i)
                 deep += "</A>";
             return deep;
         }()},
        // Its entities would expand inside the DOM; none of the lobby's files has one.
        {"document type", "<?xml version=\"1.0\" encoding=\"gb2312\"?>"
                          "<!DOCTYPE A [<!ENTITY x \"0123456789\">]><A>&x;&x;&x;</A>"},
        {"external document type", "<?xml version=\"1.0\"?><!DOCTYPE A SYSTEM \"A.dtd\"><A/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = ScratchFolder() + "broken.xml";
        WriteBytes(path, c.bytes);
        CXmlDocument document = CXmlDocument::Create();
        // Loaded first so that the empty node list afterwards proves that a failed Load drops the
        // old content.
        ASSERT_TRUE(document.LoadText(L"<Old/>"));
        EXPECT_FALSE(document.Load(path));
        EXPECT_TRUE(document.TopLevelNodes().empty());
    }
    CXmlDocument document = CXmlDocument::Create();
    EXPECT_FALSE(document.Load(ScratchFolder() + "no such file.xml"));
}

TEST_F(XmlFile, CharacterOutsideTheEncodingFailsTheSaveAndKeepsTheOldFile)
{
    std::string path = ScratchFolder() + "kept.xml";
    WriteBytes(path, "old content");
    CXmlDocument document = CXmlDocument::Create();
    // U+0E01 is a Thai letter with no GB2312 form. The save must fail as a whole, since writing a
    // substitute sign would lose the text silently.
    ASSERT_TRUE(document.LoadText(L"<?xml version=\"1.0\" encoding=\"gb2312\"?><A>\u0E01</A>"));
    EXPECT_FALSE(document.Save(path));
    EXPECT_EQ("old content", ReadBytes(path));
    // A failed save must not leave a file with this suffix beside the target either.
    EXPECT_FALSE(FileExists(path + ".saving"));
}

TEST_F(XmlFile, SpecialTextsSurviveARoundTrip)
{
    CXmlDocument document = NewSettingsDocument();
    CXmlNode root = document.AppendChild(document.CreateElement("CONFIG"));
    // The sequence ]]> ends a CDATA section, so this text cannot stand whole in one. It comes back
    // as two neighbouring nodes, whose values are joined for the check below.
    root.AppendChild(document.CreateCDataSection("a]]>b"));
    // An XML parser turns a raw tab or line break in an attribute into a space, so these survive
    // only when written as character references.
    root.SetAttribute("Lines", "1\t2\r\n3 \"<&>\"");
    CreateTextElement(document, "Blank", "  two  spaces ", root);
    std::string path = ScratchFolder() + "special.xml";
    ASSERT_TRUE(document.Save(path));

    CXmlDocument loaded = CXmlDocument::Create();
    ASSERT_TRUE(loaded.Load(path));
    CXmlNode copy = loaded.TopLevelNode(1);
    EXPECT_EQ("a]]>b", copy.FirstChild().Value() + copy.FirstChild().NextSibling().Value());
    EXPECT_EQ("1\t2\r\n3 \"<&>\"", copy.Attribute("Lines"));
    // The text property trims; the text node keeps what the file holds.
    EXPECT_EQ("  two  spaces ", copy.ChildElement("Blank").FirstChild().Value());
}

TEST(XmlHelpers, ReadXmlColor)
{
    // Without the COM fixture the test starts COM itself, and a successful CoInitialize has to be
    // matched by CoUninitialize.
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    struct Case
    {
        const wchar_t* xml;
        // The order of the children does not matter, and a number is read up to the first other
        // sign: 7x gives 7, none gives 0. A missing child, or one named b instead of B, gives
        // 0xFFFFFFFF, which no RGB value equals since its top byte is 0.
        COLORREF colour;
    } cases[] = {
        {L"<C><R>255</R><G>0</G><B>255</B></C>", RGB(255, 0, 255)},
        {L"<C><B>3</B><G>2</G><R>1</R></C>", RGB(1, 2, 3)},
        {L"<C><R> 12</R><G>7x</G><B>none</B></C>", RGB(12, 7, 0)},
        {L"<C><R>255</R><G>0</G></C>", 0xFFFFFFFF},
        {L"<C><R>255</R><G>0</G><b>255</b></C>", 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.xml)));
        // Declared inside the loop, so its COM objects are released before CoUninitialize.
        CXmlDocument document = CXmlDocument::Create();
        ASSERT_TRUE(document.LoadText(c.xml));
        EXPECT_EQ(c.colour, ReadXmlColor(document.TopLevelNode(0)));
    }
    CoUninitialize();
}

TEST(XmlHelpers, CreateElements)
{
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    {
        // The inner block ends before CoUninitialize, so that documents and nodes are released
        // while COM is still running. A document that was never created gives an empty node, not a
        // crash.
        CXmlDocument none;
        EXPECT_FALSE(CreateTextElement(none, "A", "x"));

        CXmlDocument document = CXmlDocument::Create();
        CXmlNode root = document.AppendChild(document.CreateElement("CONFIG"));
        // Without a parent the element is made but not attached, so the root stays empty and the
        // serialized text below lacks it.
        CXmlNode loose = CreateIntElement(document, "Loose", -5);
        ASSERT_TRUE(loose);
        EXPECT_EQ("-5", loose.Text());
        EXPECT_FALSE(root.FirstChild());
        CreateTextElement(document, "Name", "游戏", root);
        std::string bytes;
        ASSERT_TRUE(document.Serialize(bytes));
        EXPECT_EQ("<CONFIG><Name>\xE6\xB8\xB8\xE6\x88\x8F</Name></CONFIG>\r\n", bytes);
    }
    CoUninitialize();
}

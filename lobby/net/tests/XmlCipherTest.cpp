// The saved-login cipher on XML nodes, through a saved and reloaded file.
#include "UtilTestSupport.h"

#include "net/codec/StoreCipher.h"
#include "net/codec/XmlCipher.h"
#include "net/xml/XmlDom.h"

namespace {

class XmlCipher : public ComTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because creating the document needs COM.
        ComTest::SetUp();
        ASSERT_TRUE(DeriveStoreKey("张三", key));
        ASSERT_TRUE(DeriveStoreKey("lisi", otherKey));
        document = CXmlDocument::Create();
        ASSERT_TRUE(document.LoadText(L"<?xml version=\"1.0\"?>\n<LogInfo><OtherInfo/></LogInfo>"));
        // The declaration is top-level node 0, so the root is node 1.
        element = document.TopLevelNode(1).ChildElement("OtherInfo");
    }

    uint8_t key[STORE_KEY_SIZE];
    uint8_t otherKey[STORE_KEY_SIZE];
    CXmlDocument document;
    CXmlNode element;
};

const char kSecret[] = "密码abc\n\n1\n\n0\n\n0\n\n";

} // namespace

TEST_F(XmlCipher, ElementGetsOneCDataThatSurvivesTheFile)
{
    ASSERT_TRUE(SetNodeEncryptedText(element, "first", key));
    // The second write must replace the first, not add to it; the child count below shows this.
    ASSERT_TRUE(SetNodeEncryptedText(element, kSecret, key));
    ASSERT_EQ(1u, element.Children().size());
    EXPECT_EQ(NODE_CDATA_SECTION, element.FirstChild().Type());

    std::string path = ScratchFolder() + "logInfo.xml";
    ASSERT_TRUE(document.Save(path));
    CXmlDocument loaded = CXmlDocument::Create();
    ASSERT_TRUE(loaded.Load(path));
    CXmlNode copy = loaded.TopLevelNode(1).ChildElement("OtherInfo");
    std::string text;
    EXPECT_TRUE(GetNodeDecryptedText(copy, text, key));
    EXPECT_EQ(kSecret, text);
    // The wrong key is tried while text is still filled, to show that failure clears it.
    EXPECT_FALSE(GetNodeDecryptedText(copy, text, otherKey));
    EXPECT_EQ("", text);
}

TEST_F(XmlCipher, CDataNodeItselfIsReplacedAndRead)
{
    CXmlNode cdata = CreateEncryptedCData(document, element, "one", key);
    ASSERT_TRUE(cdata);
    // Given the CDATA node itself, the call must not put a further node beside it; reading through
    // the node or through its element finds the new text.
    ASSERT_TRUE(SetNodeEncryptedText(cdata, "two", key));
    std::string text;
    EXPECT_TRUE(GetNodeDecryptedText(cdata, text, key));
    EXPECT_EQ("two", text);
    EXPECT_TRUE(GetNodeDecryptedText(element, text, key));
    EXPECT_EQ("two", text);
    EXPECT_EQ(1u, element.Children().size());
}

TEST_F(XmlCipher, MissingOrEmptyCiphertextReadsAsAbsent)
{
    std::string text;
    EXPECT_FALSE(GetNodeDecryptedText(element, text, key));
    // Sealing an empty text is refused, yet creating the node still succeeds and leaves it empty,
    // which then reads the same as no node at all.
    CXmlNode empty = CreateEncryptedCData(document, element, "", key);
    ASSERT_TRUE(empty);
    EXPECT_EQ("", empty.Value());
    EXPECT_FALSE(GetNodeDecryptedText(element, text, key));
    EXPECT_FALSE(SetNodeEncryptedText(element, "", key));
    // 2039 bytes is one over the longest text the cipher seals.
    EXPECT_FALSE(SetNodeEncryptedText(element, std::string(2039, 'x'), key));
}

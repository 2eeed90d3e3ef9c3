// Reading the answer to the hand-made request for an XML file.
#include <gtest/gtest.h>

#include <string>

#include "net/http/HttpXmlAnswer.h"

namespace {

// The empty line that ends the head is added here, so each header passed in must bring its own
// "\r\n"; empty headers give an answer with the status line alone.
std::string Answer(const std::string& headers, const std::string& body)
{
    return "HTTP/1.0 200 OK\r\n" + headers + "\r\n" + body;
}

// The fixed parts take 24 and 4 bytes, so length must be at least 28. Below that the unsigned
// subtraction wraps and the string constructor throws. A length of 40 gives 12 filler bytes.
std::string XmlOfLength(std::size_t length)
{
    std::string head = "<?xml version=\"1.0\"?><a>";
    std::string tail = "</a>";
    return head + std::string(length - head.size() - tail.size(), 'x') + tail;
}

} // namespace

TEST(HttpXmlAnswer, LengthMustMatchTheHeaderWithinThreeBytes)
{
    struct Case
    {
        std::size_t bodyLength;
        // With a header of 1000, bodies of 997 to 1003 bytes match; 996 and 1004 are the first to
        // miss on either side.
        bool matches;
    } cases[] = {{1000, true}, {1002, true}, {997, true}, {1003, true}, {1004, false},
                 {996, false}, {1010, false}};
    for (const Case& c : cases) {
        std::string answer = Answer("Content-Length: 1000\r\n", XmlOfLength(c.bodyLength));
        HttpXmlAnswer found;
        // A wrong length still counts as a found XML file, and only lengthMatches tells the two
        // apart.
        ASSERT_TRUE(ReadHttpXmlAnswer(answer, found)) << c.bodyLength;
        EXPECT_EQ(c.matches, found.lengthMatches) << c.bodyLength;
        EXPECT_EQ(1000u, found.contentLength);
        // The offset counts from the start of the whole answer, head included.
        EXPECT_EQ(answer.find("<?xml"), found.xmlOffset);
    }
}

TEST(HttpXmlAnswer, NoXmlFileWithoutDeclarationOrLength)
{
    // The lengths 9 and 25 are the true body sizes, so those answers fail for the noted reason
    // alone.
    const char* cases[] = {
        "HTTP/1.0 200 OK\r\nContent-Length: 9\r\n\r\n<config/>",                  // no declaration
        "HTTP/1.0 200 OK\r\n\r\n<?xml version=\"1.0\"?><a/>",                     // no length
        "HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n<?xml version=\"1.0\"?><a/>",  // length 0
        "HTTP/1.0 200 OK\r\nContent-Length: x\r\n\r\n<?xml version=\"1.0\"?><a/>",  // no digits
        "HTTP/1.0 200 OK\r\nX-Content-Length: 25\r\n\r\n<?xml version=\"1.0\"?><a/>",  // another header
        // The header stands in the XML, not in the head.
        "HTTP/1.0 200 OK\r\n\r\n<?xml version=\"1.0\"?>\nContent-Length: 25\n<a/>",
        "",
    };
    for (const char* answer : cases) {
        HttpXmlAnswer found;
        EXPECT_FALSE(ReadHttpXmlAnswer(answer, found)) << answer;
    }
}

TEST(HttpXmlAnswer, HeaderNameIsNotCaseSensitive)
{
    std::string xml = XmlOfLength(40);
    HttpXmlAnswer found;
    ASSERT_TRUE(ReadHttpXmlAnswer(Answer("content-length:40\r\n", xml), found));
    EXPECT_TRUE(found.lengthMatches);
    // The number is too big for 64 bits, yet reading must succeed and reset the true left in found
    // by the first call.
    ASSERT_TRUE(ReadHttpXmlAnswer(Answer("CONTENT-LENGTH:   99999999999999999999999\r\n", xml), found));
    EXPECT_FALSE(found.lengthMatches);
}

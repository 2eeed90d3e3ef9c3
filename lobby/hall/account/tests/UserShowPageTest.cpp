// The figure page of the user information window: the picture's address
// and the file's six lines.
#include <gtest/gtest.h>

#include "hall/account/UserShowPage.h"

// One digit is padded with a zero, so 3 becomes "03", while 12 stays as it is.
TEST(UserShowPage, ThePictureOfAStyleHasTwoDigits)
{
    EXPECT_EQ("http://w/lumogame/lumogameshow/default_00.gif", FigureImageUrl("http://w/", 0));
    EXPECT_EQ("http://w/lumogame/lumogameshow/default_03.gif", FigureImageUrl("http://w/", 3));
    EXPECT_EQ("http://w/lumogame/lumogameshow/default_12.gif", FigureImageUrl("http://w/", 12));
}

TEST(UserShowPage, TheFileHoldsSixLinesWithThePictureAsBackground)
{
    EXPECT_EQ("<html>\n</html>\n<STYLE>\n"
              " body{background-image:url(http://w/a.gif); background-repeat:no-repeat; background-attachment: fixed}\n"
              "</STYLE>\n"
              "</head><body oncontextmenu='return false;' scroll=no topmargin=0 leftmargin=0></body></html>\n",
              FigureShowPage("http://w/a.gif"));
}

TEST(UserShowPage, APictureAddressCannotLeaveItsUrl)
{
    // A ")" would end the url( value and a "<" could start a tag, so both are written as percent
    // codes. An existing "%41" stays as it is and is not escaped twice; bytes such as CD BC are
    // escaped one by one.
    const struct
    {
        const char* address;
        const char* written;
    } cases[] = {
        {"http://w:8080/a_b-c.gif?x=1&y=%41", "http://w:8080/a_b-c.gif?x=1&y=%41"},
        {"http://w/a b.gif", "http://w/a%20b.gif"},
        {"http://w/); } </STYLE><script>alert(1)</script>(",
         "http://w/%29;%20%7D%20%3C/STYLE%3E%3Cscript%3Ealert%281%29%3C/script%3E%28"},
        {"http://w/'\"\\\n.gif", "http://w/%27%22%5C%0A.gif"},
        {"http://w/\xcd\xbc.gif", "http://w/%CD%BC.gif"},
    };
    for (const auto& each : cases) {
        const std::string page = FigureShowPage(each.address);
        // Looking for the closing ");" right after the address shows that nothing else follows it
        // inside the brackets.
        EXPECT_NE(std::string::npos, page.find(std::string("url(") + each.written + ");")) << each.address;
        // The page's own text has no script tag, so a match could only come from the address.
        EXPECT_EQ(std::string::npos, page.find("<script")) << each.address;
    }
}

// The figure page of the user information window: the picture's address
// and the file's six lines.
#include <gtest/gtest.h>

#include "hall/account/UserShowPage.h"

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

#include "hall/account/UserShowPage.h"

#include <cstdio>

std::string FigureImageUrl(const std::string& webBase, int style)
{
    char name[32];
    std::snprintf(name, sizeof name, "default_%.2d.gif", style);
    return webBase + "lumogame/lumogameshow/" + name;
}

std::string FigureShowPage(const std::string& imageUrl)
{
    // The lines as the portal's pages have always had them, head and all.
    return "<html>\n"
           "</html>\n"
           "<STYLE>\n"
           " body{background-image:url(" + imageUrl + "); background-repeat:no-repeat; background-attachment: fixed}\n"
           "</STYLE>\n"
           "</head><body oncontextmenu='return false;' scroll=no topmargin=0 leftmargin=0></body></html>\n";
}

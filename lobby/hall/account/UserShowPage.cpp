#include "hall/account/UserShowPage.h"

#include <cstdio>
#include <cstring>

namespace {

// The web base comes from the remote configuration and the page is a local
// file: a byte that could end the url(), the style or the element (blanks,
// quotes, brackets, backslashes, angle brackets, anything not plain ASCII)
// goes percent-encoded, which names the same picture.
std::string CssSafeUrl(const std::string& url)
{
    static const char kKept[] = "-._~:/?#[]@!$&*+,;=%";
    std::string safe;
    for (const char c : url) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte != 0 && std::strchr(kKept, byte))) {
            safe += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            safe += escaped;
        }
    }
    return safe;
}

}  // namespace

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
           " body{background-image:url(" + CssSafeUrl(imageUrl) + "); background-repeat:no-repeat; background-attachment: fixed}\n"
           "</STYLE>\n"
           "</head><body oncontextmenu='return false;' scroll=no topmargin=0 leftmargin=0></body></html>\n";
}

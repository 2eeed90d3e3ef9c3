// What a log shows of a location: never a user part, a query or a
// fragment, read or refused, in any form; nothing that ends a line.
#include <gtest/gtest.h>

#include "PlantedSecretForms.h"
#include "net/http/HttpAddress.h"
#include "net/http/LocationForLog.h"

TEST(LocationForLog, ALogShowsNoUserPartQueryOrFragment)
{
    const struct {
        const char* url;
        const char* shown;
    } cases[] = {
        {"http://127.0.0.1:81/hallconfig/a/upgrade.xml?token=SECRET#part", "http://127.0.0.1:81/hallconfig/a/upgrade.xml"},
        {"https://Host.Example?q#f", "https://host.example:443/"},
        {"http://user:SECRET@127.0.0.1:81/a.xml?token=SECRET", "http://127.0.0.1:81/a.xml"},
        {"http://user:SECRET@@host/a", "http://host/a"},
        {"http://a?@b/c", "http://a"},
        {"http://a#@b/c", "http://a"},
        {"http://user@", "(地址,12字节)"},
        {"ftp://user:SECRET@host/x?y", "ftp://host/x"},
        {"http://127.0.0.1:81/a\r\nX: b?SECRET", "http://127.0.0.1:81/a%0D%0AX:%20b"},
        {"user:SECRET@host/x", "host/x"},
        {"user:SECRET@host/x?next=http://y", "host/x"},
        // Whatever may end a user part, and the paths of drives, shares and
        // keys alike.
        {"http://user:SECRET%40host/x", "http://host/x"},
        {"http://user%3ASECRET%40host/x", "http://host/x"},
        {"http://user:SECRET\xA3\xC0host/x", "http://host/x"},
        {"\\\\127.0.0.1\\share\\list.xml?token=SECRET", "\\\\127.0.0.1\\share\\list.xml"},
        {"C:/user:SECRET@host/list.xml?token=SECRET", "host/list.xml"},
        {"HKEY_x://user:SECRET@host/list.xml", "HKEY_x://host/list.xml"},
        {"C:\\Games\\\xD3\xCE\xCF\xB7\\103.cab", "C:\\Games\\\xD3\xCE\xCF\xB7\\103.cab"},
        // What another reader took for a user part, read as a path.
        {"http://h:80/user:SECRET@x/list.xml?q", "http://h:80/.../x/list.xml"},
        {"http://h/a%40b/c", "http://h:80/.../b/c"},
        {"?token=SECRET", "(地址,13字节)"},
        {"C:\\user:SECRET@", "(路径,15字节)"},
        {"\\\\user:SECRET@", "(共享路径,14字节)"},
        {"HKEY_user:SECRET@", "(注册表键,17字节)"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocationForLog(c.url), c.shown) << c.url;
}

TEST(LocationForLog, NoPlantedSecretShowsInAnyForm)
{
    for (const stPlantedSecretForm& form : PlantedSecretForms()) {
        const std::string shown = LocationForLog(form.text);
        EXPECT_EQ(std::string::npos, shown.find(kPlantedSecret)) << form.name << ": " << shown;
        for (unsigned char c : shown)
            EXPECT_TRUE(c > 0x20 && c != 0x7F) << form.name << ": " << shown;
    }
}

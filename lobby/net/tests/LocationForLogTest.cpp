// What a log shows of a location: never a user part, a query or a
// fragment, read or refused, in any form; nothing that ends a line.
#include <gtest/gtest.h>

#include "PlantedSecretForms.h"
#include "UserPartEndForms.h"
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
        // A "?" or "#" may stand inside a user part, and what follows it
        // is query or fragment to another reader: nothing lies between.
        {"http://a?@b/c", "(地址,13字节)"},
        {"http://a#@b/c", "(地址,13字节)"},
        {"http://SECRETUSER:SEC#RETPW@127.0.0.1:1/list.xml", "(地址,48字节)"},
        {"http://SECRETUSER:SEC?RETPW@127.0.0.1:1/list.xml", "(地址,48字节)"},
        {"http://SECRETUSER:SEC;RETPW@127.0.0.1:1/list.xml", "(地址,48字节)"},
        {"user:SEC#RETPW@host/x", "(地址,21字节)"},
        {"http://h/user:SEC#RETPW@x/list.xml", "http://h:80/.../"},
        {"http://h/user:SEC?RETPW@x/list.xml", "http://h:80/.../"},
        {"http://h/list.xml?next=http://u:SECRET@x/", "http://h:80/.../"},
        // A path's parameters go like a query.
        {"http://h/list.xml;jsessionid=SECRETTOK/103.cab", "http://h:80/list.xml"},
        {"http://127.0.0.1:81/a/list.xml;jsessionid=SECRETTOK?x#y", "http://127.0.0.1:81/a/list.xml"},
        {"http://user:SECRET@h/list.xml;jsessionid=SECRETTOK/103.cab", "http://h/list.xml"},
        {"C:\\Games\\list.xml;jsessionid=SECRETTOK\\103.cab", "C:\\Games\\list.xml"},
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

// Every form of a user part's end, in an address, in a read address's
// path, in a path, and after a password that holds "#".
TEST(LocationForLog, EveryFormOfAUserPartEndEndsIt)
{
    for (const stUserPartEndForm& end : UserPartEndForms()) {
        EXPECT_EQ("http://127.0.0.1:1/list.xml",
                  LocationForLog("http://SECRETUSER:SECRETPW" + end.form + "127.0.0.1:1/list.xml?q"))
            << end.name;
        EXPECT_EQ("x\\103.cab", LocationForLog("C:\\SECRETUSER:SECRETPW" + end.form + "x\\103.cab")) << end.name;
        const std::string inPath = LocationForLog("http://h/SECRETUSER:SECRETPW" + end.form + "x/list.xml");
        EXPECT_EQ(std::string::npos, inPath.find("SECRET")) << end.name << ": " << inPath;
        EXPECT_EQ(inPath.size() - 10, inPath.rfind("x/list.xml")) << end.name << ": " << inPath;
        const std::string hashInside = LocationForLog("http://SECRETUSER:SEC#RETPW" + end.form + "127.0.0.1:1/list.xml");
        EXPECT_EQ(std::string::npos, hashInside.find("SECRET")) << end.name << ": " << hashInside;
    }
}

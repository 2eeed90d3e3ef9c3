// Forms of a location that a log may be given, each with a secret planted
// in its user name, password, query and fragment (where the form has
// them): the addresses of the upgrade list and cabinets in the forms
// servers and users write, drive, share and registry paths, and texts no
// reader takes for an address. GB2312 text.
#pragma once

#include <string>
#include <vector>

struct stPlantedSecretForm
{
    const char* name;
    std::string text;
};

// Every secret planted holds this.
constexpr char kPlantedSecret[] = "SECRET";

inline std::vector<stPlantedSecretForm> PlantedSecretForms()
{
    // U user, P password, Q query, F fragment.
    const std::string U = "SECRETUSER", P = "SECRETPASS", Q = "token=SECRETQUERY", F = "SECRETFRAG";
    const std::string tail = "/list.xml?" + Q + "#" + F;
    const std::string wide = "\xA3\xC0";  // the full-width "＠" of GB2312
    return {
        // Forms whose secrets reached the log.
        {"share with a query", "\\\\127.0.0.1\\share\\list.xml?" + Q + "#" + F},
        {"share with a user part", "\\\\" + U + ":" + P + "@127.0.0.1\\share\\list.xml?" + Q + "#" + F},
        {"drive, forward slashes", "C:/" + U + ":" + P + "@h" + tail},
        {"drive, backslashes", "C:\\" + U + ":" + P + "@h\\list.xml?" + Q + "#" + F},
        {"one-letter scheme", "h:/" + U + ":" + P + "@h" + tail},
        {"registry key scheme", "HKEY_x://" + U + ":" + P + "@h" + tail},
        {"registry key path", "HKEY_LOCAL_MACHINE\\SOFTWARE\\" + U + ":" + P + "@x\\VERSION?" + Q + "#" + F},
        {"encoded @", "http://" + U + ":" + P + "%40h" + tail},
        {"encoded : and @", "http://" + U + "%3A" + P + "%40h" + tail},
        {"encoded @ after the host", "http://h%40" + U + ":" + P + "%40h" + tail},
        {"full-width @", "http://" + U + ":" + P + wide + "h" + tail},
        {"full-width @, no scheme", U + ":" + P + wide + "h" + tail},
        {"encoded @, share", "\\\\" + U + ":" + P + "%40h\\share\\list.xml?" + Q + "#" + F},
        {"file address", "file:///C:/" + U + ":" + P + "@h" + tail},
        {"# in the password", "http://" + U + ":" + P + "#" + P + "@h" + tail},
        {"? in the password", "http://" + U + ":" + P + "?" + P + "@h" + tail},
        {"# in the password, no scheme", U + ":" + P + "#" + P + "@h" + tail},
        {"# in the password, read as a path", "http://h/" + U + ":" + P + "#" + P + "@x" + tail},
        {"? in the password, read as a path", "http://h/" + U + ":" + P + "?" + P + "@x" + tail},
        {"path parameter", "http://127.0.0.1:81/list.xml;jsessionid=" + Q + "/103.cab"},
        {"path parameter, share", "\\\\127.0.0.1\\share\\list.xml;jsessionid=" + Q + "\\103.cab"},
        {"UTF-8 full-width @", "http://" + U + ":" + P + "\xEF\xBC\xA0h" + tail},
        {"GBK small @", "http://" + U + ":" + P + "\xA9\x88h" + tail},
        {"@ encoded twice", "http://" + U + ":" + P + "%2540h" + tail},
        {"%u form of @", "http://" + U + ":" + P + "%u0040h" + tail},
        // Forms that were clean already.
        {"read address", "http://127.0.0.1:81" + tail},
        {"read address over TLS", "https://Host.Example" + tail},
        {"read address, query only", "http://127.0.0.1:81?" + Q + "#" + F},
        {"user part", "http://" + U + ":" + P + "@127.0.0.1:81" + tail},
        {"user part over TLS", "https://" + U + ":" + P + "@h" + tail},
        {"user name only", "http://" + U + "@h" + tail},
        {"two @", "http://" + U + ":" + P + "@@h" + tail},
        {"; in the password", "http://" + U + ":" + P + ";" + P + "@h" + tail},
        {"@ in the password", "http://" + U + ":" + P + "@x@h" + tail},
        {"backslashes", "http:\\\\" + U + ":" + P + "@h:1\\list.xml?" + Q + "#" + F},
        {"one slash", "http:/" + U + ":" + P + "@h:1" + tail},
        {"no scheme", U + ":" + P + "@h:1" + tail},
        {"two slashes", "//" + U + ":" + P + "@h:1" + tail},
        {"share-like user part", "\\\\" + U + ":" + P + "@h:1\\list.xml?" + Q + "#" + F},
        {"other scheme", "ftp://" + U + ":" + P + "@h" + tail},
        {"blank in the path", "http://" + U + ":" + P + "@h/a b" + tail},
        {"line break in the path", "http://" + U + ":" + P + "@h/a\r\nX: b" + tail},
        {"GB2312 path", "http://" + U + ":" + P + "@h/\xD3\xCE\xCF\xB7" + tail},
        {"IPv6 host", "http://" + U + ":" + P + "@[::1]:81" + tail},
        {"address in the query", "http://h/list.xml?next=http://" + U + ":" + P + "@x/&" + Q + "#" + F},
        {"fragment before @", "http://h#" + F + "@" + U + tail},
        {"query before @", "http://h?" + Q + "@" + U + tail},
        {"backslash before @", "http://h\\" + U + ":" + P + "@x" + tail},
        {"user part in the path", "http://h/" + U + ":" + P + "@x" + tail},
    };
}

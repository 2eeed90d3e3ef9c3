// What a log shows of a location, on any text. Rules: nothing of a query
// or a fragment, no end of a user part in any form, and no control
// character or blank shows; and a secret planted in a user name, a
// password, a path's parameters, a query and a fragment never shows,
// whatever stands around it, even where the one address reader reads it
// as a path (another reader took it for a user part), whichever form ends
// the user part, and with a "#", "?" or ";" inside the user name and the
// password.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzBytes.h"
#include "UserPartEndForms.h"
#include "net/http/LocationForLog.h"

namespace {

const char kUser[] = "!U!";
const char kPassword[] = "!P!";
const char kParameter[] = "!S!";
const char kQuery[] = "!Q!";
const char kFragment[] = "!F!";
// What a user name or a password may hold that ends an address's path to
// another reader.
const char* const kInside[] = {"", "#", "?", ";", "#?;"};

const std::vector<stUserPartEndForm>& Forms()
{
    static const std::vector<stUserPartEndForm> forms = UserPartEndForms();
    return forms;
}

// Fuzzed text that cannot spell a marker.
std::string Unmarked(std::string text)
{
    std::string kept;
    for (char c : text) {
        if (c != '!')
            kept += c;
    }
    return kept;
}

bool Shows(const std::string& shown, const char* marker)
{
    return shown.find(marker) != std::string::npos;
}

void CheckShown(const std::string& text, const std::string& shown)
{
    FUZZ_CHECK(shown.size() <= 3 * text.size() + 32);
    FUZZ_CHECK(shown.find_first_of("?#") == std::string::npos);
    for (unsigned char c : shown)
        FUZZ_CHECK(c > 0x20 && c != 0x7F);
    // What is shown lies after the last end of a user part: it holds none,
    // of the forms without a control character inside.
    for (const stUserPartEndForm& end : Forms()) {
        if (end.form.find_first_of("\t\r\n") == std::string::npos)
            FUZZ_CHECK(shown.find(end.form) == std::string::npos);
    }
}

// A user name or password: its marker on both sides of what it holds.
std::string Planted(const char* marker, const char* inside)
{
    return std::string(marker) + inside + marker;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string whole(reinterpret_cast<const char*>(data), size);
    CheckShown(whole, LocationForLog(whole));

    FuzzBytes in(data, size);
    // The last choice plants no user part.
    const std::size_t form = in.Upto(Forms().size());
    const char* userHolds = kInside[in.Upto(4)];
    const char* passwordHolds = kInside[in.Upto(4)];
    const bool parameter = in.Upto(1) == 1;
    const std::string before = Unmarked(in.Take(in.Upto(300)));
    const std::string after = Unmarked(in.Take(in.Upto(300)));
    const std::string rest = Unmarked(in.Rest());
    const std::string user = form == Forms().size() ? std::string()
                                                    : Planted(kUser, userHolds) + ":" +
                                                          Planted(kPassword, passwordHolds) + Forms()[form].form;
    // A path's parameters after a "/", so that no reader takes them for a
    // part of the host.
    const std::string parameters = parameter ? std::string("/;") + kParameter + rest : rest;
    const std::string text = before + user + after + parameters + "?" + kQuery + "#" + kFragment;
    const std::string shown = LocationForLog(text);
    CheckShown(text, shown);
    FUZZ_CHECK(!Shows(shown, kQuery) && !Shows(shown, kFragment) && !Shows(shown, kParameter));
    FUZZ_CHECK(!Shows(shown, kUser) && !Shows(shown, kPassword));
    return 0;
}

// What a log shows of a location, on any text. Rules: nothing of a query
// or a fragment and no control character or blank shows; and a secret
// planted in a user name, a password, a query and a fragment never shows,
// whatever stands around it, even where the one address reader reads it
// as a path (another reader took it for a user part).
#include <cstdint>
#include <string>

#include "FuzzBytes.h"
#include "net/http/LocationForLog.h"

namespace {

const char kUser[] = "!U!";
const char kPassword[] = "!P!";
const char kQuery[] = "!Q!";
const char kFragment[] = "!F!";
// What may end a user part, as the cleaning knows them; the last plants
// none.
const char* const kUserPartEnds[] = {"@", "%40", "\xA3\xC0", ""};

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
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string whole(reinterpret_cast<const char*>(data), size);
    CheckShown(whole, LocationForLog(whole));

    FuzzBytes in(data, size);
    const std::string userEnd = kUserPartEnds[in.Upto(3)];
    const std::string before = Unmarked(in.Take(in.Upto(300)));
    const std::string after = Unmarked(in.Rest());
    const std::string user = userEnd.empty() ? std::string() : std::string(kUser) + ":" + kPassword + userEnd;
    const std::string text = before + user + after + "?" + kQuery + "#" + kFragment;
    const std::string shown = LocationForLog(text);
    CheckShown(text, shown);
    FUZZ_CHECK(!Shows(shown, kQuery) && !Shows(shown, kFragment));
    FUZZ_CHECK(!Shows(shown, kUser) && !Shows(shown, kPassword));
    return 0;
}

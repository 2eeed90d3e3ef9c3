#include "hall/start/StartBlock.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "store/ComponentRules.h"

namespace {

constexpr char kDownloadSourceMarker[] = "/downloadsource=";

bool SameLetters(const std::string& a, std::size_t offset, const std::string& b)
{
    if (a.size() - offset < b.size())
        return false;
    for (std::size_t i = 0; i < b.size(); ++i) {
        unsigned char x = a[offset + i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The fields as the lobby has always split them: every ";" becomes
// "\n;\n", then the text is cut at ";" and blanks (runs of separators give
// no token), so that an empty field between two ";" still gives a token of
// "\n" characters; those are removed from each token.
std::vector<std::string> SplitFields(std::string_view arguments)
{
    std::string spread;
    spread.reserve(arguments.size() * 3);
    for (char c : arguments) {
        if (c == ';')
            spread += "\n;\n";
        else
            spread += c;
    }
    std::vector<std::string> fields;
    std::string token;
    bool inToken = false;
    for (char c : spread) {
        if (c == ';' || c == ' ') {
            if (inToken)
                fields.push_back(token);
            token.clear();
            inToken = false;
        } else {
            inToken = true;
            if (c != '\n')
                token += c;
        }
    }
    if (inToken)
        fields.push_back(token);
    return fields;
}

template <std::size_t N>
bool CopyField(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    if (text.size() > N - 1)
        return false;
    std::memcpy(field, text.data(), text.size());
    return true;
}

template <std::size_t N>
void TerminateField(char (&field)[N])
{
    field[N - 1] = '\0';
}

} // namespace

std::string ArgumentsAfterProgram(const std::string& commandLine, const std::string& programPath)
{
    std::size_t start = 0;
    while (start < commandLine.size() && IsBlank(commandLine[start]))
        ++start;
    if (start < commandLine.size() && commandLine[start] == '"') {
        const std::size_t close = commandLine.find('"', start + 1);
        return close == std::string::npos ? std::string() : commandLine.substr(close + 1);
    }
    if (!programPath.empty() && SameLetters(commandLine, start, programPath)) {
        const std::size_t end = start + programPath.size();
        if (end == commandLine.size() || IsBlank(commandLine[end]))
            return commandLine.substr(end);
    }
    std::size_t end = start;
    while (end < commandLine.size() && !IsBlank(commandLine[end]))
        ++end;
    return commandLine.substr(end);
}

bool ParseStartArguments(const std::string& arguments, stStartBlock& block)
{
    std::memset(&block, 0, sizeof block);
    // The fields begin behind the blanks that part them from the program
    // path (a typed start has one, the web-start control's line two), and
    // only the fields count against the limit.
    std::string_view fieldText = arguments;
    while (!fieldText.empty() && IsBlank(fieldText.front()))
        fieldText.remove_prefix(1);
    if (fieldText.size() > kMaxStartArguments)
        return false;
    if (fieldText.find(kDownloadSourceMarker) != std::string_view::npos)
        return true;  // a download start: the lobby starts plainly

    std::vector<std::string> fields = SplitFields(fieldText);
    bool fits = true;
    for (std::size_t i = 0; i < fields.size() && fits; ++i) {
        const std::string& text = fields[i];
        switch (i) {
        case 0: block.nMode = static_cast<int32_t>(std::atol(text.c_str())); break;
        case 1: block.nReserved = -1; break;
        case 2: fits = CopyField(block.szUserName, text); break;
        case 3: fits = CopyField(block.szPassword, text); break;
        case 4: block.nValue = static_cast<int32_t>(std::atol(text.c_str())); break;
        case 5: fits = CopyField(block.szGameKey, text); break;
        case 6:
            // Only the login watch reads this field. The web-start control
            // puts the page's download address here, which rarely fits: for
            // any other mode an over-long text leaves the field empty.
            if (!CopyField(block.szWatchParam, text))
                fits = block.nMode != kStartLoginWatch;
            break;
        default: break;  // fields behind the seventh are ignored
        }
    }
    for (std::string& text : fields)
        WipeString(text);
    return fits;
}

bool AcceptStartBlock(const void* data, std::size_t size, stStartBlock& block)
{
    if (!data || size != sizeof(stStartBlock))
        return false;
    stStartBlock received;
    std::memcpy(&received, data, sizeof received);
    const int32_t mode = received.nMode;
    if (mode != kStartPlain && mode != kStartOpenGame && mode != kStartInstalledGame && mode != kStartLoginWatch) {
        WipeStartBlock(received);
        return false;
    }
    TerminateField(received.szUserName);
    TerminateField(received.szPassword);
    TerminateField(received.szGameKey);
    TerminateField(received.szWatchParam);
    WipeStartBlock(block);
    std::memcpy(&block, &received, sizeof block);
    WipeStartBlock(received);
    return true;
}

std::string StartBlockGameKey(const stStartBlock& block)
{
    const std::string key(block.szGameKey, strnlen(block.szGameKey, sizeof block.szGameKey));
    return IsPlainComponentName(key) ? key : std::string();
}

bool HasStartUserName(const stStartBlock& block)
{
    std::size_t length = strnlen(block.szUserName, sizeof block.szUserName);
    while (length > 0 && IsBlank(block.szUserName[length - 1]))
        --length;
    return length > 0;
}

void WipeStartBlock(stStartBlock& block)
{
    volatile unsigned char* bytes = reinterpret_cast<volatile unsigned char*>(&block);
    for (std::size_t i = 0; i < sizeof block; ++i)
        bytes[i] = 0;
}

void WipeString(std::string& text)
{
    volatile char* p = text.data();
    for (std::size_t i = 0; i < text.size(); ++i)
        p[i] = 0;
    text.clear();
}

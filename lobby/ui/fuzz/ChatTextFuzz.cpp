// What the lobby does with chat text that other users write: the split
// into plain runs and faces, whether a link in it opens, and the browser
// command line it opens with.
// Rules: the runs give back the text, each face run holding a code of its
// face; a link opens only as an http or https address with a host, no
// blank or control byte and nothing before its path that web clients read
// as a user part or a path ("@", "\"), and a plain host name with a path
// always opens; the link reaches the browser as exactly one argument, with
// only quotes, blanks and control bytes percent-encoded.
#include <cstdio>
#include <string>
#include <vector>

#include "FuzzBytes.h"
#include "net/util/AsciiText.h"
#include "ui/core/FaceCodeIndex.h"
#include "ui/core/LinkLaunch.h"

namespace {

// The arguments of a command-line tail as a Windows program's startup code
// reads them: backslashes count only before a quote, 2n of them give n and
// a quote that opens or closes, 2n+1 give n and a literal quote.
std::vector<std::string> SplitArguments(const std::string& line)
{
    std::vector<std::string> arguments;
    size_t at = 0;
    while (true)
    {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
        if (at == line.size())
            return arguments;
        std::string argument;
        bool quoted = false;
        for (; at < line.size() && (quoted || (line[at] != ' ' && line[at] != '\t')); ++at)
        {
            size_t slashes = 0;
            while (at < line.size() && line[at] == '\\')
                ++slashes, ++at;
            if (at < line.size() && line[at] == '"')
            {
                argument.append(slashes / 2, '\\');
                if (slashes % 2)
                    argument += '"';
                else if (quoted && at + 1 < line.size() && line[at + 1] == '"')
                    argument += '"', ++at;  // "" inside quotes
                else
                    quoted = !quoted;
            }
            else
            {
                argument.append(slashes, '\\');
                if (at == line.size())
                    break;
                if (!quoted && (line[at] == ' ' || line[at] == '\t'))
                    break;
                argument += line[at];
            }
        }
        arguments.push_back(argument);
    }
}

std::string Encoded(const std::string& link)
{
    std::string out;
    for (unsigned char c : link)
    {
        if (c <= 0x20 || c == '"' || c == 0x7F)
        {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        }
        else
            out += static_cast<char>(c);
    }
    return out;
}

// What a link that opens must be.
void CheckOpenedLink(const std::string& link)
{
    const size_t start = StartsWithNoCase(link, "http://") ? 7 : StartsWithNoCase(link, "https://") ? 8 : 0;
    FUZZ_CHECK(start != 0);
    for (unsigned char c : link)
        FUZZ_CHECK(c > 0x20 && c != 0x7F);
    const size_t path = link.find('/', start);
    FUZZ_CHECK(link.find_first_of("@\\", start) >= path);
    FUZZ_CHECK(link.find_first_of("/?#", start) > start);  // a host
}

// An address of a plain host name and path, made of the text's bytes.
std::string PlainWebLink(const std::string& text)
{
    std::string host = "x";
    std::string path;
    for (unsigned char c : text.substr(0, 40)) {
        host += static_cast<char>('a' + c % 26);
        path += static_cast<char>('0' + c % 10);
    }
    const bool secure = !text.empty() && (text[0] & 1);
    return (secure ? "HTTPS://" : "http://") + host + ".cn/" + path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzBytes in(data, size);
    std::vector<stFaceCodes> faces(in.Upto(8));
    for (stFaceCodes& face : faces)
    {
        face.strCode = in.Take(in.Upto(6));
        face.strCode2 = in.Take(in.Upto(6));
    }
    const std::string command = in.Take(in.Upto(40));
    const std::string text = in.Rest();

    CFaceCodeIndex index;
    index.Build(faces);
    std::string joined;
    for (const stFaceRun& run : index.SplitText(text))
    {
        FUZZ_CHECK(!run.strText.empty());
        if (run.nType == SEGMENT_FACE)
        {
            FUZZ_CHECK(run.nFace >= 0 && static_cast<size_t>(run.nFace) < faces.size());
            FUZZ_CHECK(run.strText == faces[run.nFace].strCode || run.strText == faces[run.nFace].strCode2);
        }
        joined += run.strText;
    }
    FUZZ_CHECK(joined == text);

    if (IsWebLink(text))
        CheckOpenedLink(text);
    FUZZ_CHECK(IsWebLink(PlainWebLink(text)));
    const std::string line = BuildBrowserCommandLine(command, text);
    const size_t argument = line.rfind(" \"");
    FUZZ_CHECK(argument != std::string::npos);
    const std::vector<std::string> arguments = SplitArguments(line.substr(argument + 1));
    FUZZ_CHECK(arguments.size() == 1 && arguments[0] == Encoded(text));
    return 0;
}

#include "room/core/ChatLineRuns.h"

#include "ui/core/TextCut.h"

namespace {

stTextRun Run(uint8_t red, uint8_t green, uint8_t blue)
{
    return {std::string(), red, green, blue};
}

stTextRun Coloured(std::string text, stTextRun colour)
{
    colour.strText = std::move(text);
    return colour;
}

const stTextRun kGrey = Run(84, 84, 84);
const stTextRun kNavy = Run(0, 0, 128);
const stTextRun kBlack = Run(0, 0, 0);
const stTextRun kBlue = Run(0, 0, 255);

// The position of the last single-byte ch, npos when none: the trail byte of
// a double-byte character may have the same value and does not count.
size_t LastSingleByte(const std::string& text, char ch)
{
    size_t found = std::string::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x81 && byte <= 0xFE && i + 1 < text.size())
            ++i;
        else if (text[i] == ch)
            found = i;
    }
    return found;
}

}  // namespace

std::vector<stTextRun> ChatLineHead(const std::string& speakerName, const std::string& targetName, bool privateLine)
{
    const std::string speaker = WithoutLoneLeadByte(speakerName);
    const std::string target = WithoutLoneLeadByte(targetName);
    if (privateLine)
        return {Coloured(speaker + "对", kGrey), Coloured(target, kNavy), Coloured("说:", kGrey)};
    const size_t open = LastSingleByte(speaker, '[');
    if (open == std::string::npos || open == 0)
        return {Coloured(speaker + "说:", kBlack)};
    // A "]" before the "[" leaves no id part: the rest is black.
    size_t close = LastSingleByte(speaker, ']');
    if (close == std::string::npos || close < open)
        close = speaker.size();
    return {Coloured(speaker.substr(0, open + 1), kBlack), Coloured(speaker.substr(open + 1, close - open - 1), kBlue),
            Coloured(speaker.substr(close) + "说:", kBlack)};
}

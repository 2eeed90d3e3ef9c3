// The chat filter's loading of a scrambled word block and its check of a
// text. Rules: a word of the block is refused, and a refused text stays
// refused with other text around it.
#include <string>

#include "FuzzBytes.h"
#include "net/util/ForbiddenWordList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzBytes in(data, size);
    const std::string block = in.Take(in.Upto(512));
    const std::string text = in.Take(in.Upto(200));
    const std::string around = in.Rest();

    CForbiddenWordList list;
    list.LoadScrambled(reinterpret_cast<const uint8_t*>(block.data()), block.size());

    std::string firstWord;
    for (char scrambled : block)
    {
        const char c = static_cast<char>(UnscrambleWordByte(static_cast<uint8_t>(scrambled)));
        if (c == '\n' || c == '\r')
        {
            if (!firstWord.empty())
                break;
            continue;
        }
        firstWord += c;
    }
    if (firstWord.size() >= 2)
    {
        FUZZ_CHECK(!list.IsAllowed(firstWord));
        FUZZ_CHECK(!list.IsAllowed(LowerAsciiText(firstWord)));
    }

    if (!list.IsAllowed(text))
    {
        // Text in front is plain ASCII, so it cannot pair with the text's
        // first byte into a double-byte character.
        std::string before;
        for (char c : around)
            before += static_cast<char>(c & 0x7F);
        FUZZ_CHECK(!list.IsAllowed(before + text + around));
    }
    return 0;
}

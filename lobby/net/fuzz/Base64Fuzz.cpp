// Base64 decoding of any text. Rules: what decodes re-encodes to a text
// that decodes to the same bytes; a refused text leaves nothing behind; the
// lobby's "%2B" form of the bytes is the plain form with "+" written out.
#include <string>
#include <vector>

#include "FuzzBytes.h"
#include "net/codec/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    std::vector<uint8_t> bytes;
    if (!Base64DecodeBytes(text, size, bytes))
    {
        FUZZ_CHECK(bytes.empty());
        return 0;
    }
    FUZZ_CHECK(bytes.size() <= size / 4 * 3);

    const std::string encoded = Base64EncodeBytes(bytes.data(), bytes.size());
    FUZZ_CHECK(encoded.size() == Base64EncodedLength(bytes.size()));
    std::vector<uint8_t> again;
    FUZZ_CHECK(Base64DecodeBytes(encoded.data(), encoded.size(), again));
    FUZZ_CHECK(again == bytes);

    std::string escaped;
    if (!bytes.empty() && Base64EncodeToString(bytes.data(), bytes.size(), escaped))
    {
        std::string plain;
        for (size_t i = 0; i < escaped.size(); ++i)
        {
            if (escaped.compare(i, 3, "%2B") == 0)
            {
                plain += '+';
                i += 2;
            }
            else
                plain += escaped[i];
        }
        FUZZ_CHECK(plain == encoded);
    }
    return 0;
}

// The saved-login store's decryption of any sealed text, with the key of a
// user name from the input. Rules: a refused text comes back empty, and a
// text that the store seals with that key opens to itself.
#include <cstring>
#include <string>

#include "FuzzBytes.h"
#include "net/codec/StoreCipher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzBytes in(data, size);
    const std::string userName = in.Take(in.Upto(32));
    uint8_t key[STORE_KEY_SIZE];
    DeriveStoreKey(userName.c_str(), key);

    const std::string rest = in.Rest();
    std::u16string sealed(rest.size() / 2, u'\0');
    std::memcpy(&sealed[0], rest.data(), sealed.size() * 2);
    std::string text = "left over";
    if (!DecryptFromBase64(sealed, text, key))
        FUZZ_CHECK(text.empty());

    // The store seals passwords and flag texts: no zero bytes in them.
    const std::string plain = rest.substr(0, std::min(rest.find('\0'), size_t(2038)));
    std::u16string sealedAgain;
    if (EncryptToBase64(sealedAgain, plain, key))
    {
        std::string opened;
        FUZZ_CHECK(DecryptFromBase64(sealedAgain, opened, key));
        FUZZ_CHECK(opened == plain);
    }
    else
        FUZZ_CHECK(plain.empty());
    return 0;
}

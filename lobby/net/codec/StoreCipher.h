// The saved-login store's cipher: a 16-byte key derived from the account's
// user name, and the chained XTEA text sealed into base64 that the store keeps
// in its XML nodes.
#pragma once

#include <cstdint>
#include <string>

enum { STORE_KEY_SIZE = 16 };

// Builds the key of a user name. Only the name is needed to rebuild it, so
// nothing of the key is kept. A null name gives an all-zero key and false.
bool DeriveStoreKey(const char* userName, uint8_t key[STORE_KEY_SIZE]);

// Enciphers the text and returns its base64 form packed two characters to one
// 16-bit character, the first in the low byte. False for an empty text, a
// null key, or a text of 2039 bytes or more (the sealed form would exceed
// 2048 bytes).
bool EncryptToBase64(std::u16string& sealed, const std::string& text, const uint8_t* key);

// The reverse of EncryptToBase64. False for an empty text, a null key, a text
// that was sealed with another key or is damaged, or a deciphered text of 2048
// bytes or more; the text is left empty then.
bool DecryptFromBase64(const std::u16string& sealed, std::string& text, const uint8_t* key);

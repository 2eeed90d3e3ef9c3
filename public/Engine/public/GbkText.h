// Zero-terminated GBK (code page 936) texts: a byte 0x81 to 0xFE followed
// by a byte 0x40 to 0xFE is one double-byte character, any other byte a
// character by itself. These functions never split a character.
#pragma once

// Removes every space at the end of the text.
void TrimRight(char* text);
// 1 when the byte at start + count - 1 begins a double-byte character,
// walking characters from start (a character start); 0 otherwise and when
// count < 1.
int IsHalfChinese(const char* text, int start, int count);
// Removes the character before the caret (Backspace: forward false; the
// caret moves back over it) or at the caret (Delete: forward true).
void DeleteCharAt(char* text, int& caret, bool forward);
// Inserts one byte at the caret and advances it; the text stays below
// maxLength bytes, and a first half of a double-byte character is refused
// when its second half would not fit.
void InsertCharAt(char byte, char* text, int& caret, int maxLength);
// count copies of the byte and a terminating zero; count < 1: empty.
void FillChar(char* buffer, char byte, int count);

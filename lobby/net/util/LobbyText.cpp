/*
 * Converts between UTF-16 and code pages in two passes: one call measures, the result is resized,
 * a second call fills it. DecodeCodePage and EncodeCodePage refuse text that cannot be carried
 * over exactly, while LobbyFromWide passes no flags and accepts default characters. WideFromLobby
 * ignores DecodeCodePage's result, so bytes not valid in the lobby's code page give an empty text.
 */
#include "net/util/LobbyText.h"

std::wstring WideFromLobby(const std::string& text)
{
    std::wstring wide;
    DecodeCodePage(kLobbyCodePage, text, wide);
    return wide;
}

std::string LobbyFromWide(const wchar_t* text, size_t length)
{
    std::string narrow;
    int size = WideCharToMultiByte(kLobbyCodePage, 0, text, static_cast<int>(length),
                                   nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return narrow;
    narrow.resize(size);
    WideCharToMultiByte(kLobbyCodePage, 0, text, static_cast<int>(length), &narrow[0], size,
                        nullptr, nullptr);
    return narrow;
}

bool DecodeCodePage(UINT codePage, const std::string& bytes, std::wstring& text)
{
    text.clear();
    // The system call fails on a length of 0, so empty input is answered here as a success.
    if (bytes.empty())
        return true;
    int length = static_cast<int>(bytes.size());
    int size = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
    if (size <= 0)
        return false;
    text.resize(size);
    return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), length, &text[0],
                               size) == size;
}

bool EncodeCodePage(UINT codePage, const std::wstring& text, std::string& bytes)
{
    bytes.clear();
    if (text.empty())
        return true;
    int length = static_cast<int>(text.size());
    // UTF-8 and GB18030 hold every character and take no default
    // character; they refuse lone surrogates instead.
    bool whole = codePage == CP_UTF8 || codePage == 54936;
    DWORD flags = whole ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* usedDefaultOut = whole ? nullptr : &usedDefault;
    int size = WideCharToMultiByte(codePage, flags, text.data(), length, nullptr, 0, nullptr,
                                   usedDefaultOut);
    // Tested before the resize, so a character without a form in the code page leaves bytes empty.
    if (size <= 0 || usedDefault)
        return false;
    bytes.resize(size);
    return WideCharToMultiByte(codePage, flags, text.data(), length, &bytes[0], size, nullptr,
                               usedDefaultOut) == size && !usedDefault;
}

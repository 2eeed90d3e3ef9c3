// Conversions between the lobby's narrow texts (code page 936, as every
// string literal of the program is compiled) and the UTF-16 of the system's
// wide interfaces.
#pragma once

#include <windows.h>

#include <string>

constexpr UINT kLobbyCodePage = 936;

std::wstring WideFromLobby(const std::string& text);
std::string LobbyFromWide(const wchar_t* text, size_t length);
inline std::string LobbyFromWide(const std::wstring& text)
{
    return LobbyFromWide(text.data(), text.size());
}

// Bytes of another code page to UTF-16 and back. False when the bytes are
// not valid in it, or a character has no form in it (nothing is replaced
// by a default character).
bool DecodeCodePage(UINT codePage, const std::string& bytes, std::wstring& text);
bool EncodeCodePage(UINT codePage, const std::wstring& text, std::string& bytes);

// The head of a chat line as runs of colour: who speaks (to whom), then
// "说:". A display name "<nick>[<id>]" shows its id part in blue. No Win32
// here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct stTextRun
{
    std::string strText;
    uint8_t nRed;
    uint8_t nGreen;
    uint8_t nBlue;
};

// Private lines: speaker and "对" in grey, the target in navy, "说:" in
// grey. Others: up to the speaker's last "[" in black, the id up to the
// last "]" in blue, the rest and "说:" in black; a speaker without "["
// after its first character is one black run.
std::vector<stTextRun> ChatLineHead(const std::string& speaker, const std::string& target, bool privateLine);

// The voice link of a voice group: where the voice engine would attach.
// The audio is not part of the lobby, so the link carries no audio and its
// operations do nothing; its existence is what tells the lobby that a
// voice group is open (GetChatGroupPanel), and the lobby-wide slot owns
// and deletes it. It has no window of its own.
#pragma once

#include <cstdint>
#include <string>

#include "Window.h"

class CVoiceLink : public CWindow
{
public:
    void AddMember(uint32_t) {}
    void RemoveMember(uint32_t) {}
    void SetSensitivity(int) {}

    // The two texts of each of its interfaces, empty.
    std::string m_strSendName;
    std::string m_strSendAddress;
    std::string m_strReceiveName;
    std::string m_strReceiveAddress;
};

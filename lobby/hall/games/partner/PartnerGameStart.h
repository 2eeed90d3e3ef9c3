// Opening a partner game from the game tree: start its client when it is
// installed (after the anti-addiction hint when that is due), else say so
// and offer its download page.
#pragma once

#include <string>

class CPartnerLauncher;

// What the partner-game start asks of the game tree panel and the lobby.
class IPartnerGameHost
{
public:
    virtual ~IPartnerGameHost() = default;

    // The logged-in user's name and the password as typed.
    virtual std::string GetLoginUserName() const = 0;
    virtual std::string GetLoginPassword() const = 0;
    // True when the user carries the anti-addiction flag and has not turned
    // the hint off; the hint itself is shown modally.
    virtual bool IsAntiAddictionHintDue() const = 0;
    virtual void ShowAntiAddictionHint() = 0;
    // Hands an http(s) address to the shell's "open".
    virtual void OpenWebAddress(const std::string& url) = 0;
};

// True when the partner client was started.
bool OpenPartnerGame(const std::string& gameCode, const std::string& downloadUrl, CPartnerLauncher& launcher,
                     IPartnerGameHost& host);

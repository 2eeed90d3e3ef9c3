// What the user information panel asks of the main window: the region's
// links, the hall page, the portal's profile page base, the reference
// clock of the login and the users' small figure pictures.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <ctime>
#include <string>

class IUserInfoPanelOwner
{
public:
    virtual ~IUserInfoPanelOwner() = default;

    virtual std::string GetRegionLink(const std::string& key) const = 0;
    virtual void ShowHallPage(const std::string& url, BOOL force, const std::string& postData) = 0;
    // The account page base of the remote configuration (profile pages).
    virtual std::string GetAccountPageBase() const = 0;
    // The server's clock as the login gave it, in seconds since 1970.
    virtual std::time_t GetReferenceTime() const = 0;
    // The figures' 16 x 16 (small) or 32 x 32 pictures, by figure number.
    virtual HIMAGELIST GetUserFaces(BOOL small) const = 0;
};

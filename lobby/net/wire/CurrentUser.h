// The current user's record, process-wide: written by the login dialog and
// the login reply, read by the whole lobby; and the values of the lobby's
// own registry record that the connections send. User-interface thread only.
#pragma once

#include <cstdint>
#include <string>

#include "net/wire/UserInfo.h"

struct stCurrentUser
{
    std::string strAccount;    // the name the user logs in with
    std::string strPassword;   // as typed at login
    int32_t nUserId = 0;
    int32_t nLoginKey = 0;     // checked by the room servers in the enter-room request
    std::string strTicket;     // the account web services are called with it
    std::string strTreeCode;   // the game tree file's version, as the login reply names it
    stUserInfo info;
    int32_t nPrepaid = 0;      // L币 balance
    int32_t nServerTime = 0;   // server clock in seconds, for loan and membership day counts
    int32_t nLoanFlag = 0;
    int32_t nLoanAmount = 0;
    int32_t nLoanDueTime = 0;
    int32_t nAntiAddiction = 0;
};

extern stCurrentUser g_CurrentUser;

// The record as before any login, but for the name and password the user
// gave: what a login reply told goes with the login given up ("换名登录"),
// while a start block handed over later logs in with the name.
void ForgetLoginReply(stCurrentUser& user);

// Values of the lobby's registry record, read once at start-up by the hall
// client; 0 while not set.
struct stHallRecordValues
{
    int32_t nVersion = 0;  // VERSION: the installed lobby version
    int32_t nRegion = 0;   // REGION
    int32_t nSite = 0;     // SITE
};

extern stHallRecordValues g_HallRecord;

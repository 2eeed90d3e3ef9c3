/*
 * Defines the process-wide records; the reset swaps in a fresh one keeping only account and
 * password.
 */
#include "net/wire/CurrentUser.h"

#include <utility>

stCurrentUser g_CurrentUser;
stHallRecordValues g_HallRecord;

void ForgetLoginReply(stCurrentUser& user)
{
    stCurrentUser forgotten;
    forgotten.strAccount.swap(user.strAccount);
    forgotten.strPassword.swap(user.strPassword);
    std::swap(user, forgotten);
}

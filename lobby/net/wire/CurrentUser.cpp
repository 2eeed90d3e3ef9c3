#include "net/wire/CurrentUser.h"

stCurrentUser g_CurrentUser;
stHallRecordValues g_HallRecord;

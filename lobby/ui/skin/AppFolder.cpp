/*
 * Asks for the program folder once; static initialisers in other files may run before it is
 * filled.
 */
#include "ui/skin/AppFolder.h"

#include "net/util/FileUtil.h"

const std::string g_strAppFolder = GetAppFolder();

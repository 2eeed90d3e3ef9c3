#include "AppFolder.h"

#include "FileUtil.h"

const std::string g_strAppFolder = GetAppFolder();

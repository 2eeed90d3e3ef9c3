#include "ConfigBase.h"

std::string g_strConfigBase;

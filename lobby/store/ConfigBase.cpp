/*
 * Holds the single definition behind the header's extern declaration.
 */
#include "store/ConfigBase.h"

std::string g_strConfigBase;

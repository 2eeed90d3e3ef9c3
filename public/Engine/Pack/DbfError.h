// How the table and index files report their errors: a printf-style
// reporter per object, by default the engine's error box.
#pragma once

#include "Engine/EngineApi.h"

using DbfErrorFunc = void (*)(const char* format, ...);

// Formats the message into at most 1023 bytes and shows it with ErrorBox.
ENGINE_API void DbfErrorReport(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The reporting source file and line that end the table messages.
#define DBF_WHERE __FILE_NAME__, static_cast<long>(__LINE__)

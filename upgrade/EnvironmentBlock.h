// An environment for a process this one starts: its own, with some
// variables set to other values.
#pragma once

#include <map>
#include <string>

// The process's environment with each given variable replaced (names
// compared without regard to case) or added, sorted by name, as a block
// for CreateProcessW with CREATE_UNICODE_ENVIRONMENT.
std::wstring EnvironmentBlockWith(const std::map<std::wstring, std::wstring>& variables);

/*
 * Recognises a start-test copy by a variable in its environment, and builds the environment that
 * carries it.
 */
#include "StartTestCopy.h"

#include <windows.h>

#include "EnvironmentBlock.h"

namespace {

constexpr wchar_t kMarkVariable[] = L"LUMO_UPGRADE_START_TEST";

} // namespace

bool IsStartTestCopy()
{
    // Without a buffer the call returns the size needed, terminator included, so an empty value
    // still gives 1.
    return GetEnvironmentVariableW(kMarkVariable, nullptr, 0) != 0;  // set, even to nothing
}

std::wstring StartTestCopyEnvironment()
{
    return EnvironmentBlockWith({{kMarkVariable, L"1"}});
}

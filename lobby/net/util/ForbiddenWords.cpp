/*
 * Keeps one process-wide word list, filled from a resource of the running program, and checks
 * texts against it. IsTextAllowed runs the load through a once flag before its first lookup; a
 * direct call of LoadForbiddenWords does not set that flag.
 */
#include "net/util/ForbiddenWords.h"

#include <windows.h>

#include <mutex>

#include "net/util/ForbiddenWordList.h"

namespace {

const WORD FORBIDDEN_WORDS_RESOURCE = 166;
const char FORBIDDEN_WORDS_TYPE[] = "Other";

CForbiddenWordList& TheList()
{
    static CForbiddenWordList list;
    return list;
}

}  // namespace

void LoadForbiddenWords()
{
    HMODULE program = GetModuleHandleA(nullptr);
    HRSRC resource = FindResourceA(program, MAKEINTRESOURCEA(FORBIDDEN_WORDS_RESOURCE), FORBIDDEN_WORDS_TYPE);
    HGLOBAL loaded = resource ? LoadResource(program, resource) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
    {
        // Loading nothing also clears words from an earlier load; every text is then allowed.
        TheList().LoadScrambled(nullptr, 0);
        return;
    }
    TheList().LoadScrambled(static_cast<const uint8_t*>(data), SizeofResource(program, resource));
}

int IsTextAllowed(const char* text)
{
    // One attempt only, also when the resource is missing.
    static std::once_flag loaded;
    std::call_once(loaded, LoadForbiddenWords);
    // The conditional binds looser than ||, so a null text gives 1.
    return !text || TheList().IsAllowed(text) ? 1 : 0;
}

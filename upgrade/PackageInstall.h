// Installs one package into a component's folder as a whole. The package's
// elements are first written into a staging folder beside the component's
// folder (inside it when its parent takes no new folder); only when all of
// them arrived complete are they moved into place, each file they replace
// kept aside in a second folder next to the first. A package that names
// one of these work folders at its top is refused. A move
// that fails puts everything back, so the folder holds either the old
// version or the new one, never a mix. The running agent's own program is
// moved aside to its name with ".tmp" added, as the agent always did.
#pragma once

#include <objidl.h>

#include <string>

// TRUE when every element of the package is in place. FALSE leaves the
// folder's files as they were (an agent program moved aside is put back).
BOOL InstallPackage(IStorage* package, const std::wstring& folder, const std::wstring& agentProgram);

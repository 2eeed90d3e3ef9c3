// Installs one package into a component's folder as a whole. The package's
// elements are first written into a staging folder beside the component's
// folder (inside it when its parent takes no new folder); only when all of
// them arrived complete is the install planned: each change it makes is
// recorded beside the folder (InstallPlan.h) before the files move into
// place, each file they replace kept aside in a second folder next to the
// first. A package that names one of these work places at its top is
// refused. The install stays open, undoable, until CommitInstall: a move
// that fails, or a process that ends before the version is recorded, puts
// everything back, so the folder holds either the old version or the new
// one, never a mix. The running agent's own program is moved aside to its
// name with ".tmp" added, as the agent always did, and never into a work
// place that is removed later. Every change goes through the folder gate
// (gate/FolderGate.h), so nothing passes a link: a package entry whose path
// passes or is a link is refused before anything moves, a record entry
// whose path passes one is skipped, and a work place, or anything in one or
// named by the record, that is a link is removed as a link. The folder changes only in the second of an
// install's two halves, so the first can run while the caller waits for
// something else.
#pragma once

#include <objidl.h>

#include <memory>
#include <string>

class CWriteBudget;

// The first half of an install: the package staged and its changes
// recorded; nothing in the folder has changed yet. FALSE when the package
// cannot be staged whole, or when an earlier install is still open
// (FinishInterruptedInstall first). What it writes is charged to the
// budget given (the run's), or else to one of its own (kMostRunBytes).
BOOL StageInstall(IStorage* package, const std::wstring& folder, const std::wstring& agentProgram, int version,
                  std::shared_ptr<CWriteBudget> budget = nullptr);

// The second half: the staged package moves into the folder as recorded.
// TRUE when every element is in place; the install is then open until
// CommitInstall. FALSE leaves the folder's files as they were (an agent
// program moved aside is put back) and closes the install.
BOOL MoveInStagedInstall(const std::wstring& folder);

// The open install is done: the files it replaced are dropped, with what
// is left of its staging folder. Its record goes only once they are gone;
// otherwise the next start finds the version recorded and drops them.
void CommitInstall(const std::wstring& folder);

// What an install left open when it could not go on: when the installed
// version already names its version it is committed, otherwise undone
// (what it added removed, what it replaced put back). True when no work
// place of an install is left.
bool FinishInterruptedInstall(const std::wstring& folder, int installedVersion);

// Links in and beside a component's folder. Anyone who may write beside
// the folder can make a directory link (a junction needs no rights on
// Windows) and the agent removes and moves with its own rights, so its
// walks never go through a link: a link is seen by its attributes and
// removed as itself, what it points to stays as it is.
#pragma once

#include <windows.h>

#include <string>

// A junction, a symbolic link or any other reparse point.
bool IsLink(DWORD attributes);

// Removes the link itself: the handle is opened on the link, not through
// it, and deleted only when the system says it holds a reparse point, so
// what it points to is never touched. True when the link is gone. Wine
// (8.0) opens the target of a directory symlink whatever the flags: there
// the link stays and this returns false.
bool RemoveLinkItself(const std::wstring& path);

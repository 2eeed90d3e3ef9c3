// A package is a compound file whose root storage stands for the
// component's folder: each sub-storage is a sub-folder of the same name,
// each stream a file whose content is the stream's bytes.
#pragma once

#include <objidl.h>

#include <string>
#include <vector>

#include "PackageNames.h"

class CFolderGate;

// One file or folder a package stands for, relative to the folder it is
// written into ("\" between names).
struct stPackageElement
{
    std::wstring relative;
    bool folder;
};

// Opens a package for reading from the file the caller holds open. The
// storage reads its sectors from a mapped view of that file
// (OpenMappedFileBytes) rather than asking the file system for each one;
// the file is never opened again by its name.
HRESULT OpenPackageFile(HANDLE file, IStorage** storage);

// The folder with a backslash, short 8.3 names in it expanded as the
// system does; as given when it cannot be expanded.
std::wstring LongFolderName(const std::wstring& folder);

// TRUE when every name in the storage and below it is a plain file name
// (IsSafeEntryName), every file it would write, joined to the folder,
// fits in a path of MAX_PATH - 1 characters, and the storages and streams
// below it are no more than a package may hold (kMostPackageElements; a
// test gives a smaller number).
BOOL CheckPackageNames(IStorage* storage, const std::wstring& folder,
                       std::size_t mostElements = kMostPackageElements);

// Writes the storage into the folder, recursively, creating the folder
// and the ones below it, each change through the gate. TRUE only when
// every element was written completely: each stream to the size the
// package declares for it. What was written is added to the list when one
// is given, each folder before what it holds.
BOOL ApplyPackageStorage(IStorage* storage, const CFolderGate& gate, const std::wstring& folder,
                         std::vector<stPackageElement>* written = nullptr);

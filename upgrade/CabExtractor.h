// Unpacks the package from a downloaded MS-CAB cabinet through the
// system's cabinet decompressor (cabinet.dll, FDI). The decompressor reads
// the cabinet only from a view of the file the caller holds (its open
// callback hands out that view and nothing else, so no name is opened
// again between the checks and the unpacking), and writes only the one
// package the cabinet must hold, into a file made new and held
// (CHeldFile), with the cabinet's date, time and attributes.
#pragma once

#include <windows.h>
#include <fdi.h>

#include <string>

class CFolderGate;
class CHeldFile;

class CCabExtractor
{
public:
    virtual ~CCabExtractor() = default;

    // The folder the package is written into, for every extractor of the
    // process; a backslash is appended when missing.
    static void SetDestination(const std::string& folder);
    static const std::string& GetDestination();

    // TRUE when the held cabinet is a cabinet whose one file is named
    // packageName (capitals aside) and it was written whole: the package,
    // made through the gate in the destination folder, comes back held.
    // A cabinet that holds any other name, or the package twice, or not at
    // all, is refused before anything is written; so is a package path of
    // more than 255 characters, and a cabinet whose declared sizes do not
    // fit in what is left of the gate's budget (every piece written is
    // charged to it as well). FALSE, and no package left, otherwise.
    BOOL Extract(const CHeldFile& cabinet, const std::string& packageName, const CFolderGate& gate,
                 CHeldFile& package);

protected:
    virtual PFNALLOC GetAllocFunc();
    virtual PFNFREE GetFreeFunc();
    virtual PFNOPEN GetOpenFunc();
    virtual PFNREAD GetReadFunc();
    virtual PFNWRITE GetWriteFunc();
    virtual PFNSEEK GetSeekFunc();
    virtual PFNCLOSE GetCloseFunc();
    virtual PFNFDINOTIFY GetNotifyFunc();
};

// The decompressor's notification callback: makes and holds the package
// when it comes and sets its date, time and attributes once it is written.
INT_PTR DIAMONDAPI CabNotify(FDINOTIFICATIONTYPE type, PFDINOTIFICATION notification);

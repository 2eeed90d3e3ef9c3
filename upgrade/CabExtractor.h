// Unpacks MS-CAB cabinets through the system's cabinet decompressor
// (cabinet.dll, FDI): every file of a cabinet goes into the destination
// folder under the name the cabinet stores, with the cabinet's date, time
// and attributes.
#pragma once

#include <windows.h>
#include <fdi.h>

#include <string>

class CCabExtractor
{
public:
    virtual ~CCabExtractor() = default;

    // The folder files are written into, for every extractor of the process;
    // a backslash is appended when missing.
    static void SetDestination(const std::string& folder);
    static const std::string& GetDestination();

    // TRUE when the file is a cabinet and every file in it was extracted. A
    // stored name that is no plain file name (IsSafeEntryName), or whose
    // path would be too long, fails the extraction before anything of it
    // is written; so does a cabinet path of more than 255 characters.
    BOOL Extract(const std::string& cabinetPath);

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

// The decompressor's notification callback: opens each file for writing
// and sets its date, time and attributes once it is written.
INT_PTR DIAMONDAPI CabNotify(FDINOTIFICATIONTYPE type, PFDINOTIFICATION notification);

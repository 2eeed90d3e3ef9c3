// Downloads of the files the lobby keeps from the portal: the hall
// configuration, the game list and tree, the hall files and their lists,
// the game icons. Each is asked through the gate's request
// (AskWithinBounds): within the gate's bounds, the window answering, and
// with redirects followed there, never by the system. Every address, the
// first and each redirect target, is read by the one address reader before
// it is asked, and taken only on the origin the download was asked of or on
// an origin of the portal (PortalOrigins): a redirect elsewhere fails the
// download and that address is never asked. Nothing is written until the
// whole file has come and reads as what its caller names.
#pragma once

#include <cstddef>
#include <string>

#include "net/http/FileReading.h"

// The largest file of the portal the lobby takes: far above any of them.
constexpr std::size_t kMostPortalFileBytes = 16 << 20;

enum class PortalFetch {
    kFetched,     // the file came whole and reads as it should
    kNotFetched,  // no file came: no answer, not 200 OK, an empty, cut or too long
                  // answer, a refused address or redirect, or the time ran out
    kNotTheFile,  // a file came and does not read as it should
};

// Fetches the file at the address (GET, never from a cache) into the bytes
// and reads it with readsAs; the bytes are left empty unless kFetched. The
// request ends within g_FetchTimings and the thread's step (CStepBound).
PortalFetch FetchPortalFile(const std::string& url, const FileReading& readsAs, std::string& bytes);

// Fetches the file as FetchPortalFile does and puts it at the target whole
// (ReplaceFileWhole), creating the target's missing folders. True when the
// fetched file is at the target; otherwise the target is as it was.
bool DownloadUrlToFile(const std::string& url, const std::string& targetPath, const FileReading& readsAs);

// Downloads of the portal's files through the system's download cache.
#pragma once

#include <string>

// Downloads the address, as the one address reader reads it, into the
// system's download cache; cacheFile names the cached copy. False, with
// nothing cached, when the download failed, the server answered with an
// error, the answer ended before the length the server announced, or the
// download left its bounds: the system reports a redirect target the
// address reader refuses, more than kMostRedirects redirects, or any
// progress once the time of a fetch (g_FetchTimings) has run out.
bool DownloadUrlToCache(const std::string& url, std::string& cacheFile);

// Downloads the address as DownloadUrlToCache does and copies the cached
// file over the target, creating the target's missing folders. True when
// the file is at the target; a failed download leaves it untouched.
bool DownloadUrlToFile(const std::string& url, const std::string& targetPath);

// Downloads of the portal's files through the system's download cache. The
// transfer runs on a worker of its own; the caller waits on the lobby's
// clock as a handler waits (HandlerWait: its windows paint and answer what
// is sent to them), and at the deadline the download is aborted and the
// caller goes on whatever the server does.
#pragma once

#include <string>

// Downloads the address, as the one address reader reads it, into the
// system's download cache; cacheFile names the cached copy. False, with
// nothing cached, when the download failed; when the final answer was not
// a 2xx one (an error, or a redirect the system did not follow); when the
// answer was empty or ended before the length the server announced; and
// when the download left its bounds: a redirect target the address reader
// refuses, more than kMostRedirects redirects, or the time of a fetch
// (g_FetchTimings), or of the step it belongs to (CStepBound), run
// out, whether or not the server was sending anything.
bool DownloadUrlToCache(const std::string& url, std::string& cacheFile);

// Downloads the address as DownloadUrlToCache does and copies the cached
// file over the target, creating the target's missing folders. True when
// the file is at the target; a failed download leaves it untouched.
bool DownloadUrlToFile(const std::string& url, const std::string& targetPath);

// Calls of the portal's web pages, through the gate (BoundedRequest.h).
// Each returns once the transfer has ended or its bound has run out; the
// calling thread's window keeps answering meanwhile. They show nothing: the
// caller decides what a failure means.
#pragma once

#include <cstddef>
#include <string>

// The bounds, g_FetchTimings, are the gate's.
#include "net/http/BoundedRequest.h"

// Calls a web-interface page (the verb PUT, no body, never from the cache)
// and reads its whole answer into the buffer, zero-terminated. Redirects
// and time are bounded as for FetchUrlBytes, each redirect asked with PUT
// again, and the calling thread's windows answer meanwhile.
//   1  the answer is in the buffer;
//   0  no connection or request could be made, a redirect led to an address
//      not to be asked or past the most followed, the answer was cut short,
//      it does not fit (it has bufferSize bytes or more), or the call ran
//      out of its time;
//  -1  the address is no http or https address, or the request could not
//      be sent (also when an https server's certificate is not trusted).
int HttpRequestToBuffer(const std::string& url, char* buffer, std::size_t bufferSize);

// Fetches the address (http or https, GET, never from the cache) into the
// bytes. Redirects are followed here, at most kMostRedirects of them, each
// target read by the one address reader like the first address. False when
// no answer came, the server answered other than 200 OK, the answer was
// cut short of the length it announced or it holds more than maxBytes, and
// when the fetch ran out of its time (g_FetchTimings). The transfer runs on
// a thread of its own; the calling thread waits in WaitHandlingMessages,
// so a window that fetches keeps painting and answering what is sent to it
// (what is posted to it, the user's keys and clicks among them, waits
// until the fetch has ended). A deadline (a tick count, StepDeadline) ends
// the fetch earlier: the attempts of one step share it.
bool FetchUrlBytes(const std::string& url, std::size_t maxBytes, std::string& bytes,
                   unsigned long long deadline = 0);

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

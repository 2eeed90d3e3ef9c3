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
// again and only on the origin asked or one of the portal's (the pages
// carry the user's name, password or ticket), and the calling thread's
// windows answer meanwhile.
//   1  the answer is in the buffer;
//   0  no connection or request could be made, a redirect led to an address
//      not to be asked or past the most followed, the answer was cut short,
//      it does not fit (it has bufferSize bytes or more), or the call ran
//      out of its time;
//  -1  the address is no http or https address, or the request could not
//      be sent (also when an https server's certificate is not trusted).
int HttpRequestToBuffer(const std::string& url, char* buffer, std::size_t bufferSize);

// Fetches the address (http or https, GET, never from the cache) into the
// bytes. Redirects are followed by the gate, at most kMostRedirects of
// them, each target read by the one address reader like the first address
// and asked only on the first address's origin or an origin of the portal
// (PortalOrigins): the upgrade list's answer decides where the upgrade
// agent downloads from. False when
// no answer came, the server answered other than 200 OK, the answer was
// cut short of the length it announced or it holds more than maxBytes, and
// when the fetch ran out of its time (g_FetchTimings). The transfer runs on
// a thread of its own; the calling thread waits in WaitHandlingMessages,
// so a window that fetches keeps painting and answering what is sent to it
// (what is posted to it, the user's keys and clicks among them, waits
// until the fetch has ended). The thread's step (CStepBound) ends it
// earlier: the attempts of one step share its time.
bool FetchUrlBytes(const std::string& url, std::size_t maxBytes, std::string& bytes);


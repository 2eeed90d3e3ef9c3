// The gate's name lookups. The system's lookup of a host name can be
// neither bounded nor stopped: it runs on a gate thread while the caller
// waits as a handler waits (its windows paint and answer what is sent to
// them), and the caller stops waiting once the lookup's bound
// (g_FetchTimings.lookupMs, never past the thread's step) is up; the thread
// ends when the system's lookup returns. Any thread may ask.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <cstdint>
#include <vector>

// A dotted address at once, a host name through the bounded lookup; false
// with WSAEINVAL when it does not resolve, or not in time. The address is
// in network order.
BOOL ResolveHost(const char* host, in_addr& address);

// Every IPv4 address of this machine's own name (network order), through
// the same lookup; false when none came in time.
bool LookUpOwnAddresses(std::vector<uint32_t>& addresses);

// The process's use of Windows Sockets, started once by the lobby at its
// start and ended at its end.
#pragma once

// True when the sockets could be started; each true start is ended once.
bool StartWinsock();
void EndWinsock();

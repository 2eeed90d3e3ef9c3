// The process's use of Windows Sockets, started once by the lobby at its
// start and ended at its end.
#pragma once

// True when the sockets could be started; each true start is ended once.
bool StartWinsock();
void EndWinsock();

// Windows Sockets for the time of one exchange, whose callers need not
// have started them.
class CWinsockUse
{
public:
    CWinsockUse() : m_started(StartWinsock()) {}
    ~CWinsockUse()
    {
        if (m_started)
            EndWinsock();
    }
    CWinsockUse(const CWinsockUse&) = delete;
    CWinsockUse& operator=(const CWinsockUse&) = delete;
    bool Started() const { return m_started; }

private:
    bool m_started;
};

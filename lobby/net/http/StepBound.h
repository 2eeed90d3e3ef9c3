// One step the user waits through that may ask the network several times
// (retries, several files): while a step bound lives on a thread, every
// request of the gate the thread starts (fetches, downloads, socket
// requests) ends by the step's deadline as well as its own, and one started
// after the deadline fails at once. Steps nest; the earlier deadline holds.
#pragma once

class CStepBound
{
public:
    explicit CStepBound(unsigned long long totalMs);
    ~CStepBound();
    CStepBound(const CStepBound&) = delete;
    CStepBound& operator=(const CStepBound&) = delete;

    // What is left of the current step's time on this thread; the largest
    // value when no step is bounded.
    static unsigned long long RemainingMs();
    // Waits the pause, or what is left of the step if less, as a handler
    // waits (the thread's windows paint and answer what is sent to them).
    // False when the step's time has run out.
    static bool Pause(unsigned long milliseconds);

private:
    unsigned long long m_outer;  // the deadline of the step around this one; 0 for none
};

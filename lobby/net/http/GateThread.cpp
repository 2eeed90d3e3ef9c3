// The gate's thread: a request's work runs on it while the caller waits in
// WaitHandlingMessages, never longer than the request's deadline.
#include "net/http/GateThread.h"

#include <windows.h>

#include <algorithm>
#include <memory>

#include "net/http/HandlerWait.h"
#include "net/http/StepBound.h"

namespace {

// What the caller and the work's thread share; the thread may outlive the call.
struct stGateRun
{
    std::function<void()> work;
    HANDLE done = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ~stGateRun()
    {
        if (done)
            ::CloseHandle(done);
    }
};

DWORD WINAPI RunGateWork(void* parameter)
{
    const std::unique_ptr<std::shared_ptr<stGateRun>> run(static_cast<std::shared_ptr<stGateRun>*>(parameter));
    (*run)->work();
    ::SetEvent((*run)->done);
    return 0;
}

} // namespace

bool RunUntilDeadline(std::function<void()> work, unsigned long long deadline, const std::function<void()>& giveUp)
{
    auto run = std::make_shared<stGateRun>();
    if (!run->done)
        return false;
    run->work = std::move(work);
    auto* shared = new std::shared_ptr<stGateRun>(run);
    HANDLE thread = ::CreateThread(nullptr, 0, RunGateWork, shared, 0, nullptr);
    if (!thread) {
        delete shared;
        return false;
    }
    ::CloseHandle(thread);
    if (WaitHandlingMessages(run->done, deadline))
        return true;
    giveUp();
    return false;
}

bool RunWithinStep(std::function<void()> work, unsigned long long ms)
{
    const unsigned long long allowed = std::min<unsigned long long>(ms, CStepBound::RemainingMs());
    if (allowed == 0)
        return false;
    const ULONGLONG deadline = ::GetTickCount64() + allowed;
    return RunUntilDeadline(
        [work = std::move(work), allowed] {
            const CStepBound step(allowed);
            work();
        },
        deadline, [] {});
}

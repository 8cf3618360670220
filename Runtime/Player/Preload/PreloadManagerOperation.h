#pragma once
// An asynchronous operation run by the preload manager: its heavy part on the
// "TarvoPreload" thread (Perform), then its main-thread parts
// (CompleteOnMainThread, possibly over several frames, and
// IntegrateOnMainThread once), strictly in the order the thread took them.
#include <atomic>
#include <cstdint>
#include "Runtime/Player/Preload/AsyncOperation.h"

class PreloadManagerOperation : public AsyncOperation
{
public:
    enum State : int32_t
    {
        kQueued = 0,
        kPerformed = 1,
        kDone = 2
    };

    bool IsDone() const override { return GetState() == kDone; }
    float GetProgress() const override { return m_Progress.load(std::memory_order_relaxed); }
    int32_t GetPriority() const override { return m_Priority.load(std::memory_order_relaxed); }
    void SetPriority(int32_t priority) override { m_Priority.store(priority, std::memory_order_relaxed); }

    // Float milliseconds of the thread's part, of the final main-thread
    // step, of all CompleteOnMainThread calls and from the start of Perform
    // to the end.
    virtual void ReportLoadTimes(float, float, float, float) {}
    // The preload thread's part.
    virtual void Perform() = 0;
    // A main-thread part that may take several frames: true when finished.
    // Called already while Perform may still run.
    virtual bool CompleteOnMainThread(int32_t) { return true; }
    // The final main-thread step, once.
    virtual void IntegrateOnMainThread() {}
    // True makes the next per-frame poll wait for every operation.
    virtual bool MustCompleteNextFrame() { return false; }
    // False: the thread performs nothing more until this one is integrated.
    virtual bool CanPerformWhileIntegrating() { return true; }
    virtual const char* GetDebugName() { return ""; }

    int32_t GetState() const { return m_State.load(std::memory_order_seq_cst); }

protected:
    explicit PreloadManagerOperation(MemoryLabel label) : AsyncOperation(label) {}

    void SetProgress(float progress) { m_Progress.store(progress, std::memory_order_relaxed); }
    // For a bulk load that drives the progress object by object.
    std::atomic<float>& GetProgressStorage() { return m_Progress; }

private:
    friend class PreloadManager;

    // The store is sequentially consistent: a full barrier comes before it.
    void SetState(State state) { m_State.store(state, std::memory_order_seq_cst); }

    std::atomic<int32_t> m_State{ kQueued };
    uint64_t m_StartTime = 0;
    uint64_t m_IntegrationTime = 0;
    uint64_t m_PerformTime = 0;
    std::atomic<int32_t> m_Priority{ 0 };
    std::atomic<float> m_Progress{ 0.0f };
};

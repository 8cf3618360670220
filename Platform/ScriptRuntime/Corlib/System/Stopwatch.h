#pragma once
// "System.Diagnostics.Stopwatch": elapsed time from the monotonic clock, in
// ticks of Frequency per second (nanoseconds here).
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptAllocation.h"

class Stopwatch : public ScriptObject
{
    TARVO_CLASS_NAMED(Stopwatch, ScriptObject, "Stopwatch", "System.Diagnostics", kCorlibImageName)
public:
    // Ticks per second; read-only.
    static inline int64_t Frequency = 1000000000;

    static Ref<Stopwatch> StartNew();
    // The monotonic clock now, in ticks.
    static int64_t GetTimestamp();

    // Starting a running watch or stopping a stopped one changes nothing.
    void Start();
    void Stop();
    // Stops and clears the elapsed time.
    void Reset();
    // Clears the elapsed time and starts.
    void Restart();

    bool get_IsRunning() const { return m_IsRunning; }
    int64_t get_ElapsedTicks() const;
    int64_t get_ElapsedMilliseconds() const { return get_ElapsedTicks() / (Frequency / 1000); }

private:
    int64_t m_Elapsed = 0;
    int64_t m_StartTimestamp = 0;
    bool m_IsRunning = false;
};

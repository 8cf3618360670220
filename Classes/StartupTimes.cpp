/*
 * Keeps one clock for the whole process: beginning clears it and takes time zero, each phase end
 * is stamped once, and logging turns the stamps into spans. Logging may be tried early or
 * repeatedly, as it does nothing while a stamp is missing or once it has got through.
 */
#include "Classes/StartupTimes.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace
{
struct StartupClock
{
    // Negative means not begun; marks and logging are ignored until then.
    double begin = -1.0;
    double ends[kStartupPhaseCount] = {};
    bool marked[kStartupPhaseCount] = {};
    bool logged = false;
};

StartupClock s_StartupClock;

double MonotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}
}

void BeginStartupTimes()
{
    s_StartupClock = StartupClock{};
    s_StartupClock.begin = MonotonicSeconds();
}

void MarkStartupPhaseEnd(StartupPhase phase)
{
    // The first mark of a phase wins, and the range check keeps kStartupPhaseCount itself from
    // indexing past the arrays.
    if (phase < 0 || phase >= kStartupPhaseCount || s_StartupClock.begin < 0.0 || s_StartupClock.marked[phase])
        return;
    s_StartupClock.ends[phase] = MonotonicSeconds();
    s_StartupClock.marked[phase] = true;
}

void LogStartupTimes()
{
    StartupClock& clock = s_StartupClock;
    if (clock.logged || clock.begin < 0.0)
        return;
    for (bool marked : clock.marked)
        if (!marked)
            return;
    // Set before the environment is read, so a start that does not ask for the line is settled
    // too.
    clock.logged = true;
    // Only a run that asks for it (the start-up benchmark) gets the line: the
    // player's log is its user's.
    const char* wanted = getenv("TARVO_LOG_STARTUP");
    if (wanted == nullptr || wanted[0] != '1')
        return;
    double span[kStartupPhaseCount];
    double previous = clock.begin;
    for (int32_t phase = 0; phase < kStartupPhaseCount; ++phase)
    {
        // With begin at 10.0 and ends at 10.2 and 10.5, the first spans are 0.2 and 0.3.
        span[phase] = clock.ends[phase] - previous;
        previous = clock.ends[phase];
    }
    printf("Start-up: first frame presented %.4f s after main (process set-up %.4f s, script runtime %.4f s, classes %.4f s, global managers %.4f s, "
           "graphics device %.4f s, first scene %.4f s, first frames %.4f s); main began at %.6f s on the monotonic clock\n",
        clock.ends[kStartupFirstFrame] - clock.begin, span[kStartupProcess], span[kStartupScriptRuntime], span[kStartupClasses],
        span[kStartupGlobalManagers], span[kStartupGraphics], span[kStartupFirstScene], span[kStartupFirstFrame], clock.begin);
    fflush(stdout);
}

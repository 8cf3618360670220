#pragma once
// How long the player's start took, phase by phase, on the real monotonic
// clock (the headless host's frames follow a virtual one): marked as each
// phase ends, logged once when the first frame has been presented, so that
// a run's log says where its start-up went.
#include <cstdint>

enum StartupPhase : int32_t
{
    // The process set up: command line, shell, runtime modules.
    kStartupProcess,
    // The script runtime started.
    kStartupScriptRuntime,
    // The engine's classes and the script images' classes registered.
    kStartupClasses,
    // The engine's global managers and resources read.
    kStartupGlobalManagers,
    // The GL context and the graphics device.
    kStartupGraphics,
    // The build's first scene loaded.
    kStartupFirstScene,
    // The first frames run, the first presented, with their shader builds.
    kStartupFirstFrame,
    kStartupPhaseCount
};

// Time zero: the shell's main began.
void BeginStartupTimes();
void MarkStartupPhaseEnd(StartupPhase phase);
// The one start-up line, the first time every phase has been marked, when
// the environment sets TARVO_LOG_STARTUP to 1:
// "Start-up: first frame presented S s after main (process set-up A s,
// script runtime B s, classes C s, global managers D s, graphics device E s,
// first scene F s, first frames G s); main began at M s on the monotonic
// clock".
void LogStartupTimes();

#pragma once
// The engine's process-wide state (memory manager, type table, message
// numbering) is one-shot, so each test executable starts the engine once,
// before any test runs, and shuts nothing down between tests.

// Runs the engine start sequence that exists so far. Called from the test
// executable's main after the command line is stored.
void StartEngineForTests();

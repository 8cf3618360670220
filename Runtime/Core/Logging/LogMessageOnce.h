#pragma once
// Logging a message only the first time: repeats of the same text, mode and
// instance id are suppressed until the set is cleared (after every completed
// scene load).
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"

// Logs through LogMessage unless the same (message, mode, instanceID) was
// logged once since the set was last cleared. Before the set exists (start-up
// callbacks not run yet) every message logs.
void LogMessageOnce(const core::string& message, int32_t mode, int32_t instanceID);
void ClearLogMessageOnceSet();

// Registers the set's creation at start-up and its destruction at shut-down.
void RegisterLogMessageOnceSet();

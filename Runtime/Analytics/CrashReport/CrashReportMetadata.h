#pragma once
// Keeps the crash record's facts up to date: the graphics device's name
// once it is set up, and at every session change the build GUID, the
// session id and the user and device ids. Each text is a copy that stays
// allocated (a newer one replaces the pointer), so the crash capture can
// read it from a signal handler.
#include <cstdint>

void RecordGraphicsDeviceForCrashReport();
void RecordSessionForCrashReport(uint64_t state, uint64_t sessionId, uint64_t elapsedMs);

// The init and cleanup pair that subscribes both; the analytics module
// registers it.
void RegisterCrashReportMetadata();

#pragma once
// The core module's start-up registrations. Engine start calls this once, on
// the main thread, after the main thread's allocators exist and before the
// init callbacks run.
void RegisterCoreModuleCallbacks();

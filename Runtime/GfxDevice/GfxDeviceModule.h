#pragma once
// Start-up registrations of the graphics library (graphics device and
// shaders). Engine start calls this once, on the main thread, before the init
// callbacks run.
void RegisterGfxDeviceModuleCallbacks();

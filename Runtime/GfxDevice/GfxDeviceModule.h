#pragma once
// Start-up registrations of the graphics library (graphics device and
// shaders) and its classes. Engine start calls this once, on the main
// thread, before the init callbacks run and the class table is built.
void RegisterGfxDeviceModuleCallbacks();

#pragma once
// The shell's side of the OpenGL ES device's context bridge: the contexts
// the device renders with, made current on request, and its presents
// forwarded to the application delegate. The main display's surface context
// is the master context chosen with the rendering API.
// Installs the bridge for the OpenGL ES device (start-up, main thread).
void InstallOpenGLESContextBridge();

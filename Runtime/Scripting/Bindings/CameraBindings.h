#pragma once
// The native side of the script Camera's internal calls that script code
// calls so far: the main camera, the viewport in pixels and normalized, the
// orthographic projection, the view and projection matrices and screen
// points in world space. A null or destroyed receiver raises
// NullReferenceException.

// Registers them; the start-up registration lists call it.
void RegisterCameraBindings();

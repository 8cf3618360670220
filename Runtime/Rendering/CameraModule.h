#pragma once
// The camera and render-loop module: at engine start-up it makes the
// temporary render-texture pool and installs the render-loop seam that the
// player's frame steps and render textures call; at shutdown it withdraws
// both.
void RegisterCameraModule();
// The module's callbacks, for tests that start the module by hand.
void CameraModuleInitialize();
void CameraModuleCleanup();

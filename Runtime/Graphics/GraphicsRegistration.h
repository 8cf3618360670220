#pragma once
// The class registrations of the textures library, for the program's
// registration unit (run before the engine's classes are registered).
// Texture is abstract and gets no factory; its class hooks create and
// destroy the texture ID map and install the textures module behind the
// quality settings' seam and the device's texture re-upload.
void RegisterGraphicsClasses();

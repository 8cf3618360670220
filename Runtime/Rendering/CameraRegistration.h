#pragma once
// The class registrations of the camera library (graphics and quality
// settings, cameras, the legacy GUI's elements and layer, the renderer base,
// the mesh filter and renderer, the sprite), for the program's registration
// unit.
void RegisterCameraClasses();

#pragma once
// The class registrations of the camera library (graphics and quality
// settings, cameras), for the program's registration unit.
void RegisterCameraClasses();

#pragma once
// The class registrations of the camera library (graphics and quality
// settings), for the program's registration unit.
void RegisterCameraClasses();

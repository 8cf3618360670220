#pragma once
// The scene "Boot": one object whose boot loader asks for 1280 x 720 full
// screen and loads the scene "Menu". The first scene of a build that starts
// at the menu through it. Tools and tests only.
#include "tools/DataBuilder/ScriptedData.h"

extern const char kBootObjectName[];

core::string BootScenePath();
ScriptedLevel BootScene();

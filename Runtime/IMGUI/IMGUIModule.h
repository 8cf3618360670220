#pragma once
// The immediate-mode GUI module's registrations, for the program's
// registration lists. Its initialise callback makes the dispatcher and the
// eight display states, publishes the module interface and installs the
// IMGUI player-loop step and the per-display repaint hook; its cleanup
// callback takes all of it back.
void RegisterIMGUIModule();
void IMGUIModuleInitialize();
void IMGUIModuleCleanup();

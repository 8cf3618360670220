#pragma once
// Programs built beside the test executables (probes, the player) are named
// by their path from the running test program's folder, so that no build
// folder's absolute path enters a compile line: two checkouts then share
// every compiled unit through the compiler cache.
#include <string>

// The running test program's folder joined with pathFromTestProgram.
std::string BuiltProgramPath(const char* pathFromTestProgram);

#pragma once
// Reading the player's output in the whole-player tests: the errors the
// test build repeats, and the errors every start-up logs today (lines by
// their start come from GameLevelLog.h).
#include <string>
#include <vector>
#include "Tests/Player/GameLevelLog.h"

// The errors the test build logged ("logged error: " lines), in order, with
// that prefix taken off.
std::vector<std::string> LoggedErrors(const std::string& output);

// The engine registry's entries that start-up looks for and reports missing
// because the engine script image does not have them yet, one error each.
// When a module brings one, its line goes.
std::vector<std::string> MissingEngineScriptEntries();

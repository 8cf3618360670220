#pragma once
// Reading the player's output in the whole-player tests: lines by prefix,
// the errors the test build repeats, and the errors every start-up logs
// today.
#include <string>
#include <vector>

// The lines of output that start with prefix, in order, without their
// newline.
std::vector<std::string> LinesStartingWith(const std::string& output, const std::string& prefix);

// The errors the test build logged ("logged error: " lines), in order, with
// that prefix taken off.
std::vector<std::string> LoggedErrors(const std::string& output);

// The engine registry's entries that start-up looks for and reports missing
// because the engine script image does not have them yet, one error each.
// When a module brings one, its line goes.
std::vector<std::string> MissingEngineScriptEntries();

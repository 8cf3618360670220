#pragma once
// The process's arguments, kept as received and queried by option name.
#include <string>

void SetupCommandLine(int argc, const char** argv);
bool HasCommandLineArgument(const char* name);
std::string GetFirstValueForArgument(const char* name);

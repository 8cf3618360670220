#pragma once
// The process's arguments, kept as received and queried by option name. An
// option is an argument "-" + name, compared ignoring ASCII case; its values
// are the arguments after its first occurrence up to the next argument that
// starts with "-" and has more characters (a lone "-" is a value).
#include <vector>
#include "Runtime/Core/Strings/CoreString.h"

// Stores argc and argv without copying (argv must outlive every query), sets
// the run-mode flags and applies "-stackTraceLogType". Runs in main before
// the allocators start.
void SetupCommandLine(int argc, const char** argv);

// The arguments as stored (count 0 and null before SetupCommandLine).
int GetCommandLineArgumentCount();
const char* const* GetCommandLineArguments();

// Names are C strings so that the memory manager can ask before its
// allocators exist.
bool HasCommandLineArgument(const char* name);
std::vector<core::string> GetValuesForArgument(const char* name);
// The first value, or an empty string.
core::string GetFirstValueForArgument(const char* name);

// Read inline: the frame steps test it every frame.
extern bool g_BatchMode;

inline bool IsBatchMode() { return g_BatchMode; }
void SetBatchMode(bool batchMode);
// False under -batchmode, -runTests, -runEditorTests or -automated.
bool IsRunningInteractively();

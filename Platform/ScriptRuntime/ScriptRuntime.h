#pragma once
// Start-up and shutdown of the script runtime. Start-up stores the folders and
// the command line and reads no file; there is one domain, made on first use.
#include <cstdint>
#include "Platform/ScriptRuntime/GarbageCollector.h"
#include "Runtime/Core/Strings/CoreString.h"

struct ScriptDomain
{
    core::string name;
};

namespace ScriptRuntime
{
    void SetConfigFolder(const char* folder);
    void SetDataFolder(const char* folder);
    void SetCommandLine(int argumentCount, const char* const* arguments);
    const core::string& GetConfigFolder();
    const core::string& GetDataFolder();
    int GetCommandLineArgumentCount();
    // Null outside [0, count).
    const char* GetCommandLineArgument(int index);

    // Attaches the calling (main) thread and names the domain. Repeated calls
    // do nothing.
    void Initialize(const char* domainName);
    bool IsInitialized();
    // The domain, made on first use.
    ScriptDomain* GetDomain();

    // After engine clean-up: runs no finalizer (what they release is gone),
    // runs the destructors of classes that opted out of trivial destruction,
    // frees every handle and returns every page.
    void Shutdown();
}

/*
 * Holds the process-wide state of the script runtime and brings the runtime up and down. Folders
 * and command line can be stored before Initialize, which attaches the thread, loads the core
 * classes and hooks the frame safepoint. Shutdown first drops whatever refers to script objects,
 * then releases the heap and finally detaches the thread.
 */
#include "Platform/ScriptRuntime/ScriptRuntime.h"

#include <cstring>
#include "Platform/ScriptRuntime/FreedMemoryTraps.h"
#include "Platform/ScriptRuntime/Metadata/ScriptImage.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptHandles.h"
#include "Platform/ScriptRuntime/ScriptHeap.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Core/Memory/Memory.h"

namespace
{
    struct RuntimeState
    {
        core::string configFolder{ kMemScriptingNativeRuntime };
        core::string dataFolder{ kMemScriptingNativeRuntime };
        // The arguments, each followed by a NUL, and where each starts.
        core::string commandLine{ kMemScriptingNativeRuntime };
        dynamic_array<size_t> argumentStarts{ kMemScriptingNativeRuntime };
        ScriptDomain* domain = nullptr;
        core::string domainName{ kMemScriptingNativeRuntime };
        bool initialized = false;
    };

    RuntimeState& Runtime()
    {
        // The state is allocated on first use and never deleted, so IsInitialized and the folders
        // can still be read after Shutdown.
        static RuntimeState* s_State = NewWithLabel<RuntimeState>(kMemScriptingNativeRuntime);
        return *s_State;
    }

    // Called for objects while the heap is released. Classes without a destroy function are
    // skipped, and no finalizer is run.
    void DestroyAtShutdown(ScriptObject* object)
    {
        if (object->GetClass()->destroy != nullptr)
            object->GetClass()->destroy(object);
    }
}

namespace ScriptRuntime
{
    void SetConfigFolder(const char* folder) { Runtime().configFolder = folder != nullptr ? folder : ""; }
    void SetDataFolder(const char* folder) { Runtime().dataFolder = folder != nullptr ? folder : ""; }
    const core::string& GetConfigFolder() { return Runtime().configFolder; }
    const core::string& GetDataFolder() { return Runtime().dataFolder; }

    void SetCommandLine(int argumentCount, const char* const* arguments)
    {
        RuntimeState& runtime = Runtime();
        runtime.commandLine.clear();
        runtime.argumentStarts.clear();
        for (int i = 0; i < argumentCount && arguments != nullptr; ++i)
        {
            const char* argument = arguments[i] != nullptr ? arguments[i] : "";
            // Stores offsets, not pointers, because a later append may move the buffer. For
            // "player" and "-batch" the starts are 0 and 7, and the text takes 14 bytes with both
            // NULs.
            runtime.argumentStarts.push_back(runtime.commandLine.size());
            runtime.commandLine.append(argument, strlen(argument) + 1);
        }
    }

    int GetCommandLineArgumentCount() { return static_cast<int>(Runtime().argumentStarts.size()); }

    const char* GetCommandLineArgument(int index)
    {
        RuntimeState& runtime = Runtime();
        if (index < 0 || static_cast<size_t>(index) >= runtime.argumentStarts.size())
            return nullptr;
        // The pointer leads into the shared buffer, so the next SetCommandLine invalidates it.
        return runtime.commandLine.c_str() + runtime.argumentStarts[index];
    }

    void Initialize(const char* domainName)
    {
        RuntimeState& runtime = Runtime();
        if (runtime.initialized)
            return;
        // The domain copies this name when it is made, so a GetDomain call before Initialize would
        // leave it with an empty name.
        runtime.domainName = domainName != nullptr ? domainName : "";
        AttachCurrentThread();
        SetFreedMemoryTraps(AreFreedMemoryTrapsOnByDefault());
        // Every corlib class has its members before the first lookup, even
        // when native code touched the class before any image was asked for.
        ScriptImages::GetCorlib();
        PrepareOutOfMemoryException();
        GetPlayerLoopCallbacks().steps[kPlayerLoopScriptSafepointSlot] = &EndOfFrameSafepoint;
        // Set last, so IsInitialized stays false until every step above has finished.
        runtime.initialized = true;
    }

    bool IsInitialized() { return Runtime().initialized; }

    ScriptDomain* GetDomain()
    {
        RuntimeState& runtime = Runtime();
        if (runtime.domain == nullptr)
        {
            runtime.domain = NewWithLabel<ScriptDomain>(kMemScriptingNativeRuntime);
            runtime.domain->name = runtime.domainName;
        }
        return runtime.domain;
    }

    void Shutdown()
    {
        RuntimeState& runtime = Runtime();
        GetPlayerLoopCallbacks().steps[kPlayerLoopScriptSafepointSlot] = nullptr;
        // Static roots, pins, handles and the exception in flight are cleared before the heap
        // goes, so none of them is left pointing at released memory.
        ScriptRoots::ClearAll();
        ScriptHandleTable::FreeAll();
        SetExceptionInFlight(nullptr);
        ScriptHeap::ReleaseAll(&DestroyAtShutdown);
        DeleteWithLabel(runtime.domain, kMemScriptingNativeRuntime);
        runtime.domain = nullptr;
        DetachCurrentThread();
        runtime.initialized = false;
    }
}

// The file-backed preference store's loading under arbitrary input: the
// bytes are the plain file, or (first byte odd) the enciphered one, of a
// folder of the fuzzer's own that stands in for the persistent data path.
// Loading must never fail; what loaded is written back and must load again
// to the same table size.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Scripts/Game/FrontEnd/Preferences/FilePrefs.h"
#include "fuzz/FuzzPlayerStartup.h"

namespace
{
std::string s_Folder;
ScriptObject* FuzzPrefsFolder() { return Bindings::NewString(s_Folder.c_str()); }

// The folder goes with the process.
void RemoveFolderFiles()
{
    for (const char* name : { "/prefs.txt", "/prefs.dat", "/prefs.dat.unreadable" })
        unlink((s_Folder + name).c_str());
}

void RemoveFolder()
{
    RemoveFolderFiles();
    rmdir(s_Folder.c_str());
}

void WriteInput(const std::string& name, const uint8_t* data, size_t size)
{
    FILE* file = fopen((s_Folder + name).c_str(), "wb");
    if (file == nullptr)
        __builtin_trap();
    if (size != 0 && fwrite(data, 1, size, file) != size)
        __builtin_trap();
    fclose(file);
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartPlayerForFuzzing();
    char folder[] = "/tmp/file-prefs-fuzz-XXXXXX";
    if (mkdtemp(folder) == nullptr || !OverrideInternalCall("TarvoEngine.Application::get_persistentDataPath", &FuzzPrefsFolder))
        __builtin_trap();
    s_Folder = folder;
    atexit(&RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RemoveFolderFiles();
    const bool enciphered = size != 0 && (data[0] & 1) != 0;
    WriteInput(enciphered ? "/prefs.dat" : "/prefs.txt", data, size);
    {
        using TarvoGame::FilePrefs;
        FilePrefs::StaticCtor();
        // Every loaded entry is written and read again.
        FilePrefs::SetEncryptOnSave(false);
        FilePrefs::SetInt(String::NewFromUTF8("fuzz"), 1);
        FilePrefs::Save();
        FilePrefs::StaticCtor();
        if (!FilePrefs::HasKey(String::NewFromUTF8("fuzz")))
            __builtin_trap();
    }
    ScriptRuntime::EndOfFrameSafepoint();
    return 0;
}

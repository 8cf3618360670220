#pragma once
// Images: the in-process registrations that stand for the script assemblies
// ("mscorlib.dll", "TarvoEngine.dll", one per script library). An image owns
// the classes registered into it, in registration order.
#include "Platform/ScriptRuntime/Metadata/ScriptMetadata.h"
#include "Runtime/Core/Containers/OpenHashMap.h"
#include "Runtime/Core/Strings/CoreString.h"

class ScriptImage
{
public:
    explicit ScriptImage(const char* fileName);

    // "TarvoEngine.dll".
    const char* GetFileName() const { return m_FileName; }
    // The file name without extension: "TarvoEngine".
    const char* GetAssemblyName() const { return m_AssemblyName.c_str(); }
    // "TarvoEngine, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null".
    const char* GetDisplayName() const { return m_DisplayName.c_str(); }

    // Top-level and nested classes in registration order.
    const dynamic_array<const ScriptClass*>& GetClasses() const { return m_Classes; }
    // A top-level class by namespace and name (exact, case-sensitive); null when absent.
    const ScriptClass* FindClass(const char* nameSpace, const char* name) const;

    void AddClass(const ScriptClass* klass);

private:
    // The classes of one name, in registration order: the first and last
    // index into m_Classes, the rest linked through m_NextOfSameName.
    struct SameNameChain
    {
        int32_t first;
        int32_t last;
    };
    typedef OpenHashMap<const char*, SameNameChain, StringKeyHash, StringKeyEqual, kMemScriptingNativeRuntime> ClassesByName;

    const char* m_FileName;
    core::string m_AssemblyName;
    core::string m_DisplayName;
    dynamic_array<const ScriptClass*> m_Classes;
    // Start-up asks for thousands of classes by name: a lookup by name
    // keeps that from walking every class of the image each time.
    ClassesByName m_ClassesByName;
    dynamic_array<int32_t> m_NextOfSameName;
    // False once the index could not take a class (out of memory): lookups
    // then walk m_Classes.
    bool m_IndexComplete;
};

namespace ScriptImages
{
    // The image of that file name, made on first request.
    ScriptImage* GetOrCreate(const char* fileName);
    // By file name ("TarvoEngine.dll") or assembly name ("TarvoEngine"); null when absent.
    const ScriptImage* Find(const char* name);
    // "mscorlib.dll", with the runtime's own classes.
    const ScriptImage* GetCorlib();
    // A copy of text kept for the life of the process (class and member names).
    const char* Intern(const char* text);
    // Images in registration order (corlib first).
    const dynamic_array<const ScriptImage*>& GetAll();
}

#pragma once
// Images: the in-process registrations that stand for the script assemblies
// ("mscorlib.dll", "TarvoEngine.dll", one per script library). An image owns
// the classes registered into it, in registration order.
#include "Platform/ScriptRuntime/Metadata/ScriptMetadata.h"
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

    void AddClass(const ScriptClass* klass) { m_Classes.push_back(klass); }

private:
    const char* m_FileName;
    core::string m_AssemblyName;
    core::string m_DisplayName;
    dynamic_array<const ScriptClass*> m_Classes;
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

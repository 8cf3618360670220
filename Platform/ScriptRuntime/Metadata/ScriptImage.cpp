#include "Platform/ScriptRuntime/Metadata/ScriptImage.h"

#include <cstring>
#include "Platform/ScriptRuntime/Metadata/CorlibRegistration.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Runtime/Core/Threads/Mutex.h"

namespace
{
    struct ImageRegistry
    {
        Mutex lock;
        dynamic_array<const ScriptImage*> images{ kMemScriptingNativeRuntime };
    };

    ImageRegistry& GetImageRegistry()
    {
        // Never destroyed: classes outlive static destruction.
        static ImageRegistry* const s_Registry = NewWithLabel<ImageRegistry>(kMemScriptingNativeRuntime);
        return *s_Registry;
    }

    bool IsAssemblyNameMatch(const char* name, const ScriptImage* image)
    {
        return strcmp(name, image->GetFileName()) == 0 || strcmp(name, image->GetAssemblyName()) == 0;
    }

    const ScriptImage* FindImage(const char* name)
    {
        for (const ScriptImage* image : GetImageRegistry().images)
            if (IsAssemblyNameMatch(name, image))
                return image;
        return nullptr;
    }

    ScriptImage* CreateImage(const char* fileName)
    {
        ScriptImage* image = NewWithLabel<ScriptImage>(kMemScriptingNativeRuntime, ScriptImages::Intern(fileName));
        GetImageRegistry().images.push_back(image);
        return image;
    }
}

ScriptImage::ScriptImage(const char* fileName)
    : m_FileName(fileName), m_Classes(kMemScriptingNativeRuntime), m_NextOfSameName(kMemScriptingNativeRuntime)
{
    m_IndexComplete = m_ClassesByName.set_empty_key(nullptr);
    const char* start = strrchr(fileName, '/');
    start = start != nullptr ? start + 1 : fileName;
    const char* dot = strrchr(start, '.');
    m_AssemblyName.assign(start, dot != nullptr ? static_cast<size_t>(dot - start) : strlen(start));
    m_DisplayName = m_AssemblyName;
    m_DisplayName += ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
}

void ScriptImage::AddClass(const ScriptClass* klass)
{
    const int32_t index = static_cast<int32_t>(m_Classes.size());
    m_Classes.push_back(klass);
    m_NextOfSameName.push_back(-1);
    if (!m_IndexComplete)
        return;
    ClassesByName::iterator chain = m_ClassesByName.find(klass->name);
    if (chain != m_ClassesByName.end())
    {
        m_NextOfSameName[chain->second.last] = index;
        chain->second.last = index;
    }
    else if (!m_ClassesByName.insert({ klass->name, { index, index } }).second)
        m_IndexComplete = false;
}

namespace
{
    // Nested classes are found through their declaring class, never by name.
    bool IsTopLevelMatch(const ScriptClass* klass, const char* nameSpace, const char* name)
    {
        return klass->metadata->declaringClass == nullptr && strcmp(klass->name, name) == 0 && strcmp(klass->nameSpace, nameSpace) == 0;
    }
}

const ScriptClass* ScriptImage::FindClass(const char* nameSpace, const char* name) const
{
    if (!m_IndexComplete)
    {
        for (const ScriptClass* klass : m_Classes)
            if (IsTopLevelMatch(klass, nameSpace, name))
                return klass;
        return nullptr;
    }
    ClassesByName::const_iterator chain = m_ClassesByName.find(name);
    if (chain == m_ClassesByName.end())
        return nullptr;
    // A class's declaring class is set after it joins the image, so the
    // nesting is checked here rather than when indexing.
    for (int32_t index = chain->second.first; index >= 0; index = m_NextOfSameName[index])
        if (IsTopLevelMatch(m_Classes[index], nameSpace, name))
            return m_Classes[index];
    return nullptr;
}

namespace ScriptImages
{
    const ScriptImage* GetCorlib()
    {
        // The runtime's own classes register with the first request for any image.
        static const ScriptImage* const s_Corlib = [] {
            ScriptImage* corlib;
            {
                // A generic instance made before the first request (a
                // collection of strings, say) has registered into a corlib
                // image already: the runtime's classes join it.
                ScopedMutexLock lock(GetImageRegistry().lock);
                const ScriptImage* early = FindImage(kCorlibImageName);
                corlib = early != nullptr ? const_cast<ScriptImage*>(early) : CreateImage(kCorlibImageName);
            }
            RegisterCorlibScriptClasses();
            return corlib;
        }();
        return s_Corlib;
    }

    ScriptImage* GetOrCreate(const char* fileName)
    {
        // Corlib's own registration asks for its image while it is being made.
        if (strcmp(fileName, kCorlibImageName) != 0)
            GetCorlib();
        ScopedMutexLock lock(GetImageRegistry().lock);
        if (const ScriptImage* image = FindImage(fileName))
            return const_cast<ScriptImage*>(image);
        return CreateImage(fileName);
    }

    const ScriptImage* Find(const char* name)
    {
        GetCorlib();
        return name != nullptr ? FindImage(name) : nullptr;
    }

    const dynamic_array<const ScriptImage*>& GetAll()
    {
        GetCorlib();
        return GetImageRegistry().images;
    }

    const char* Intern(const char* text)
    {
        const size_t length = strlen(text);
        char* copy = static_cast<char*>(MallocWithLabel(length + 1, 1, kMemScriptingNativeRuntime));
        if (copy == nullptr)
            return "";
        memcpy(copy, text, length + 1);
        return copy;
    }
}

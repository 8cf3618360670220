/*
 * Finds script classes and methods by name. FindClassInAssembly is the basic search, using
 * corlib's own image or scanning the images of the scripting manager, and FindClass adds nested
 * paths on top of it. Method searches first find the class and then ask it for the method. The
 * Required and Corlib forms log a miss, while the others just return null. Results are not kept,
 * so each call searches again.
 */
#include "Runtime/Mono/ScriptClassLookup.h"

#include <cstdio>
#include <cstring>
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/TempAllocation.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingThinOperations.h"

namespace
{
    constexpr const char* kLookupEngineAssembly = "TarvoEngine.dll";
    constexpr const char* kEngineNamespaces[] = { "TarvoEngine", "TarvoEngine.Audio", "TarvoEngine.Experimental.Director", "TarvoEngine.AI",
        "TarvoEngine.Profiling", "TarvoEngine.VR", "TarvoEngine.Rendering", "TarvoEngine.Video" };

    // The formats used here take two, three or four names; snprintf ignores surplus arguments, so
    // one helper serves them all. A message over 1023 characters is cut short but still
    // terminated.
    void LogMissing(const char* format, const char* a, const char* b, const char* c, const char* d = "")
    {
        char text[1024];
        snprintf(text, sizeof(text), format, a, b, c, d);
        ErrorString(text);
    }

    // Passing null for %s is undefined, and the image lookups are given text through this as well.
    const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }
}

namespace Scripting
{
    bool IsAssemblyNameMatch(const char* assemblyFile, const char* imageName)
    {
        if (assemblyFile == nullptr || imageName == nullptr)
            return false;
        if (strcmp(assemblyFile, imageName) == 0)
            return true;
        const char* slash = strrchr(imageName, '/');
        const char* component = slash != nullptr ? slash + 1 : imageName;
        // Only the last extension is removed: "Managed/TarvoEngine.UI.dll" gives "TarvoEngine.UI".
        const char* dot = strrchr(component, '.');
        const size_t length = dot != nullptr ? static_cast<size_t>(dot - component) : strlen(component);
        // The lengths must agree, or a longer name with the same beginning would pass. For
        // "Managed/TarvoEngine.dll" the length is 11, so "TarvoEngine" matches, while
        // "TarvoEngine.dll" has 15 characters and would need the whole strings to be equal.
        return strlen(assemblyFile) == length && strncmp(assemblyFile, component, length) == 0;
    }

    const ScriptClass* FindClassInAssembly(const char* assemblyFile, const char* nameSpace, const char* name)
    {
        // This branch does not need the manager, so corlib classes can be found before it exists.
        // The corlib image itself must be loaded, as its pointer is used unchecked.
        if (IsAssemblyNameMatch(assemblyFile, kCorlibImageName))
            return ScriptImages::GetCorlib()->FindClass(OrEmpty(nameSpace), OrEmpty(name));
        const MonoManager* manager = GetMonoManagerPtr();
        // Without a manager the loop has nothing to visit and the result is null.
        const int32_t count = manager != nullptr ? manager->GetImageCount() : 0;
        for (int32_t i = 0; i < count; ++i)
        {
            const ScriptImage* image = manager->GetImage(i);
            if (image == nullptr || !IsAssemblyNameMatch(assemblyFile, image->GetFileName()))
                continue;
            // A matching image that lacks the class does not end the search; a later image with a
            // matching name may still have it.
            if (const ScriptClass* klass = image->FindClass(OrEmpty(nameSpace), OrEmpty(name)))
                return klass;
        }
        return nullptr;
    }

    const ScriptClass* FindClass(const char* assemblyFile, const char* nameSpace, const char* name)
    {
        if (name == nullptr || strchr(name, '/') == nullptr)
            return FindClassInAssembly(assemblyFile, nameSpace, name);
        const size_t length = strlen(name);
        // The path is cut up by writing terminators over its slashes, so it needs a private copy,
        // with one extra byte for the final terminator.
        ALLOC_TEMP(path, char, length + 1);
        if (path == nullptr)
            return nullptr;
        memcpy(path, name, length + 1);
        char* segment = path;
        // This cannot be null, since names without a slash returned above.
        char* slash = strchr(segment, '/');
        *slash = 0;
        const ScriptClass* klass = FindClassInAssembly(assemblyFile, nameSpace, segment);
        // For "Outer/Inner/Leaf", Outer comes from the assembly, Inner is then sought inside Outer
        // and Leaf inside Inner. The loop ends when no slash is left or as soon as a segment is
        // not found.
        while (klass != nullptr && slash != nullptr)
        {
            segment = slash + 1;
            slash = strchr(segment, '/');
            if (slash != nullptr)
                *slash = 0;
            klass = ScriptLookup::FindNestedClass(klass, segment);
        }
        return klass;
    }

    const ScriptClass* FindRequiredClass(const char* assemblyFile, const char* nameSpace, const char* name)
    {
        const ScriptClass* klass = FindClass(assemblyFile, nameSpace, name);
        if (klass == nullptr)
            LogMissing("Unable to find type [%s]%s.%s", OrEmpty(assemblyFile), OrEmpty(nameSpace), OrEmpty(name));
        return klass;
    }

    const ScriptMethodInfo* FindMethod(const char* assemblyFile, const char* nameSpace, const char* className, const char* methodName)
    {
        const ScriptClass* klass = FindClass(assemblyFile, nameSpace, className);
        return klass != nullptr ? GetMethodByName(klass, methodName, -1) : nullptr;
    }

    const ScriptMethodInfo* FindRequiredMethod(const char* assemblyFile, const char* nameSpace, const char* className, const char* methodName)
    {
        // A missing class and a missing method both come back as null, so the message is the same
        // for either.
        const ScriptMethodInfo* method = FindMethod(assemblyFile, nameSpace, className, methodName);
        if (method == nullptr)
            LogMissing("Unable to find method %s in [%s]%s.%s", OrEmpty(methodName), OrEmpty(assemblyFile), OrEmpty(nameSpace), OrEmpty(className));
        return method;
    }

    const ScriptMethodInfo* FindMethodInAssembly(const char* assemblyFile, const char* nameSpace, const char* className, const char* methodName)
    {
        const ScriptClass* klass = FindClassInAssembly(assemblyFile, nameSpace, className);
        return klass != nullptr ? GetMethodByName(klass, methodName, -1) : nullptr;
    }

    const ScriptClass* FindCorlibClass(const char* nameSpace, const char* name)
    {
        // The name goes to the image in one piece: a nested path is not split here.
        const ScriptClass* klass = ScriptImages::GetCorlib()->FindClass(OrEmpty(nameSpace), OrEmpty(name));
        if (klass == nullptr)
            LogMissing("Unable to find corlib type %s.%s", OrEmpty(nameSpace), OrEmpty(name), "");
        return klass;
    }

    const ScriptMethodInfo* FindCorlibMethod(const char* nameSpace, const char* className, const char* methodName)
    {
        const ScriptClass* klass = ScriptImages::GetCorlib()->FindClass(OrEmpty(nameSpace), OrEmpty(className));
        const ScriptMethodInfo* method = klass != nullptr ? GetMethodByName(klass, methodName, -1) : nullptr;
        if (method == nullptr)
            LogMissing("Unable to find method %s in corlib %s.%s", OrEmpty(methodName), OrEmpty(nameSpace), OrEmpty(className));
        return method;
    }

    const ScriptClass* FindEngineClassByName(const char* name)
    {
        // The first namespace with the name wins, so a class in "TarvoEngine" hides one of the
        // same name in "TarvoEngine.AI".
        for (const char* nameSpace : kEngineNamespaces)
            if (const ScriptClass* klass = FindClassInAssembly(kLookupEngineAssembly, nameSpace, name))
                return klass;
        return nullptr;
    }

    const ScriptMethodInfo* FindMethodBelow(const char* name, const ScriptClass* klass, const ScriptClass* stopClass)
    {
        // Starting at stopClass gives null at once. With a null stopClass the walk goes on to the
        // root.
        for (; klass != nullptr && klass != stopClass; klass = klass->parent)
            if (const ScriptMethodInfo* method = GetMethodByNameWithFlags(klass, name, -1, 8))
                return method;
        return nullptr;
    }

    const ScriptClass* SkipGenericBases(const ScriptClass* klass, const ScriptClass* stopClass)
    {
        // stopClass is returned even when it is a generic definition, because it is compared
        // first. If A and its parent B are generic definitions and B's parent C is not, starting
        // at A gives C.
        while (klass != nullptr && klass != stopClass && ScriptLookup::IsGenericDefinition(klass))
            klass = klass->parent;
        return klass;
    }
}

#pragma once
// Finding script classes and methods by assembly file, namespace and name;
// nested classes are written as a path ("Outer/Inner").
#include "Runtime/Mono/ScriptingObjects.h"

class ScriptImage;
struct ScriptMethodInfo;

namespace Scripting
{
    // True when the names are equal, or assemblyFile is imageName's last
    // path component without its extension.
    bool IsAssemblyNameMatch(const char* assemblyFile, const char* imageName);
    // "mscorlib.dll" looks in corlib only; any other name asks each image
    // the scripting manager loaded whose name matches, in order. Null when
    // absent.
    const ScriptClass* FindClassInAssembly(const char* assemblyFile, const char* nameSpace, const char* name);
    // With nested paths; null when missing, without a message.
    const ScriptClass* FindClass(const char* assemblyFile, const char* nameSpace, const char* name);
    // Logs "Unable to find type [%s]%s.%s" when missing.
    const ScriptClass* FindRequiredClass(const char* assemblyFile, const char* nameSpace, const char* name);
    // FindClass, then the method of that name with any parameter count in
    // the class or its bases.
    const ScriptMethodInfo* FindMethod(const char* assemblyFile, const char* nameSpace, const char* className, const char* methodName);
    // Logs "Unable to find method %s in [%s]%s.%s" when missing.
    const ScriptMethodInfo* FindRequiredMethod(const char* assemblyFile, const char* nameSpace, const char* className, const char* methodName);
    // FindMethod without nested paths.
    const ScriptMethodInfo* FindMethodInAssembly(const char* assemblyFile, const char* nameSpace, const char* className, const char* methodName);
    // Corlib only; log "Unable to find corlib type %s.%s" and "Unable to find
    // method %s in corlib %s.%s" when missing.
    const ScriptClass* FindCorlibClass(const char* nameSpace, const char* name);
    const ScriptMethodInfo* FindCorlibMethod(const char* nameSpace, const char* className, const char* methodName);
    // The engine assembly's class of that name, trying its namespaces in order.
    const ScriptClass* FindEngineClassByName(const char* name);
    // From the class upwards, stopping before stopClass: the first method of
    // that name declared on the way.
    const ScriptMethodInfo* FindMethodBelow(const char* name, const ScriptClass* klass, const ScriptClass* stopClass);
    // From the class upwards: the first class that is stopClass or not a
    // generic type definition (null past the root).
    const ScriptClass* SkipGenericBases(const ScriptClass* klass, const ScriptClass* stopClass);
}

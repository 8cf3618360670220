#pragma once
// The thin operations over script metadata: classes and their images, type
// codes and names, methods, fields and custom attributes. Each forwards to
// the runtime's records and adds only what its comment says; name strings
// belong to the runtime. The runtime keeps one record for a class and its
// type, so a class stands wherever a type is asked for.
#include <cstdint>
#include "Platform/ScriptRuntime/Metadata/ScriptMetadata.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Mono/ScriptingObjects.h"

namespace Scripting
{
    // Classes.
    const ScriptClass* ClassFromName(const ScriptImage* image, const char* nameSpace, const char* name);
    const ScriptClass* GetDeclaringClass(const ScriptClass* klass);
    const ScriptImage* GetClassImage(const ScriptClass* klass);
    // "TarvoEngine" for a class of "TarvoEngine.dll"; "" without an image.
    const char* GetClassAssemblyName(const ScriptClass* klass);
    const ScriptImage* GetCorlibImage();
    // With the 16-byte object header.
    int32_t GetClassInstanceSize(const ScriptClass* klass);
    // The type attributes (ScriptTypeAttributes).
    uint32_t GetClassFlags(const ScriptClass* klass);
    bool ClassIsGeneric(const ScriptClass* klass);
    bool ClassIsGenericInstance(const ScriptClass* klass);
    int32_t GetArrayClassElementSize(const ScriptClass* arrayClass);
    // Null for a class that is no array.
    const ScriptClass* GetArrayClassElementClass(const ScriptClass* arrayClass);
    const ScriptClass* GetEnumBaseType(const ScriptClass* enumClass);
    ScriptElementType GetTypeCode(const ScriptClass* klass);
    // "Namespace.Outer+Inner".
    core::string GetTypeName(const ScriptClass* klass);

    // The class's own members (not its bases'), appended in declaration
    // order; callers pass arrays with the TempAlloc label.
    void CollectMethods(const ScriptClass* klass, dynamic_array<const ScriptMethodInfo*>& out);
    void CollectFields(const ScriptClass* klass, dynamic_array<const ScriptFieldInfo*>& out);
    void CollectNestedTypes(const ScriptClass* klass, dynamic_array<const ScriptClass*>& out);

    // Methods.
    const char* GetMethodName(const ScriptMethodInfo* method);
    // Null outside [0, parameter count).
    const ScriptClass* GetMethodParamType(const ScriptMethodInfo* method, int32_t index);
    const ScriptClass* GetMethodReturnType(const ScriptMethodInfo* method);
    const ScriptClass* GetMethodClass(const ScriptMethodInfo* method);
    // The method the object's class runs for it (its override, or itself).
    const ScriptMethodInfo* GetVirtualMethod(ScriptingObjectPtr object, const ScriptMethodInfo* method);
    // The method an object of the class runs for it; null when none.
    const ScriptMethodInfo* GetClassVirtualMethod(const ScriptClass* klass, const ScriptMethodInfo* method);

    // Fields.
    const char* GetFieldName(const ScriptFieldInfo* field);
    const ScriptClass* GetFieldType(const ScriptFieldInfo* field);
    const ScriptClass* GetFieldParent(const ScriptFieldInfo* field);
    // From the object start; -1 for static fields.
    int32_t GetFieldOffset(const ScriptFieldInfo* field);
    // The field attributes (ScriptFieldAttributes).
    uint32_t GetFieldFlags(const ScriptFieldInfo* field);

    // Whether the member carries an attribute of the class or derived from it.
    bool ClassHasAttribute(const ScriptClass* klass, const ScriptClass* attributeClass);
    bool MethodHasAttribute(const ScriptMethodInfo* method, const ScriptClass* attributeClass);
    bool FieldHasAttribute(const ScriptFieldInfo* field, const ScriptClass* attributeClass);
}

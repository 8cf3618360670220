#pragma once
// Lookups over the registered metadata. Registries are written at start-up
// and read here without locks. Lookups see registered members only, by their
// exact script names.
#include "Platform/ScriptRuntime/Metadata/ScriptImage.h"

namespace ScriptLookup
{
    // By namespace and name in the image; name may be a path of nested
    // classes ("Outer/Inner"). Null when absent.
    const ScriptClass* FindClass(const ScriptImage* image, const char* nameSpace, const char* name);
    // A class nested directly in outer; null when absent.
    const ScriptClass* FindNestedClass(const ScriptClass* outer, const char* name);

    // The class's methods and then each base's, most derived first, each
    // class's in declaration order: the first whose name matches and whose
    // parameter count is paramCount (-1: any). Flags bit 0 rejects static
    // methods, bit 1 instance methods, bit 2 methods with parameters. A
    // message method (Update) defined on a base is found; an override wins.
    const ScriptMethodInfo* FindMethod(const ScriptClass* klass, const char* name, int32_t paramCount, uint32_t flags = 0);
    // How many methods have been registered so far: an answer remembered
    // from the lookups stays valid while this is unchanged.
    uint32_t GetMethodRegistrationCount();
    void NoteMethodRegistered();
    // The same over the class's own methods only.
    const ScriptMethodInfo* FindOwnMethod(const ScriptClass* klass, const char* name, int32_t paramCount, uint32_t flags = 0);
    // Own and base methods, most derived first, with exactly these parameter types.
    const ScriptMethodInfo* FindMethodWithParameters(const ScriptClass* klass, const char* name, const ScriptClass* const* types, int32_t count);
    // The method of klass or its nearest base with method's name and
    // parameter types: what a call on an object of klass runs.
    const ScriptMethodInfo* FindOverride(const ScriptClass* klass, const ScriptMethodInfo* method);
    // Reflection's search (BindingFlags: 0x4 instance, 0x8 static, 0x10
    // public, 0x20 non-public): own methods and then the bases' non-private
    // instance methods; types null matches any parameters.
    const ScriptMethodInfo* FindMethodWithBindingFlags(const ScriptClass* klass, const char* name, uint32_t bindingFlags,
        const ScriptClass* const* types, int32_t count);
    const ScriptFieldInfo* FindField(const ScriptClass* klass, const char* name);

    // Class or interface test (IsSubclassOf) against base-class chain only.
    bool HasParent(const ScriptClass* klass, const ScriptClass* other);

    const ScriptImage* GetImage(const ScriptClass* klass);
    const ScriptClass* GetDeclaringClass(const ScriptClass* klass);
    ScriptClassKind GetKind(const ScriptClass* klass);
    bool IsEnum(const ScriptClass* klass);
    bool IsGenericDefinition(const ScriptClass* klass);
    bool IsGenericInstance(const ScriptClass* klass);
    // ECMA-335 TypeAttributes.
    uint32_t GetTypeAttributes(const ScriptClass* klass);
    ScriptElementType GetTypeCode(const ScriptClass* klass);
    // Enums: the underlying primitive class; null otherwise.
    const ScriptClass* GetEnumBaseType(const ScriptClass* klass);
    // Arrays: bytes per element; 0 otherwise.
    int32_t GetElementSize(const ScriptClass* arrayClass);

    // "Namespace.Outer+Inner", generic arguments in brackets, arrays with "[]".
    core::string GetTypeName(const ScriptClass* klass);
    // The type name, ", " and the image's display name.
    core::string GetAssemblyQualifiedName(const ScriptClass* klass);
    // The class an (optionally assembly-qualified) type name names; a name
    // without assembly part is looked up in corlib. Null when none.
    const ScriptClass* FindClassByTypeName(const char* typeName);
}

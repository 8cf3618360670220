/*
 * Answers the engine's questions about script classes, methods, fields and attributes from the
 * runtime's metadata records. Some functions read a record directly, while others go through
 * ScriptLookup or the class's separate metadata, which may be absent. The collectors and attribute
 * tests share two small helpers. Returned records are the runtime's own pointers, not copies.
 */
#include "Runtime/Mono/ScriptingMetadataOperations.h"

#include "Platform/ScriptRuntime/Metadata/ScriptImage.h"
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"

namespace
{
    // Matches by inheritance, so asking for a base attribute class also finds attributes derived
    // from it. Records without a class are skipped, and the first match ends the search.
    bool ListHasAttribute(const ScriptAttributeList& attributes, const ScriptClass* attributeClass)
    {
        for (const ScriptAttributeRecord* record : attributes)
            if (record->attributeClass != nullptr && record->attributeClass->IsSubclassOf(attributeClass, false))
                return true;
        return false;
    }

    template<class T>
    void AppendAll(const dynamic_array<T>& members, dynamic_array<T>& out)
    {
        // Copies only the pointers and never clears the output, so one array can gather the
        // members of several classes.
        for (T member : members)
            out.push_back(member);
    }
}

namespace Scripting
{
    const ScriptClass* ClassFromName(const ScriptImage* image, const char* nameSpace, const char* name)
    {
        return ScriptLookup::FindClass(image, nameSpace, name);
    }

    const ScriptClass* GetDeclaringClass(const ScriptClass* klass) { return ScriptLookup::GetDeclaringClass(klass); }
    const ScriptImage* GetClassImage(const ScriptClass* klass) { return ScriptLookup::GetImage(klass); }

    const char* GetClassAssemblyName(const ScriptClass* klass)
    {
        const ScriptImage* image = ScriptLookup::GetImage(klass);
        return image != nullptr ? image->GetAssemblyName() : "";
    }

    const ScriptImage* GetCorlibImage() { return ScriptImages::GetCorlib(); }
    // Reads the record without a check, so the class must not be null.
    int32_t GetClassInstanceSize(const ScriptClass* klass) { return klass->instanceSize; }
    uint32_t GetClassFlags(const ScriptClass* klass) { return ScriptLookup::GetTypeAttributes(klass); }
    bool ClassIsGeneric(const ScriptClass* klass) { return ScriptLookup::IsGenericDefinition(klass); }
    bool ClassIsGenericInstance(const ScriptClass* klass) { return ScriptLookup::IsGenericInstance(klass); }
    int32_t GetArrayClassElementSize(const ScriptClass* arrayClass) { return ScriptLookup::GetElementSize(arrayClass); }
    // Only a single-dimensional, zero-based array has the tested type code; other classes give
    // null. The null check comes first because the type code is read from the class.
    const ScriptClass* GetArrayClassElementClass(const ScriptClass* arrayClass)
    {
        return arrayClass != nullptr && ScriptLookup::GetTypeCode(arrayClass) == kElementTypeSZArray ? arrayClass->elementClass : nullptr;
    }
    const ScriptClass* GetEnumBaseType(const ScriptClass* enumClass) { return ScriptLookup::GetEnumBaseType(enumClass); }
    ScriptElementType GetTypeCode(const ScriptClass* klass) { return ScriptLookup::GetTypeCode(klass); }
    core::string GetTypeName(const ScriptClass* klass) { return ScriptLookup::GetTypeName(klass); }

    // A class without metadata adds nothing and leaves the array as it was; the two collectors
    // below do the same.
    void CollectMethods(const ScriptClass* klass, dynamic_array<const ScriptMethodInfo*>& out)
    {
        if (const ScriptClassMetadata* metadata = GetMetadata(klass))
            AppendAll(metadata->methods, out);
    }

    void CollectFields(const ScriptClass* klass, dynamic_array<const ScriptFieldInfo*>& out)
    {
        if (const ScriptClassMetadata* metadata = GetMetadata(klass))
            AppendAll(metadata->fields, out);
    }

    void CollectNestedTypes(const ScriptClass* klass, dynamic_array<const ScriptClass*>& out)
    {
        if (const ScriptClassMetadata* metadata = GetMetadata(klass))
            AppendAll(metadata->nestedTypes, out);
    }

    const char* GetMethodName(const ScriptMethodInfo* method) { return method->name; }

    // The index is tested while still signed: -1 cast to size_t would become a huge index. For a
    // method with one parameter, 0 gives its type, and 1 and -1 give null.
    const ScriptClass* GetMethodParamType(const ScriptMethodInfo* method, int32_t index)
    {
        return index >= 0 && index < method->GetParameterCount() ? method->parameters[size_t(index)].type : nullptr;
    }

    const ScriptClass* GetMethodReturnType(const ScriptMethodInfo* method) { return method->returnType; }
    const ScriptClass* GetMethodClass(const ScriptMethodInfo* method) { return method->declaringClass; }

    // Starts from the object's run-time class, not the class that declares the method, and so
    // finds an override. The object must not be null, as its class is read at once.
    const ScriptMethodInfo* GetVirtualMethod(ScriptingObjectPtr object, const ScriptMethodInfo* method)
    {
        return GetClassVirtualMethod(ToScriptObject(object)->GetClass(), method);
    }

    const ScriptMethodInfo* GetClassVirtualMethod(const ScriptClass* klass, const ScriptMethodInfo* method)
    {
        return ScriptLookup::FindOverride(klass, method);
    }

    // The field accessors read the record directly and need a non-null field.
    const char* GetFieldName(const ScriptFieldInfo* field) { return field->name; }
    const ScriptClass* GetFieldType(const ScriptFieldInfo* field) { return field->type; }
    const ScriptClass* GetFieldParent(const ScriptFieldInfo* field) { return field->declaringClass; }
    int32_t GetFieldOffset(const ScriptFieldInfo* field) { return field->offset; }
    uint32_t GetFieldFlags(const ScriptFieldInfo* field) { return field->attributes; }

    // Class attributes live in the separate metadata, so a class without it counts as having none.
    // Methods and fields carry the list in their own records and need no such check.
    bool ClassHasAttribute(const ScriptClass* klass, const ScriptClass* attributeClass)
    {
        const ScriptClassMetadata* metadata = GetMetadata(klass);
        return metadata != nullptr && ListHasAttribute(metadata->customAttributes, attributeClass);
    }

    bool MethodHasAttribute(const ScriptMethodInfo* method, const ScriptClass* attributeClass)
    {
        return ListHasAttribute(method->customAttributes, attributeClass);
    }

    bool FieldHasAttribute(const ScriptFieldInfo* field, const ScriptClass* attributeClass)
    {
        return ListHasAttribute(field->customAttributes, attributeClass);
    }
}

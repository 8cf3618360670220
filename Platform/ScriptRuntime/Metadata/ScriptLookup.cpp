#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"

#include <atomic>
#include <cstring>
#include "Platform/ScriptRuntime/CoreClasses.h"
#include "Platform/ScriptRuntime/Metadata/ScriptGenerics.h"
#include "Platform/ScriptRuntime/ScriptString.h"

namespace
{
    bool SegmentEquals(const char* name, const char* segment, size_t length)
    {
        return strncmp(name, segment, length) == 0 && name[length] == '\0';
    }

    const ScriptClass* FindNestedSegment(const ScriptClass* outer, const char* segment, size_t length)
    {
        const ScriptClassMetadata* metadata = GetMetadata(outer);
        if (metadata == nullptr)
            return nullptr;
        for (const ScriptClass* nested : metadata->nestedTypes)
            if (SegmentEquals(nested->name, segment, length))
                return nested;
        return nullptr;
    }

    bool SameParameters(const ScriptMethodInfo* method, const ScriptClass* const* types, int32_t count)
    {
        if (method->GetParameterCount() != count)
            return false;
        for (int32_t i = 0; i < count; ++i)
            if (method->parameters[i].type != types[i])
                return false;
        return true;
    }

    bool SameSignature(const ScriptMethodInfo* a, const ScriptMethodInfo* b)
    {
        if (a->GetParameterCount() != b->GetParameterCount() || a->IsStatic() != b->IsStatic())
            return false;
        for (int32_t i = 0; i < a->GetParameterCount(); ++i)
            if (a->parameters[i].type != b->parameters[i].type || a->parameters[i].byRef != b->parameters[i].byRef)
                return false;
        return true;
    }

    const dynamic_array<const ScriptMethodInfo*>* OwnMethods(const ScriptClass* klass)
    {
        const ScriptClassMetadata* metadata = GetMetadata(klass);
        return metadata != nullptr ? &metadata->methods : nullptr;
    }

    bool PassesBindingFlags(const ScriptMethodInfo* method, uint32_t flags, bool inherited)
    {
        const bool isPublic = (method->attributes & kMethodAccessMask) == kMethodPublic;
        if (!(method->IsStatic() ? (flags & 0x8) != 0 : (flags & 0x4) != 0))
            return false;
        if (!(isPublic ? (flags & 0x10) != 0 : (flags & 0x20) != 0))
            return false;
        // Bases contribute their non-private instance methods only.
        return !inherited || (!method->IsStatic() && (method->attributes & kMethodAccessMask) != kMethodPrivate);
    }

    const ScriptClass* PrimitiveByTypeCode(ScriptElementType code)
    {
        switch (code)
        {
            case kElementTypeBoolean: return GetPrimitiveClass<bool>();
            case kElementTypeChar: return GetPrimitiveClass<char16_t>();
            case kElementTypeI1: return GetPrimitiveClass<int8_t>();
            case kElementTypeU1: return GetPrimitiveClass<uint8_t>();
            case kElementTypeI2: return GetPrimitiveClass<int16_t>();
            case kElementTypeU2: return GetPrimitiveClass<uint16_t>();
            case kElementTypeI4: return GetPrimitiveClass<int32_t>();
            case kElementTypeU4: return GetPrimitiveClass<uint32_t>();
            case kElementTypeI8: return GetPrimitiveClass<int64_t>();
            case kElementTypeU8: return GetPrimitiveClass<uint64_t>();
            case kElementTypeR4: return GetPrimitiveClass<float>();
            case kElementTypeR8: return GetPrimitiveClass<double>();
            default: return nullptr;
        }
    }
}

namespace ScriptLookup
{
    namespace
    {
        std::atomic<uint32_t> s_MethodRegistrations{ 0 };
    }

    uint32_t GetMethodRegistrationCount() { return s_MethodRegistrations.load(std::memory_order_acquire); }

    void NoteMethodRegistered() { s_MethodRegistrations.fetch_add(1, std::memory_order_acq_rel); }

    const ScriptClass* FindClass(const ScriptImage* image, const char* nameSpace, const char* name)
    {
        if (image == nullptr || nameSpace == nullptr || name == nullptr)
            return nullptr;
        const char* slash = strchr(name, '/');
        if (slash == nullptr)
            return image->FindClass(nameSpace, name);
        core::string first(name, static_cast<size_t>(slash - name));
        const ScriptClass* klass = image->FindClass(nameSpace, first.c_str());
        while (klass != nullptr && slash != nullptr)
        {
            const char* segment = slash + 1;
            slash = strchr(segment, '/');
            const size_t length = slash != nullptr ? static_cast<size_t>(slash - segment) : strlen(segment);
            klass = FindNestedSegment(klass, segment, length);
        }
        return klass;
    }

    const ScriptClass* FindNestedClass(const ScriptClass* outer, const char* name)
    {
        return name != nullptr ? FindNestedSegment(outer, name, strlen(name)) : nullptr;
    }

    const ScriptMethodInfo* FindMethod(const ScriptClass* klass, const char* name, int32_t paramCount, uint32_t flags)
    {
        for (; klass != nullptr; klass = klass->parent)
            if (const ScriptMethodInfo* method = FindOwnMethod(klass, name, paramCount, flags))
                return method;
        return nullptr;
    }

    const ScriptMethodInfo* FindOwnMethod(const ScriptClass* klass, const char* name, int32_t paramCount, uint32_t flags)
    {
        const dynamic_array<const ScriptMethodInfo*>* methods = OwnMethods(klass);
        if (methods == nullptr || name == nullptr)
            return nullptr;
        for (const ScriptMethodInfo* method : *methods)
        {
            if (strcmp(method->name, name) != 0 || (paramCount != -1 && paramCount != method->GetParameterCount()))
                continue;
            if (((flags & 1) && method->IsStatic()) || ((flags & 2) && !method->IsStatic()) || ((flags & 4) && method->GetParameterCount() != 0))
                continue;
            return method;
        }
        return nullptr;
    }

    const ScriptMethodInfo* FindMethodWithParameters(const ScriptClass* klass, const char* name, const ScriptClass* const* types, int32_t count)
    {
        for (; klass != nullptr && name != nullptr; klass = klass->parent)
            if (const dynamic_array<const ScriptMethodInfo*>* methods = OwnMethods(klass))
                for (const ScriptMethodInfo* method : *methods)
                    if (strcmp(method->name, name) == 0 && SameParameters(method, types, count))
                        return method;
        return nullptr;
    }

    const ScriptMethodInfo* FindMethodWithBindingFlags(const ScriptClass* klass, const char* name, uint32_t bindingFlags,
        const ScriptClass* const* types, int32_t count)
    {
        for (const ScriptClass* current = klass; current != nullptr && name != nullptr; current = current->parent)
            if (const dynamic_array<const ScriptMethodInfo*>* methods = OwnMethods(current))
                for (const ScriptMethodInfo* method : *methods)
                    if (strcmp(method->name, name) == 0 && PassesBindingFlags(method, bindingFlags, current != klass) &&
                        (types == nullptr || SameParameters(method, types, count)))
                        return method;
        return nullptr;
    }

    const ScriptMethodInfo* FindOverride(const ScriptClass* klass, const ScriptMethodInfo* method)
    {
        for (; klass != nullptr && method != nullptr; klass = klass->parent)
            if (const dynamic_array<const ScriptMethodInfo*>* methods = OwnMethods(klass))
                for (const ScriptMethodInfo* candidate : *methods)
                    if (strcmp(candidate->name, method->name) == 0 && SameSignature(candidate, method))
                        return candidate;
        return nullptr;
    }

    const ScriptFieldInfo* FindField(const ScriptClass* klass, const char* name)
    {
        const ScriptClassMetadata* metadata = GetMetadata(klass);
        if (metadata == nullptr || name == nullptr)
            return nullptr;
        for (const ScriptFieldInfo* field : metadata->fields)
            if (strcmp(field->name, name) == 0)
                return field;
        return nullptr;
    }

    bool HasParent(const ScriptClass* klass, const ScriptClass* other)
    {
        return klass != nullptr && klass->IsSubclassOf(other, false);
    }

    const ScriptImage* GetImage(const ScriptClass* klass)
    {
        if (klass == nullptr)
            return nullptr;
        if (klass->IsArray())
            return GetImage(klass->elementClass);
        const ScriptClassMetadata* metadata = GetMetadata(klass);
        return metadata != nullptr && metadata->image != nullptr ? metadata->image : ScriptImages::Find(klass->image);
    }

    const ScriptClass* GetDeclaringClass(const ScriptClass* klass)
    {
        const ScriptClassMetadata* metadata = GetMetadata(klass);
        return metadata != nullptr ? metadata->declaringClass : nullptr;
    }

    ScriptClassKind GetKind(const ScriptClass* klass)
    {
        if (const ScriptClassMetadata* metadata = GetMetadata(klass))
            return metadata->kind;
        if (klass->IsArray())
            return kScriptKindArray;
        if (klass->IsInterface())
            return kScriptKindInterface;
        return klass->IsValueType() ? kScriptKindValueType : kScriptKindClass;
    }

    bool IsEnum(const ScriptClass* klass) { return GetKind(klass) == kScriptKindEnum; }
    bool IsGenericDefinition(const ScriptClass* klass) { return GetKind(klass) == kScriptKindGenericDefinition; }
    bool IsGenericInstance(const ScriptClass* klass) { return GetKind(klass) == kScriptKindGenericInstance; }

    uint32_t GetTypeAttributes(const ScriptClass* klass)
    {
        const ScriptClassMetadata* metadata = GetMetadata(klass);
        if (metadata == nullptr)
            return klass->IsArray() ? kTypeSealed | kTypeSerializable : 0;
        // Instances carry what their definition was registered with.
        return metadata->typeAttributes | (metadata->genericDefinition != nullptr ? GetTypeAttributes(metadata->genericDefinition) : 0);
    }

    ScriptElementType GetTypeCode(const ScriptClass* klass)
    {
        if (klass == GetVoidClass())
            return kElementTypeVoid;
        if (klass->HasFlag(kScriptClassPrimitive))
            for (uint8_t code = kElementTypeBoolean; code <= kElementTypeR8; ++code)
                if (PrimitiveByTypeCode(static_cast<ScriptElementType>(code)) == klass)
                    return static_cast<ScriptElementType>(code);
        if (klass == String::StaticClass())
            return kElementTypeString;
        if (klass == ScriptObject::StaticClass())
            return kElementTypeObject;
        if (klass == ScriptIntPtr::StaticClass())
            return kElementTypeIntPtr;
        if (klass->IsArray())
            return kElementTypeSZArray;
        if (IsGenericInstance(klass))
            return kElementTypeGenericInstance;
        return klass->IsValueType() ? kElementTypeValueType : kElementTypeClass;
    }

    const ScriptClass* GetEnumBaseType(const ScriptClass* klass)
    {
        const ScriptClassMetadata* metadata = GetMetadata(klass);
        return metadata != nullptr ? metadata->enumBaseType : nullptr;
    }

    int32_t GetElementSize(const ScriptClass* arrayClass)
    {
        return arrayClass != nullptr && arrayClass->IsArray() ? arrayClass->elementSize : 0;
    }
}

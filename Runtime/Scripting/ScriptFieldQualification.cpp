/*
 * Decides which fields of a script class enter its serialized state. MakeScriptFieldWalkInfo
 * gathers what the metadata says of a field, and ShouldTransferScriptField then takes that info
 * through an ordered row of refusals before it looks at visibility. The parent pointers link a
 * nested field to the fields around it, and the depth warning prints that chain. The flag that
 * holds the warning to one per list lives in the transfer list.
 */
#include "Runtime/Scripting/ScriptFieldQualification.h"

#include <cstring>

#include "Platform/ScriptRuntime/Metadata/ScriptMetadata.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptingMetadataOperations.h"
#include "Runtime/Mono/ScriptingThinOperations.h"

namespace
{
    // One of these bits is enough to refuse a field, even a public one or one marked
    // SerializeField.
    constexpr uint32_t kRefusedFieldAttributes = kFieldStatic | kFieldInitOnly | kFieldNotSerialized;

    void ReportDepthLimit(const ScriptFieldWalkInfo& field)
    {
        core::string hierarchy;
        // The numbers count down from the limit, not from field.depth: a refused field with two
        // parents prints as 8, 7, 6.
        int32_t number = kScriptSerializationDepthLimit;
        for (const ScriptFieldWalkInfo* line = &field; line != nullptr; line = line->parent, --number)
            hierarchy += Format("%i: %s\n", number, GetScriptFieldPath(line->field).c_str());
        const core::string message = Format("Serialization depth limit %i exceeded at '%s'. There may be an object composition cycle "
            "in one or more of your serialized classes.\n\nSerialization hierarchy:\n%s",
            kScriptSerializationDepthLimit - 1, GetScriptFieldPath(field.field).c_str(), hierarchy.c_str());
        // The script is looked up on the main thread only; on other threads the warning goes out
        // with context 0.
        int32_t context = 0;
        if (CurrentThreadIsMainThread())
            if (MonoScript* script = FindMonoScriptByClass(GetKnownMonoScripts(), Scripting::GetFieldParent(field.field)))
                context = script->GetInstanceID();
        WarningString(message.c_str(), context);
    }
}

// The info keeps the addresses of registry and parent, so both must outlive it. metaFlags and
// elementClass stay at their defaults.
ScriptFieldWalkInfo MakeScriptFieldWalkInfo(const ScriptFieldInfo* field, ScriptTransferKey key, int32_t depth,
    const EngineScriptClasses& registry, const ScriptFieldWalkInfo* parent)
{
    ScriptFieldWalkInfo info;
    info.field = field;
    info.fieldClass = Scripting::GetFieldType(field);
    info.fieldType = info.fieldClass;
    info.typeCode = Scripting::GetTypeCode(info.fieldClass);
    info.attributes = Scripting::GetFieldFlags(field);
    info.name = Scripting::GetFieldName(field);
    info.key = key;
    info.depth = depth;
    info.registry = &registry;
    info.parent = parent;
    return info;
}

bool ShouldTransferScriptField(ScriptTransferCommandList& list, const ScriptClass* declaringClass, int32_t depth,
    ScriptFieldWalkInfo& field, const EngineScriptClasses& registry)
{
    // Cleared ahead of the first return, so that a refused field carries no old flags either.
    field.metaFlags = 0;
    if ((field.attributes & kRefusedFieldAttributes) != 0)
        return false;
    if (Scripting::IsCorlibDictionary(field.fieldClass))
        return false;
    if (field.typeCode == kElementTypeClass)
    {
        const ScriptClass* multicastDelegate = GetCorlibScriptClasses().multicastDelegate;
        if (multicastDelegate != nullptr && Scripting::IsSubclassOf(field.fieldClass, multicastDelegate))
            return false;
        // A field of its own declaring class would nest into itself without end. Classes derived
        // from the engine's Object are let through; while that class is not in the registry, every
        // such field is refused.
        const ScriptClass* engineObject = registry.Class(kEngineScript_Object);
        if (field.fieldClass == Scripting::GetFieldParent(field.field)
            && (engineObject == nullptr || !Scripting::IsSubclassOf(field.fieldClass, engineObject)))
            return false;
    }
    // A cycle over two or more classes passes the test above and is stopped here. An int at depth
    // 8 is not affected and goes on to the checks below.
    if (depth >= kScriptSerializationDepthLimit && (field.typeCode == kElementTypeClass || IsScriptArrayOrListClass(field.fieldClass)))
    {
        if (!list.depthWarningReported)
        {
            ReportDepthLimit(field);
            list.depthWarningReported = true;
        }
        return false;
    }
    if (field.name != nullptr && std::strchr(field.name, '.') != nullptr)
        return false;
    // Access is a value under a mask, not a bit of its own, so the masked value is compared as a
    // whole.
    if ((field.attributes & kFieldAccessMask) == kFieldPublic)
        return true;
    const ScriptClass* serializePrivate = registry.Class(kEngineScript_SerializePrivateVariables);
    if (serializePrivate != nullptr && Scripting::ClassHasAttribute(declaringClass, serializePrivate))
        return true;
    // The last way in for a non-public field; without the attribute's class in the registry the
    // answer is false.
    const ScriptClass* serializeField = registry.Class(kEngineScript_SerializeField);
    return serializeField != nullptr && Scripting::FieldHasAttribute(field.field, serializeField);
}

bool IsScriptArrayOrListClass(const ScriptClass* klass)
{
    return Scripting::GetTypeCode(klass) == kElementTypeSZArray || Scripting::IsCorlibList(klass);
}

core::string GetScriptFieldPath(const ScriptFieldInfo* field)
{
    const ScriptClass* klass = Scripting::GetFieldParent(field);
    const char* nameSpace = Scripting::GetClassNamespace(klass);
    // A null and an empty namespace both count as none, which gives "AllPrivate.hidden" and not
    // "::AllPrivate.hidden".
    if (nameSpace != nullptr && nameSpace[0] != '\0')
        return Format("%s::%s.%s", nameSpace, Scripting::GetClassName(klass), Scripting::GetFieldName(field));
    return Format("%s.%s", Scripting::GetClassName(klass), Scripting::GetFieldName(field));
}

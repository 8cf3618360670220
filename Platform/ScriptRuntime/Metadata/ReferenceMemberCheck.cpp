/*
 * Walks the classes of the script images and logs an error for each Ref member of a serializable
 * class that its registration does not account for. The class's reference offsets are compared
 * with its metadata: an offset passes when it belongs to the parent, was marked NotSerialized or
 * equals the offset of a registered field. Classes must be registered before the check runs, since
 * those without metadata are skipped.
 */
#include <cstdio>
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Runtime/Core/Logging/LogAssert.h"

namespace
{
    bool Contains(const dynamic_array<int32_t>& offsets, int32_t offset)
    {
        for (int32_t each : offsets)
            if (each == offset)
                return true;
        return false;
    }

    // The instance field at the offset, or else the last one before it.
    const ScriptFieldInfo* FieldAtOrBefore(const ScriptClassMetadata& metadata, int32_t offset)
    {
        // Static fields have no place in the instance and are skipped. With fields at 16 and 24,
        // offset 32 gives the one at 24, and offset 8 gives null.
        const ScriptFieldInfo* before = nullptr;
        for (const ScriptFieldInfo* field : metadata.fields)
        {
            if ((field->attributes & kFieldStatic) != 0 || field->offset > offset)
                continue;
            if (before == nullptr || field->offset >= before->offset)
                before = field;
        }
        return before;
    }

    int32_t CheckClass(const ScriptClass* klass)
    {
        const ScriptClassMetadata* metadata = GetMetadata(klass);
        if (metadata == nullptr || (metadata->typeAttributes & kTypeSerializable) == 0)
            return 0;
        int32_t reported = 0;
        for (int32_t offset : klass->referenceOffsets)
        {
            // A base's members are its own registration's business. An
            // abstract base has no reference map of its own (it is never
            // constructed alone): its members are those inside its size.
            if (klass->parent != nullptr && (Contains(klass->parent->referenceOffsets, offset) || offset < klass->parent->instanceSize))
                continue;
            if (Contains(metadata->unregisteredReferenceOffsets, offset))
                continue;
            // Being registered is enough here, whatever the field's attributes: a field with
            // kFieldNotSerialized passes too.
            const ScriptFieldInfo* field = FieldAtOrBefore(*metadata, offset);
            if (field != nullptr && field->offset == offset)
                continue;
            // snprintf cuts the text to 159 characters plus the terminator, so a long field name
            // shortens the message.
            char place[160];
            if (field != nullptr)
                snprintf(place, sizeof(place), "the member at offset %d, after field %s,", offset, field->name);
            else
                snprintf(place, sizeof(place), "the member at offset %d, before every registered field,", offset);
            const core::string text = "Serializable script class " + ScriptLookup::GetTypeName(klass) + ": " + place +
                " is a Ref that is neither a registered field nor marked NotSerialized";
            ErrorString(text.c_str());
            ++reported;
        }
        return reported;
    }
}

int32_t CheckSerializableReferenceMembers()
{
    int32_t reported = 0;
    for (const ScriptImage* image : ScriptImages::GetAll())
        for (const ScriptClass* klass : image->GetClasses())
            reported += CheckClass(klass);
    return reported;
}

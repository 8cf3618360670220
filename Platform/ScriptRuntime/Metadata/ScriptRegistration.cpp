/*
 * Fills in the metadata by which script classes are found and described, and adds each class to
 * its image. A class counts as registered once its metadata has an image, and the parent and
 * declaring class checks rely on that, so base and outer classes must be registered first. Fields,
 * methods and enum values are then appended in the order of the calls. A rule that is broken is
 * logged and counted by Refuse, and registration goes on with the next step.
 */
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"

#include <cstdio>
#include "Platform/ScriptRuntime/Metadata/ScriptGenerics.h"
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Platform/ScriptRuntime/Metadata/ScriptSignature.h"
#include "Runtime/Core/Logging/LogAssert.h"

namespace
{
    // The first match wins: interface, then array, then value type, and everything else is a plain
    // class.
    ScriptClassKind KindFromFlags(const ScriptClass* klass)
    {
        if (klass->IsInterface())
            return kScriptKindInterface;
        if (klass->IsArray())
            return kScriptKindArray;
        return klass->IsValueType() ? kScriptKindValueType : kScriptKindClass;
    }

    // An interface is always marked abstract too, whether or not its class carries the abstract
    // flag. Value types are sealed.
    uint32_t TypeAttributesFromFlags(const ScriptClass* klass)
    {
        uint32_t attributes = 0;
        if (klass->IsInterface())
            attributes |= kTypeInterface | kTypeAbstract;
        else if (klass->HasFlag(kScriptClassAbstract))
            attributes |= kTypeAbstract;
        if (klass->IsValueType())
            attributes |= kTypeSealed;
        return attributes;
    }

    // Metadata alone is not enough: enums, generic instances and generic definitions can have it
    // before they are registered. The image is what registration adds.
    bool IsRegistered(const ScriptClass* klass)
    {
        return klass->metadata != nullptr && klass->metadata->image != nullptr;
    }

    // format must hold exactly one %s, which receives name. A reason longer than the buffer is cut
    // off.
    void RefuseNaming(ScriptRegistration& r, const ScriptClass* klass, const char* format, const char* name)
    {
        char reason[256];
        snprintf(reason, sizeof(reason), format, name);
        r.Refuse(klass->nameSpace, klass->name, reason);
    }
}

ScriptRegistration::ScriptRegistration(const char* imageFileName)
    : m_Image(ScriptImages::GetOrCreate(imageFileName)), m_ErrorCount(0)
{
}

// The dot is written only for a non-empty namespace: "Game" and "Unit" give Game.Unit, an empty
// one gives Unit. nameSpace is dereferenced, so it must not be null.
void ScriptRegistration::Refuse(const char* nameSpace, const char* name, const char* reason)
{
    char message[512];
    snprintf(message, sizeof(message), "Cannot register script class %s%s%s in %s: %s", nameSpace, *nameSpace != '\0' ? "." : "",
        name, m_Image->GetFileName(), reason);
    ErrorString(message);
    ++m_ErrorCount;
}

ScriptClassMetadata* ScriptRegistration::RegisterClass(const ScriptClass* klass, const char* nameSpace, const char* name)
{
    return ScriptRegistrationSteps::BeginClass(*this, klass, nameSpace, name, true);
}

// The definition may already exist, so it is looked up before it is created. A second registration
// is refused but still returns the definition, leaving its first image and attributes in place.
const ScriptClass* ScriptRegistration::GenericDefinition(const char* nameSpace, const char* name, int32_t arity, uint32_t typeAttributes,
    const ScriptClass* (*shared)())
{
    const ScriptClass* definition = ScriptGenerics::FindOrCreateDefinition(m_Image->GetFileName(), nameSpace, name, arity);
    if (IsRegistered(definition))
    {
        Refuse(nameSpace, definition->name, "registered twice");
        return definition;
    }
    ScriptClassMetadata* metadata = definition->metadata;
    metadata->image = m_Image;
    // Merged with OR, so attributes set when the definition was made are kept.
    metadata->typeAttributes |= typeAttributes;
    m_Image->AddClass(definition);
    if (shared != nullptr)
        metadata->sharedImplementation = shared();
    return definition;
}

namespace ScriptRegistrationSteps
{
    // All checks come before the first write, so a refused class keeps its old state and is not
    // added to the image. The result is then null, and callers must not go on to add members.
    ScriptClassMetadata* BeginClass(ScriptRegistration& r, const ScriptClass* constKlass, const char* nameSpace, const char* name, bool objectStartAtBase)
    {
        ScriptClass* klass = const_cast<ScriptClass*>(constKlass);
        if (!objectStartAtBase)
        {
            r.Refuse(nameSpace, name, "the object start is not at its script base class (list the script base first)");
            return nullptr;
        }
        // A root class has no parent and passes.
        if (klass->parent != nullptr && !IsRegistered(klass->parent))
        {
            char reason[256];
            snprintf(reason, sizeof(reason), "its parent class %s is not registered", klass->parent->name);
            r.Refuse(nameSpace, name, reason);
            return nullptr;
        }
        if (IsRegistered(klass))
        {
            r.Refuse(nameSpace, name, "registered twice");
            return nullptr;
        }
        // Enums and generic instances get their metadata when their class is made.
        if (klass->metadata == nullptr)
            klass->metadata = NewWithLabel<ScriptClassMetadata>(kMemScriptingNativeRuntime, klass, KindFromFlags(klass));
        ScriptClassMetadata* metadata = klass->metadata;
        // From here on IsRegistered is true for this class: subclasses and nested classes are
        // accepted, and registering it again is refused.
        metadata->image = &r.GetImage();
        metadata->typeAttributes |= TypeAttributesFromFlags(klass);
        klass->name = ScriptImages::Intern(name);
        klass->nameSpace = ScriptImages::Intern(nameSpace);
        // The class holds the image's file name, while its metadata points to the image object.
        klass->image = r.GetImage().GetFileName();
        r.GetImage().AddClass(klass);
        return metadata;
    }

    // Links both ways, from the nested class to outer and back. If outer is not registered neither
    // link is made, but the nested class itself stays registered.
    void SetDeclaringClass(ScriptRegistration& r, ScriptClassMetadata* metadata, const ScriptClass* outer)
    {
        if (!IsRegistered(outer))
        {
            RefuseNaming(r, metadata->klass, "its declaring class %s is not registered", outer->name);
            return;
        }
        metadata->declaringClass = outer;
        outer->metadata->nestedTypes.push_back(metadata->klass);
    }

    // Only reports a mismatch; it neither adds the interface nor withdraws the class.
    void CheckImplements(ScriptRegistration& r, ScriptClassMetadata* metadata, const ScriptClass* interfaceClass)
    {
        if (!metadata->klass->IsSubclassOf(interfaceClass, true))
            RefuseNaming(r, metadata->klass, "its description does not list the interface %s", interfaceClass->name);
    }

    // The field is not part of the class until AddField. Its offset is not passed here, yet
    // AddField reads it together with the attribute records, so both must be set in between.
    ScriptFieldInfo* NewField(ScriptClassMetadata* metadata, const char* name, const ScriptClass* type, uint32_t attributes)
    {
        return NewWithLabel<ScriptFieldInfo>(kMemScriptingNativeRuntime, ScriptImages::Intern(name), type, metadata->klass, attributes);
    }

    // Takes over the field: afterwards it is either in metadata->fields or deleted. Static fields
    // skip the offset check, as they do not lie in the object.
    void AddField(ScriptRegistration& r, ScriptClassMetadata* metadata, ScriptFieldInfo* field)
    {
        if ((field->attributes & kFieldStatic) == 0)
        {
            // With a 16-byte header previous starts at 15, so a first field at 16 passes and one
            // at 8 is refused. After fields at 16 and 24 previous is 24, and another field at 24
            // is refused as well.
            int32_t previous = static_cast<int32_t>(sizeof(ScriptObject)) - 1; // fields follow the header
            for (const ScriptFieldInfo* other : metadata->fields)
                if ((other->attributes & kFieldStatic) == 0)
                    previous = other->offset;
            if (field->offset <= previous)
            {
                // Reported before anything is freed, because the message reads the field's name.
                RefuseNaming(r, metadata->klass, "field offsets do not increase in declaration order at field %s", field->name);
                // Nothing refers to a refused field or its name.
                FreeWithLabel(const_cast<char*>(field->name), kMemScriptingNativeRuntime);
                DeleteWithLabel(field, kMemScriptingNativeRuntime);
                return;
            }
        }
        // A field can carry several former names; records without text add none.
        for (const ScriptAttributeRecord* record : field->customAttributes)
            if (record->attributeClass == FormerlySerializedAsAttribute::StaticClass() && record->text != nullptr)
                field->formerNames.push_back(record->text);
        metadata->fields.push_back(field);
    }

    ScriptMethodInfo* NewMethod(ScriptClassMetadata* metadata, const char* name, uint32_t attributes)
    {
        return NewWithLabel<ScriptMethodInfo>(kMemScriptingNativeRuntime, ScriptImages::Intern(name), metadata->klass, attributes);
    }

    void AddMethod(ScriptClassMetadata* metadata, ScriptMethodInfo* method)
    {
        // Done before the method joins the list, so a listed method has its invoker words.
        method->DeriveInvokerWords();
        metadata->methods.push_back(method);
        ScriptLookup::NoteMethodRegistered();
    }

    // A null record is skipped, so callers need not test for it. The list keeps the pointer, so
    // the record must outlive it.
    void AddAttribute(ScriptAttributeList& list, const ScriptAttributeRecord* record)
    {
        if (record != nullptr)
            list.push_back(record);
    }

    // Values keep the order of the calls, and two names may share one value.
    void AddEnumValue(ScriptClassMetadata* metadata, const char* name, int64_t value)
    {
        metadata->enumValues.push_back(ScriptEnumValue{ ScriptImages::Intern(name), value });
    }
}

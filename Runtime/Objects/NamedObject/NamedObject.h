#pragma once
// NamedObject (class ID 130): the abstract base of the assets, the objects
// that carry a name of their own.
#include "Runtime/Core/Strings/ConstantString.h"
#include "Runtime/Objects/BaseClasses/EditorExtension.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

class NamedObject : public EditorExtension
{
public:
    // The name starts empty.
    NamedObject(MemoryLabel label, ObjectCreationMode mode);
    ~NamedObject() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // Never null: "" when unnamed.
    const char* GetName() const override;
    // Only a different name is stored, under the object's memory label.
    void SetName(const char* name) override;

    // m_Name as a "string"; a read name is stored under the String label.
    DECLARE_OBJECT_SERIALIZE()

private:
    ConstantString m_Name;
};

// Attaches NamedObject's (abstract) factory and size; the object model's
// start-up calls it before RegisterAllClasses.
void RegisterNamedObjectClasses();

/*
 * Keeps an object's name in a constant string that is replaced only when the text differs: SetName
 * stores under the object's own memory label, a read through Transfer under the String label.
 */
#include "Runtime/Objects/NamedObject/NamedObject.h"
#include <cstring>
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

NamedObject::NamedObject(MemoryLabel label, ObjectCreationMode mode)
    : EditorExtension(label, mode)
{
    m_Name.create_empty();
}

NamedObject::~NamedObject()
{
    m_Name.release();
}

const TypeRecord* NamedObject::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* NamedObject::GetStaticTypeRecord()
{
    return &TypeRecords::NamedObject;
}

const char* NamedObject::GetName() const
{
    return m_Name.c_str();
}

void NamedObject::SetName(const char* name)
{
    if (name == nullptr)
        name = "";
    // Setting an object's name to its own GetName() result stops here, so assign is not handed the
    // string it is replacing.
    if (strcmp(name, m_Name.c_str()) != 0)
        m_Name.assign(name, GetMemoryLabel());
}

template<class TransferFunction>
void NamedObject::Transfer(TransferFunction& transfer)
{
    // EditorExtension and Object add no fields; a name holds no references.
    if constexpr (!TransferFunction::kIsRemapping)
    {
        // Starts as a copy of the current name: when a read finds no m_Name, the copy comes back
        // unchanged, the comparison below sees equal text and nothing is stored.
        core::string name(m_Name.c_str(), kMemString);
        transfer.Transfer(name, "m_Name", kMetaInternalField);
        // A field the stored data lacks leaves the name as it was.
        if constexpr (TransferFunction::kIsReading)
            if (strcmp(name.c_str(), m_Name.c_str()) != 0)
                m_Name.assign(name.c_str(), kMemString);
    }
}

IMPLEMENT_OBJECT_SERIALIZE(NamedObject)

void RegisterNamedObjectClasses()
{
    SetClassFactory(TypeRecords::NamedObject, &AbstractObjectFactory, sizeof(NamedObject));
}

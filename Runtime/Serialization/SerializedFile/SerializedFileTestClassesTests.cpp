// The serialized-file tests' classes. The file name ends in "Tests" so that
// it builds into the test executable only.
#include "Runtime/Serialization/SerializedFile/SerializedFileTestClasses.h"
#include "Runtime/Objects/Types/TypeRegistryTestSupport.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Types/TypeRegistry.h"
#include <type_traits>
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

// Only a placeholder until RegisterSerializedFileTestClasses hands this record to
// RegisterTestClass. It is a static member, so its address stays the same and tests can compare
// type pointers with it.
TypeRecord SerializedFileTestObject::s_TypeRecord = MakeUnregisteredTypeRecord();

SerializedFileTestObject::SerializedFileTestObject(MemoryLabel label, ObjectCreationMode)
    : Object(label)
{
}

template<class TransferFunction>
void SerializedFileTestObject::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the stored order. OldLayoutTestObject deliberately differs from
    // it, so changing a name or the order here changes what the layout tests compare.
    transfer.Transfer(m_Value, "m_Value");
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(m_Numbers, "m_Numbers");
    transfer.Transfer(m_Reference, "m_Reference");
    // The constexpr test drops this branch from the other instantiations, which therefore need no
    // GetResourceImage. The pointers are only recorded for comparison, and m_ImagesSeen has room
    // for three slots.
    if constexpr (std::is_same_v<TransferFunction, StreamedReader>)
        for (int slot = 0; slot < kResourceImageSlotCount; ++slot)
            m_ImagesSeen[slot] = transfer.GetResourceImage(slot);
}
IMPLEMENT_OBJECT_SERIALIZE(SerializedFileTestObject)

template<class TransferFunction>
void OldLayoutTestObject::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(m_Removed, "m_Removed");
    // Here m_Value comes last, after a string, while the current class stores it first. Reading
    // these bytes in the current order would take the start of the name for the value.
    transfer.Transfer(m_Value, "m_Value");
}
IMPLEMENT_OBJECT_SERIALIZE(OldLayoutTestObject)

TestMonoBehaviour::TestMonoBehaviour(MemoryLabel label, ObjectCreationMode)
    : Object(label)
{
}

const TypeRecord* TestMonoBehaviour::GetTypeRecord() const
{
    return &TypeRecords::MonoBehaviour;
}

template<class TransferFunction>
void TestMonoBehaviour::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Enabled, "m_Enabled");
    // One byte precedes this call, so the padding puts m_Script at offset 4 whatever the value of
    // m_Enabled.
    transfer.Align();
    transfer.Transfer(m_Script, "m_Script");
    transfer.Transfer(m_Payload, "m_Payload");
}
IMPLEMENT_OBJECT_SERIALIZE(TestMonoBehaviour)

const TypeRecord* VariableBehaviourLayout::GetTypeRecord() const
{
    return &TypeRecords::MonoBehaviour;
}

template<class TransferFunction>
void VariableBehaviourLayout::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Label, "m_Label");
    // The offset of this reference depends on the length of m_Label, so no fixed position can be
    // worked out from the layout alone.
    transfer.Transfer(m_Script, "m_Script");
}
IMPLEMENT_OBJECT_SERIALIZE(VariableBehaviourLayout)

void RegisterSerializedFileTestClasses()
{
    RegisterTestClass<SerializedFileTestObject>(SerializedFileTestObject::s_TypeRecord, TypeRecords::Object, "SerializedFileTestObject", 30300);
    // Script behaviours have no factory before the script bridge exists.
    TypeRecords::MonoBehaviour.factory = &ObjectFactoryOf<TestMonoBehaviour>;
    // The size has to describe the same class as the factory set above, so replace both together.
    TypeRecords::MonoBehaviour.size = static_cast<int32_t>(sizeof(TestMonoBehaviour));
}

// The writer tests' class and the test executable's class registration. The
// file name ends in "Tests" so that it builds into the test executable only.
#include "tools/SerializedFileWriter/SerializedFileWriterTestClasses.h"
#include "Runtime/Objects/Types/TypeRegistryTestSupport.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Types/TypeRegistry.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

TypeRecord WriterTestObject::s_TypeRecord = MakeUnregisteredTypeRecord();

WriterTestObject::WriterTestObject(MemoryLabel label, ObjectCreationMode)
    : Object(label)
{
}

template<class TransferFunction>
void WriterTestObject::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Value, "m_Value");
    transfer.Transfer(m_Flag, "m_Flag");
    transfer.Align();
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(m_Values, "m_Values");
    transfer.Transfer(m_Reference, "m_Reference");
    transfer.Transfer(m_SecondReference, "m_SecondReference");
    transfer.Transfer(m_Scale, "m_Scale");
}

IMPLEMENT_OBJECT_SERIALIZE(WriterTestObject)

WriterTestObject* ProduceWriterTestObject()
{
    return static_cast<WriterTestObject*>(Object::Produce(WriterTestObject::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
}

// Called by the shared test start-up before the type table is built.
void RegisterTestClasses()
{
    RegisterTestClass<WriterTestObject>(WriterTestObject::s_TypeRecord, TypeRecords::Object, "WriterTestObject", 91000);
}

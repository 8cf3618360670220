// The object-loading tests' classes. The file name ends in "Tests" so that it
// builds into the test executable only.
#include "Runtime/Serialization/PersistentManager/ObjectLoadingTestClasses.h"
#include "Runtime/Objects/Types/TypeRegistryTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

TypeRecord LoadTestAsset::s_TypeRecord = MakeUnregisteredTypeRecord();
TypeRecord LoadTestComponent::s_TypeRecord = MakeUnregisteredTypeRecord();
TypeRecord LoadTestManager::s_TypeRecord = MakeUnregisteredTypeRecord();
std::vector<int32_t>* LoadTestAsset::s_ReadLog = nullptr;
std::atomic<int32_t> LoadTestAsset::s_LiveCount{ 0 };

LoadTestAsset::LoadTestAsset(MemoryLabel label, ObjectCreationMode)
    : Object(label)
{
    ++s_LiveCount;
}

LoadTestAsset::~LoadTestAsset()
{
    --s_LiveCount;
}

// Counts a finished read. It runs after Transfer has filled the fields, so the log receives the
// stored value and not the initial 0. Transfer also runs for writing, so counting there would mix
// writes into readCount. The log has no lock, so a test may set it only while a single thread
// reads.
void LoadTestAsset::AwakeAfterLoadThreaded()
{
    ++readCount;
    if (s_ReadLog != nullptr)
        s_ReadLog->push_back(m_Value);
}

void LoadTestAsset::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    ++awakeCount;
    lastAwakeMode = mode;
}

template<class TransferFunction>
void LoadTestAsset::Transfer(TransferFunction& transfer)
{
    // Reading and writing share this field order, so moving a line changes the stored layout for
    // both. The flag is one byte, hence the alignment before the reference.
    transfer.Transfer(m_DereferenceWhenRead, "m_DereferenceWhenRead");
    transfer.Align();
    transfer.Transfer(m_Reference, "m_Reference", kMetaStrongReference);
    if constexpr (TransferFunction::kIsReading)
    {
        // The flag and the reference have been read here but m_Value has not, so the dereference
        // falls in the middle of the read. The conversion to Object* is what asks for the load.
        // With flag 1 and stored value 10, a refused dereference leaves null in dereferencedObject
        // and the transfer below still fills in 10.
        if (m_DereferenceWhenRead != 0)
        {
            dereferenced = true;
            dereferencedObject = m_Reference;
        }
    }
    transfer.Transfer(m_Value, "m_Value");
}
IMPLEMENT_OBJECT_SERIALIZE(LoadTestAsset)

LoadTestComponent::LoadTestComponent(MemoryLabel label, ObjectCreationMode mode)
    : Tarvo::Component(label, mode)
{
}

template<class TransferFunction>
void LoadTestComponent::Transfer(TransferFunction& transfer)
{
    Tarvo::Component::Transfer(transfer);
    transfer.Transfer(m_Asset, "m_Asset");
    transfer.Transfer(m_Value, "m_Value");
}
IMPLEMENT_OBJECT_SERIALIZE(LoadTestComponent)

LoadTestManager::LoadTestManager(MemoryLabel label, ObjectCreationMode mode)
    : LevelGameManager(label, mode)
{
}

void LoadTestManager::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    lastAwakeMode = mode;
}

template<class TransferFunction>
void LoadTestManager::Transfer(TransferFunction& transfer)
{
    // Adds nothing to what the base class stores.
    LevelGameManager::Transfer(transfer);
}
IMPLEMENT_OBJECT_SERIALIZE(LoadTestManager)

void RegisterObjectLoadingTestClasses()
{
    RegisterTestClass<LoadTestAsset>(LoadTestAsset::s_TypeRecord, TypeRecords::Object, "LoadTestAsset", 90660);
    RegisterTestClass<LoadTestComponent>(LoadTestComponent::s_TypeRecord, *Tarvo::Component::GetStaticTypeRecord(), "LoadTestComponent", 90661);
    RegisterTestClass<LoadTestManager>(LoadTestManager::s_TypeRecord, *LevelGameManager::GetStaticTypeRecord(), "LoadTestManager", 90662);
}

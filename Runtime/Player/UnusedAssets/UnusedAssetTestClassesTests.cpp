// The unused-asset tests' classes. The file name ends in "Tests" so that it
// builds into the test executable only.
#include "Runtime/Player/UnusedAssets/UnusedAssetTestClasses.h"
#include <pthread.h>
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Objects/Types/TypeRegistryTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

TypeRecord ScanTestAsset::s_TypeRecord = MakeUnregisteredTypeRecord();
std::atomic<ScanDestructorLog*> ScanTestAsset::s_DestructorLog{ nullptr };

ScanTestAsset::ScanTestAsset(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode)
{
}

ScanTestAsset::~ScanTestAsset()
{
    // Loaded once into a local, so the null check and the writes below use the same log even if a
    // test resets the pointer in between.
    ScanDestructorLog* log = s_DestructorLog.load();
    if (log == nullptr)
        return;
    // Zeroed, so the log still gets a terminated string if the name call fails without writing.
    char name[kMaxThreadNameLength + 1] = {};
    pthread_getname_np(pthread_self(), name, sizeof(name));
    // Destructors can run on several threads; Take copies the vector under the same mutex.
    std::lock_guard<std::mutex> lock(log->mutex);
    log->destroyed.emplace_back(tag, name);
}

template<class TransferFunction>
void ScanTestAsset::Transfer(TransferFunction& transfer)
{
    // The tag is not transferred, so a loaded asset starts with tag 0 until a test sets it.
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_Reference, "m_Reference");
}
IMPLEMENT_OBJECT_SERIALIZE(ScanTestAsset)

ScanTestPreloadData::ScanTestPreloadData(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode)
{
}

const TypeRecord* ScanTestPreloadData::GetTypeRecord() const
{
    // Returns the engine's record, so code that goes by the type record takes this object for a
    // PreloadData.
    return &TypeRecords::PreloadData;
}

template<class TransferFunction>
void ScanTestPreloadData::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_Asset, "m_Asset");
}
IMPLEMENT_OBJECT_SERIALIZE(ScanTestPreloadData)

ScanTestBehaviour::ScanTestBehaviour(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode)
{
}

const TypeRecord* ScanTestBehaviour::GetTypeRecord() const
{
    // As above, the object passes for a MonoBehaviour by its record.
    return &TypeRecords::MonoBehaviour;
}

void RegisterUnusedAssetTestClasses()
{
    RegisterTestClass<ScanTestAsset>(ScanTestAsset::s_TypeRecord, TypeRecords::NamedObject, "ScanTestAsset", 90680);
}

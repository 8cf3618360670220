#include "Runtime/Player/Loading/PreloadData.h"
#include "Runtime/Objects/Managers/GlobalManagerLoadingPreloadSeam.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
// The global-manager load's view of a PreloadData.
class PreloadDataCollector : public PreloadAssetCollector
{
public:
    void CollectAssets(Object& preloadData, dynamic_array<int32_t>& instanceIDs) override
    {
        instanceIDs.clear();
        if (preloadData.IsDerivedFrom(&TypeRecords::PreloadData))
            static_cast<PreloadData&>(preloadData).CollectAssets(instanceIDs);
    }
};

PreloadDataCollector s_Collector;
}

PreloadData::PreloadData(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_Assets(kMemDynamicArray)
{
}

const TypeRecord* PreloadData::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* PreloadData::GetStaticTypeRecord()
{
    return &TypeRecords::PreloadData;
}

template<class TransferFunction>
void PreloadData::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_Assets, "m_Assets");
    transfer.Transfer(m_Dependencies, "m_Dependencies");
}

IMPLEMENT_OBJECT_SERIALIZE(PreloadData)

void PreloadData::CollectAssets(dynamic_array<int32_t>& instanceIDs) const
{
    instanceIDs.clear();
    instanceIDs.reserve(m_Assets.size());
    for (const PPtr<Object>& asset : m_Assets)
        instanceIDs.push_back(asset.GetInstanceID());
}

void RegisterPreloadDataClass()
{
    SetClassFactory(TypeRecords::PreloadData, &ObjectFactoryOf<PreloadData>, sizeof(PreloadData));
    SetPreloadAssetCollector(&s_Collector);
}

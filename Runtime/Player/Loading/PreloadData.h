#pragma once
// PreloadData (class ID 150): the asset at local file ID 1 of a scene's
// shared-assets file (and of the global assets file) that lists what a load
// reads first, and the asset bundles whose preload lists join it. The
// unused-asset scan does not follow its list.
#include <vector>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/NamedObject/NamedObject.h"

class PreloadData : public NamedObject
{
public:
    typedef std::vector<core::string, stl_allocator<core::string, kMemDynamicArray> > Dependencies;

    PreloadData(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();
    bool ShouldIgnoreInUnusedAssetScan() const override { return true; }

    DECLARE_OBJECT_SERIALIZE()

    // Replaces the array's contents with the instance IDs of m_Assets, in
    // order.
    void CollectAssets(dynamic_array<int32_t>& instanceIDs) const;

    dynamic_array<PPtr<Object> > m_Assets;
    Dependencies m_Dependencies;
};

// Attaches the class's factory and installs it as the global-manager
// load's preload collector; the object model's class registration calls it.
void RegisterPreloadDataClass();

#pragma once
// Loading assets out of an asset bundle, as an AssetBundleRequest sees it:
// the script type asked for and the instance IDs of the objects the load
// produced, in order. Run through the preload manager like every load.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptHandles.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Player/Preload/PreloadManagerOperation.h"

class BundleAssetLoadOperation : public PreloadManagerOperation
{
public:
    // requestedType: the script System.Type asked for, held strongly until
    // the operation is destroyed. One reference, the creator's.
    static BundleAssetLoadOperation* Create(ScriptObject* requestedType);

    void Perform() override {}

    // Null when none was given.
    ScriptObject* GetRequestedType() const { return ScriptRuntime::GetHandleTarget(m_RequestedType); }
    void AddLoadedAsset(int32_t instanceID) { m_LoadedAssets.push_back(instanceID); }
    const dynamic_array<int32_t>& GetLoadedAssets() const { return m_LoadedAssets; }

    explicit BundleAssetLoadOperation(ScriptObject* requestedType);
    ~BundleAssetLoadOperation() override;

private:
    ScriptHandle m_RequestedType;
    dynamic_array<int32_t> m_LoadedAssets;
};

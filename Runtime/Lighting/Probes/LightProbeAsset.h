#pragma once
// What the lighting reads of a light-probe object: its probes, cells, hull
// rays and coefficients as the render loops read them, its probe sets, and
// the real-time probe data the GI runtime attaches. No class of the player
// offers it, so the lightmap settings' reference resolves to one only where
// a class derives from it.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Objects/Modules/LightModule.h"

class Object;

// A probe set of the asset: its hash and the index of its data.
struct LightProbeSetRecord
{
    Hash128 hash;
    int32_t dataIndex;
    int32_t reserved;
};

// The real-time GI runtime's probe output for one asset; identified by the
// asset's expected identifier.
struct RealtimeProbeData
{
    int32_t identifier;
    const float* coefficients;
    int32_t probeCount;
};

class ILightProbeAsset
{
public:
    virtual ~ILightProbeAsset() = default;
    virtual void GetView(LightProbesView& out) const = 0;
    virtual const LightProbeSetRecord* GetProbeSets(int32_t& count) const = 0;
    // The identifier of the real-time data the asset accepts (0: none).
    virtual int32_t GetExpectedRealtimeDataID() const = 0;
    virtual void StoreRealtimeData(const RealtimeProbeData* data) = 0;
};

// The object as a light-probe asset; null when it offers none.
ILightProbeAsset* AsLightProbeAsset(Object* object);

#pragma once
// ParticleSystemModule: the base of every particle system module. A module
// takes part in the simulation only while enabled, and stores "enabled"
// first, the stream aligned to 4 after it. Its only virtual operation is the
// destructor: modules are reached as members of the module set, never
// through the base.
#include "Runtime/Core/Math/Random.h"

class ParticleSystemModule
{
public:
    ParticleSystemModule() = default;
    virtual ~ParticleSystemModule() = default;

    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    // The flag itself, for the property bindings.
    bool* EnabledField() { return &m_Enabled; }

protected:
    template<class TransferFunction>
    void TransferEnabled(TransferFunction& transfer)
    {
        transfer.Transfer(m_Enabled, "enabled");
        transfer.Align();
    }

    bool m_Enabled = false;
};

// A four-lane generator whose lanes all hold the state of one seed, without
// the per-lane offsets of Rand4::SetSeed.
inline Rand4 Rand4WithEveryLaneSeeded(uint32_t seed)
{
    const Rand lane(seed);
    Rand4 lanes;
    for (int k = 0; k < 4; ++k)
    {
        lanes.x[k] = lane.x;
        lanes.y[k] = lane.y;
        lanes.z[k] = lane.z;
        lanes.w[k] = lane.w;
    }
    return lanes;
}

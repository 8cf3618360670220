/*
 * Maps the emission module's binding rows to their kinds and fields. The flag and the two rates
 * come first, then the bursts grouped by field with one row per slot, then the burst count. KindOf
 * and FieldOf split a burst row by the same division, so their field numbers have to agree with
 * BurstField and with the group order in kNames. Writing the count row is followed by a clamp in
 * AfterWrite.
 */
#include "Runtime/ParticleSystem/Modules/EmissionModulePropertyBindings.h"

#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"

namespace
{
    // Rows 3 on: five groups of eight, one row a slot.
    enum
    {
        kFirstBurstRow = 3,
        kBurstFieldCount = 5,
        kBurstCountRow = kFirstBurstRow + kBurstFieldCount * EmissionModule::kMaxBursts
    };
    // The bursts fill rows 3 to 42 and the count is row 43, which makes 44 rows. A new burst field
    // or slot stops the build here until the header's count follows.
    static_assert(kBurstCountRow + 1 == EmissionModulePropertyBindings::kBindingCount, "every row named");

    // The field numbers follow the name groups, not the order of the struct's members, where time
    // comes first.
    void* BurstField(ParticleSystemEmissionBurst& burst, int32_t field)
    {
        switch (field)
        {
        case 0: return &burst.minCount;
        case 1: return &burst.maxCount;
        case 2: return &burst.time;
        case 3: return &burst.cycleCount;
        default: return &burst.repeatInterval;
        }
    }
}

// The field argument must be a string literal, because it is joined to the text before it by
// placing the two side by side.
#define TARVO_EMISSION_BURST_NAMES(field) \
    "EmissionModule.m_Bursts.Array.data[0]." field, "EmissionModule.m_Bursts.Array.data[1]." field, \
    "EmissionModule.m_Bursts.Array.data[2]." field, "EmissionModule.m_Bursts.Array.data[3]." field, \
    "EmissionModule.m_Bursts.Array.data[4]." field, "EmissionModule.m_Bursts.Array.data[5]." field, \
    "EmissionModule.m_Bursts.Array.data[6]." field, "EmissionModule.m_Bursts.Array.data[7]." field

const char* const EmissionModulePropertyBindings::kNames[kBindingCount] = {
    "EmissionModule.enabled",
    "EmissionModule.rateOverTime.scalar",
    "EmissionModule.rateOverDistance.scalar",
    TARVO_EMISSION_BURST_NAMES("minCount"),
    TARVO_EMISSION_BURST_NAMES("maxCount"),
    TARVO_EMISSION_BURST_NAMES("time"),
    TARVO_EMISSION_BURST_NAMES("cycleCount"),
    TARVO_EMISSION_BURST_NAMES("repeatInterval"),
    "EmissionModule.m_BurstCount",
};

#undef TARVO_EMISSION_BURST_NAMES

EmissionModulePropertyBindings::EmissionModulePropertyBindings()
    : ParticleModuleBindingTable(kNames, kBindingCount)
{
}

ParticleBindingKind EmissionModulePropertyBindings::KindOf(int32_t index) const
{
    if (index == 0)
        return kParticleBindingBool;
    if (index < kFirstBurstRow)
        return kParticleBindingCurveScalar;
    // This row has to be caught before the division, which would give it field 5 and the kind of a
    // burst field.
    if (index == kBurstCountRow)
        return kParticleBindingSigned;
    const int32_t field = (index - kFirstBurstRow) / EmissionModule::kMaxBursts;
    // Fields 2 and 4 are time and repeatInterval, the two floats; the other three are uint32_t.
    return field == 2 || field == 4 ? kParticleBindingFloat : kParticleBindingUnsigned;
}

void* EmissionModulePropertyBindings::FieldOf(ParticleSystemBindingTarget& system, int32_t index)
{
    EmissionModule& emission = system.GetModules().emission;
    if (index == 0)
        return emission.EnabledField();
    if (index == 1)
        return &emission.rateOverTime;
    if (index == 2)
        return &emission.rateOverDistance;
    if (index == kBurstCountRow)
        return &emission.m_BurstCount;
    // Row 21 becomes 18: 18 % 8 = 2 is the slot and 18 / 8 = 2 the field, so m_Bursts[2].time. All
    // eight slots resolve, whatever the burst count is.
    const int32_t row = index - kFirstBurstRow;
    return BurstField(emission.m_Bursts[row % EmissionModule::kMaxBursts], row / EmissionModule::kMaxBursts);
}

void EmissionModulePropertyBindings::AfterWrite(ParticleSystemModules& modules, int32_t index)
{
    // A written 12 becomes 8 and a written -1 becomes 0. Other rows are left as written.
    if (index == kBurstCountRow)
        modules.emission.m_BurstCount = modules.emission.BurstCountInUse();
}

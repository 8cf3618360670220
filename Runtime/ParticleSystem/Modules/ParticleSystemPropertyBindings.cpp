/*
 * Lets single module fields be read and written as floats, found by the hash of their name. Each
 * table registers its names into one list, which is then sorted by hash; a lookup yields an entry
 * with the table and the index to pass to GetFloatValue or SetFloatValue. The kind of a field
 * decides how its float is converted, and a write waits for the system's jobs first.
 */
#include "Runtime/ParticleSystem/Modules/ParticleSystemPropertyBindings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/Curves/MinMaxCurve.h"

namespace
{
    // Values from -0.001 to 0.001 count as false, and so does NaN, since both comparisons fail.
    bool BoolFromFloat(float value)
    {
        return value < -0.001f || value > 0.001f;
    }

    // Truncated toward zero into [low, high]; NaN gives 0.
    double TruncatedWithin(float value, double low, double high)
    {
        // NaN would pass through the clamp, and converting it to an integer is undefined.
        if (std::isnan(value))
            return 0.0;
        // Done in double because UINT32_MAX has no exact float; rounded up, it would no longer fit
        // the integer.
        return std::clamp(std::trunc(double(value)), low, high);
    }
}

int32_t HashParticleBindingName(const char* name)
{
    return int32_t(CRCDone(CRCFeed(CRCBegin(), name, std::strlen(name))));
}

void ParticleModuleBindingTable::RegisterBindings(ParticleSystemPropertyBindingList& list)
{
    for (int32_t i = 0; i < m_Count; ++i)
    {
        const ParticleBindingKind kind = KindOf(i);
        // A bool of kind BoolAsFloat is registered as Float, although its field is a bool.
        const TypeRecord* type = kind == kParticleBindingBool || kind == kParticleBindingBoolNonZero ? &TypeRecords::Bool : &TypeRecords::Float;
        list.push_back(ParticleSystemPropertyBindingEntry{ HashParticleBindingName(m_Names[i]), this, type, i });
    }
}

float ParticleModuleBindingTable::GetFloatValue(ParticleSystemBindingTarget& system, int32_t index)
{
    if (index < 0 || index >= m_Count)
        return 0.0f;
    void* field = FieldOf(system, index);
    switch (KindOf(index))
    {
    case kParticleBindingBool:
    case kParticleBindingBoolNonZero:
    case kParticleBindingBoolAsFloat:
        return *static_cast<bool*>(field) ? 1.0f : 0.0f;
    case kParticleBindingCurveScalar:
        return static_cast<MinMaxCurve*>(field)->scalar;
    case kParticleBindingUnsigned:
        // Above 2^24 neighbouring integers share a float: 16777217 reads as 16777216.
        return float(*static_cast<uint32_t*>(field));
    case kParticleBindingSigned:
        return float(*static_cast<int32_t*>(field));
    default:
        return *static_cast<float*>(field);
    }
}

void ParticleModuleBindingTable::SetFloatValue(ParticleSystemBindingTarget& system, int32_t index, float value)
{
    if (index < 0 || index >= m_Count)
        return;
    // Must come before the write, as running jobs may use the field.
    system.SyncJobs(true);
    void* field = FieldOf(system, index);
    switch (KindOf(index))
    {
    case kParticleBindingBool:
    case kParticleBindingBoolAsFloat:
        *static_cast<bool*>(field) = BoolFromFloat(value);
        break;
    case kParticleBindingBoolNonZero:
        *static_cast<bool*>(field) = value != 0.0f;
        break;
    case kParticleBindingCurveScalar:
    {
        MinMaxCurve& curve = *static_cast<MinMaxCurve*>(field);
        curve.scalar = value;
        // The two-segment forms depend on the scalar, so they are rebuilt and their flag renewed.
        curve.twoSegmentFormsValid = curve.BuildTwoSegmentForms() ? 1 : 0;
        break;
    }
    case kParticleBindingUnsigned:
        *static_cast<uint32_t*>(field) = uint32_t(TruncatedWithin(value, 0.0, double(UINT32_MAX)));
        break;
    case kParticleBindingSigned:
        *static_cast<int32_t*>(field) = int32_t(TruncatedWithin(value, double(INT32_MIN), double(INT32_MAX)));
        break;
    default:
        *static_cast<float*>(field) = value;
        break;
    }
    AfterWrite(system.GetModules(), index);
}

void BuildParticleSystemPropertyBindingList(IParticleSystemModulePropertyBindings* const* objects, size_t count, ParticleSystemPropertyBindingList& list)
{
    for (size_t i = 0; i < count; ++i)
        objects[i]->RegisterBindings(list);
    // Sorts the whole list, earlier entries included. Being stable, it keeps equal hashes in
    // registration order, so a lookup finds the one registered first.
    std::stable_sort(list.begin(), list.end(), [](const ParticleSystemPropertyBindingEntry& a, const ParticleSystemPropertyBindingEntry& b) { return a.nameHash < b.nameHash; });
}

const ParticleSystemPropertyBindingEntry* FindParticleSystemPropertyBinding(const ParticleSystemPropertyBindingList& sorted, const char* name)
{
    return FindParticleSystemPropertyBindingByHash(sorted, HashParticleBindingName(name));
}

const ParticleSystemPropertyBindingEntry* FindParticleSystemPropertyBindingByHash(const ParticleSystemPropertyBindingList& sorted, int32_t hash)
{
    // Needs the sorted list. Among hashes 3, 7, 7, 9 a search for 7 stops at the first 7; one for
    // 8 stops at 9, which the comparison below turns into null.
    const ParticleSystemPropertyBindingEntry* found = std::lower_bound(sorted.begin(), sorted.end(), hash,
        [](const ParticleSystemPropertyBindingEntry& entry, int32_t value) { return entry.nameHash < value; });
    return found != sorted.end() && found->nameHash == hash ? found : nullptr;
}

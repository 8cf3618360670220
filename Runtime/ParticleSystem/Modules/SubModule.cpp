/*
 * Holds the sub-emitter entries, turns them into arrays of live child systems, and stores and
 * loads them, including an older stored form. Callers size their arrays by GetSubEmitterCount;
 * GetSubEmitters then filters, sorts and drops repeats in a temporary list, so it never writes
 * more than that. For the three event types the result is one run whose counts mark the borders:
 * with 2 births and 1 collision, the deaths start at index 3.
 */
#include "Runtime/ParticleSystem/Modules/SubModule.h"

#include <algorithm>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"

namespace
{
    struct CollectedSubEmitter
    {
        ParticleSystem* system;
        int32_t type;
        int32_t instanceID;
        int32_t properties;
    };

    // Type, then the child's instance ID, both signed; equal keys keep
    // their list order, so of two entries for one child and event the first
    // one's properties hold.
    bool CompareSubEmitterData(const CollectedSubEmitter& a, const CollectedSubEmitter& b)
    {
        return a.type != b.type ? a.type < b.type : a.instanceID < b.instanceID;
    }
}

template<class TransferFunction>
void SubEmitterData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(emitter, "emitter");
    transfer.Transfer(type, "type");
    transfer.Transfer(properties, "properties");
}

void SubModule::Reset()
{
    m_Enabled = false;
    subEmitters.resize_uninitialized(0);
}

ParticleSystem* SubModule::ResolveEmitter(const SubEmitterData& entry)
{
    // The ID test answers a null reference at once, without a lookup.
    return entry.emitter.GetInstanceID() == 0 ? nullptr : static_cast<ParticleSystem*>(entry.emitter);
}

size_t SubModule::GetSubEmitterCount() const
{
    // A lone entry without a child counts as none. Longer lists aren't looked into: two entries
    // without children still count as 2, an upper bound for the buffers.
    if (subEmitters.size() == 1 && ResolveEmitter(subEmitters[0]) == nullptr)
        return 0;
    return subEmitters.size();
}

size_t SubModule::GetSubEmitters(const ParticleSystem* self, ParticleSystem** systems, int32_t* properties, size_t& births, size_t& collisions,
    size_t& deaths) const
{
    // Cleared before the early returns, so a disabled module or a failed reserve leaves counts
    // that agree with the 0 answered.
    births = collisions = deaths = 0;
    if (!m_Enabled)
        return 0;
    dynamic_array<CollectedSubEmitter> live(kMemTempAlloc);
    if (!live.reserve(subEmitters.size()))
        return 0;
    for (const SubEmitterData& entry : subEmitters)
    {
        ParticleSystem* child = ResolveEmitter(entry);
        const GameObject* gameObject = child != nullptr ? child->GetGameObject() : nullptr;
        if (gameObject == nullptr || !gameObject->IsSelfActive())
            continue;
        // A system emitting into itself at every birth would never end.
        if (child == self)
        {
            WarningString(Format("Sub-emitter of particle system '%s' is the system itself and is ignored", gameObject->GetName()).c_str(), child->GetInstanceID());
            continue;
        }
        live.push_back({ child, entry.type, child->GetInstanceID(), entry.properties });
    }
    // The sort has to be stable: it brings repeats next to each other and leaves the first listed
    // one in front, which the loop below relies on.
    std::stable_sort(live.begin(), live.end(), CompareSubEmitterData);
    size_t n = 0;
    for (size_t i = 0; i < live.size(); ++i)
    {
        // One look back is enough after the sort. Child A listed twice for birth with properties 2
        // and 4 fills one slot with 2, while A for birth and for death fills two.
        if (i > 0 && live[i].type == live[i - 1].type && live[i].system == live[i - 1].system)
            continue;
        systems[n] = live[i].system;
        if (properties != nullptr)
            properties[n] = live[i].properties;
        ++n;
        if (live[i].type == kSubEmitterBirth)
            ++births;
        else if (live[i].type == kSubEmitterCollision)
            ++collisions;
        else if (live[i].type == kSubEmitterDeath)
            ++deaths;
    }
    return n;
}

// Version 1 kept six fixed references: two of each event.
template<class TransferFunction>
void SubModule::UpgradeFromSixFields(TransferFunction& transfer)
{
    static const char* const kFields[6] = { "subEmitterBirth", "subEmitterBirth1", "subEmitterCollision", "subEmitterCollision1", "subEmitterDeath",
        "subEmitterDeath1" };
    // Drops what the list held before, so that entries of an object read a second time don't mix
    // with the upgraded ones.
    subEmitters.resize_uninitialized(0);
    for (int32_t k = 0; k < 6; ++k)
    {
        PPtr<ParticleSystem> emitter;
        transfer.Transfer(emitter, kFields[k]);
        // The fields come in pairs, so k / 2 is the event: 0 and 1 give birth, 2 and 3 collision,
        // 4 and 5 death. Empty references are skipped.
        if (emitter.GetInstanceID() != 0)
            AppendSubEmitter({ emitter, k / 2, 0 });
    }
    // The upgraded list is never empty; the blank entry still counts as 0 in GetSubEmitterCount.
    if (subEmitters.size() == 0)
        AppendSubEmitter({ PPtr<ParticleSystem>(), kSubEmitterBirth, 0 });
}

template<class TransferFunction>
void SubModule::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    TransferEnabled(transfer);
    transfer.Transfer(subEmitters, "subEmitters");
    // The upgrade exists for reading alone, and runs after the list's own transfer because it
    // rebuilds the list from nothing.
    if constexpr (TransferFunction::kIsReading)
        if (transfer.IsVersionSmallerOrEqual(1))
            UpgradeFromSixFields(transfer);
}

INSTANTIATE_TEMPLATE_TRANSFER(SubModule)

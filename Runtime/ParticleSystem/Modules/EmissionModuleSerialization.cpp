/*
 * Stores the emission module as version 4 and upgrades data of versions 1 to 3 while reading. One
 * Transfer serves both directions: the plain fields go first, then the bursts through a temporary
 * array holding just the slots in use. When reading, TransferOldForms runs last, so values found
 * under the older names replace what the current names left in the module.
 */
#include "Runtime/ParticleSystem/Modules/EmissionModule.h"

#include <algorithm>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"

template<class TransferFunction>
void ParticleSystemEmissionBurst::Transfer(TransferFunction& transfer)
{
    // The order of these five calls is the element layout in the stream, 20 bytes a burst.
    transfer.Transfer(time, "time");
    transfer.Transfer(minCount, "minCount");
    transfer.Transfer(maxCount, "maxCount");
    transfer.Transfer(cycleCount, "cycleCount");
    transfer.Transfer(repeatInterval, "repeatInterval");
}

// Versions 2 and older kept one rate and its kind; versions 3 and older the
// first four bursts' counts and times as fields of their own; version 1 one
// count a burst.
template<class TransferFunction>
void EmissionModule::TransferOldForms(TransferFunction& transfer)
{
    if (transfer.IsVersionSmallerOrEqual(2))
    {
        int32_t type = 0;
        transfer.Transfer(type, "m_Type");
        if (type != 0)
        {
            transfer.Transfer(rateOverDistance, "rate");
            rateOverTime.scalar = 0.0f;
            // The scalar was set directly, so the flag derived from the curve has to be worked out
            // again.
            rateOverTime.twoSegmentFormsValid = rateOverTime.BuildTwoSegmentForms() ? 1 : 0;
            m_BurstCount = 0;
        }
        else
        {
            transfer.Transfer(rateOverTime, "rate");
            rateOverDistance.scalar = 0.0f;
            rateOverDistance.twoSegmentFormsValid = rateOverDistance.BuildTwoSegmentForms() ? 1 : 0;
        }
    }
    if (transfer.IsVersionSmallerOrEqual(3))
    {
        static const char* const kMinCounts[4] = { "cnt0", "cnt1", "cnt2", "cnt3" };
        static const char* const kMaxCounts[4] = { "cntmax0", "cntmax1", "cntmax2", "cntmax3" };
        static const char* const kTimes[4] = { "time0", "time1", "time2", "time3" };
        for (int i = 0; i < 4; ++i)
        {
            transfer.Transfer(m_Bursts[i].minCount, kMinCounts[i]);
            transfer.Transfer(m_Bursts[i].maxCount, kMaxCounts[i]);
            transfer.Transfer(m_Bursts[i].time, kTimes[i]);
        }
    }
    // Has to follow the reads above: a stored cnt1 of 6 gives slot 1 a maxCount of 6. All eight
    // slots are covered, also those not read.
    if (transfer.IsVersionSmallerOrEqual(1))
    {
        for (ParticleSystemEmissionBurst& burst : m_Bursts)
            burst.maxCount = burst.minCount;
    }
}

template<class TransferFunction>
void EmissionModule::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(4);
    TransferEnabled(transfer);
    transfer.Transfer(rateOverTime, "rateOverTime");
    transfer.Transfer(rateOverDistance, "rateOverDistance");
    transfer.Transfer(m_BurstCount, "m_BurstCount");
    transfer.Align();
    // Clamped straight after the read, so a stored 9 becomes 8 and -1 becomes 0 before anything
    // indexes the slots by it.
    if constexpr (TransferFunction::kIsReading)
        m_BurstCount = BurstCountInUse();

    // The slots in use go through an array: written as the used slots, read
    // into the slots from 0 on, elements past the eighth dropped.
    dynamic_array<ParticleSystemEmissionBurst> bursts(kMemTempAlloc);
    if constexpr (TransferFunction::kIsWriting)
    {
        bursts.resize_uninitialized(size_t(BurstCountInUse()));
        std::copy_n(m_Bursts, bursts.size(), bursts.begin());
    }
    transfer.Transfer(bursts, "m_Bursts");
    if constexpr (TransferFunction::kIsReading)
    {
        // An array shorter than eight leaves the remaining slots as they were.
        std::copy_n(bursts.begin(), std::min<size_t>(bursts.size(), kMaxBursts), m_Bursts);
        TransferOldForms(transfer);
    }
}

INSTANTIATE_TEMPLATE_TRANSFER(EmissionModule)

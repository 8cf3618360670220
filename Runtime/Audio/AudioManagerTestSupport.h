#pragma once
// For tests: an audio manager in slot 3 whose kit mixes on demand.
#include <gtest/gtest.h>
#include <vector>
#include "Platform/AudioKit/AudioKit.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Types/ClassTable.h"

// A manager in slot 3 whose kit, when it starts, uses the given output
// (the manual-step output unless a case says otherwise).
class ScopedAudioManager : public ScopedGlobalManager<AudioManager>
{
public:
    explicit ScopedAudioManager(AudioKit::OutputType output = AudioKit::OUTPUTTYPE_MANUALSTEP)
        : ScopedGlobalManager(kAudioManagerSlot, &TypeRecords::AudioManager)
        , m_SavedOutput(AudioKit::GetDefaultOutput())
    {
        AudioKit::SetDefaultOutput(output);
        (*this)->Reset();
    }
    ~ScopedAudioManager() { AudioKit::SetDefaultOutput(m_SavedOutput); }

    // The manual-step output's next blocks, through the master unit.
    std::vector<float> Mix(int blocks) const
    {
        AudioKit::System* system = (*this)->GetKitSystem();
        unsigned int length = 0;
        int channels = 0;
        system->getDSPBufferSize(&length, nullptr);
        system->getSoftwareFormat(nullptr, nullptr, &channels, nullptr, nullptr, nullptr);
        std::vector<float> out(size_t(blocks) * length * channels);
        EXPECT_EQ(AudioKit::OK, system->MixBlocks(blocks, out.data()));
        return out;
    }

private:
    AudioKit::OutputType m_SavedOutput;
};

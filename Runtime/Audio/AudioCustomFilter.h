#pragma once
// AudioCustomFilter: the kit unit a script behaviour with an audio filter
// read method ("OnAudioFilterRead") runs as. The unit's read callback runs on
// the kit's mixer thread and hands each block to the script as a float
// array; the unit starts bypassed and follows its behaviour's enabled state.
// A filter sits in one chain: the audio source's wet group or the
// listener's place under the master volume, whichever took it first.
#include "Platform/AudioKit/AudioKitResult.h"
#include "Runtime/Core/Containers/DynamicArray.h"

namespace AudioKit { class DSP; struct DSPState; }
class AudioListener;
class AudioSource;
class MonoBehaviour;
class GameObject;

extern const char kFilterTakenByListenerWarning[];

class AudioCustomFilter
{
public:
    explicit AudioCustomFilter(MonoBehaviour* owner);
    virtual ~AudioCustomFilter();
    AudioCustomFilter(const AudioCustomFilter&) = delete;
    AudioCustomFilter& operator=(const AudioCustomFilter&) = delete;

    // Makes the unit (bypassed) unless audio is disabled or it exists.
    void Init();
    // Releases the unit, stopping the source that plays it first.
    void Cleanup();
    AudioKit::DSP* GetOrCreateDSP();
    AudioKit::DSP* GetDSP() const { return m_DSP; }
    MonoBehaviour* GetOwner() const { return m_Owner; }
    bool IsInCallback() const { return m_InCallback; }

    static AudioKit::Result ReadCallback(AudioKit::DSPState* state, float* inBuffer, float* outBuffer, unsigned int length, int inChannels, int outChannels);

    bool m_SavedBypassState = false;
    AudioSource* m_Source = nullptr;
    AudioListener* m_Listener = nullptr;

private:
    AudioKit::DSP* m_DSP = nullptr;
    MonoBehaviour* m_Owner;
    bool m_InCallback = false;
};

// The units of the GameObject's script filters in component order: with
// create, made when missing (active behaviours whose script reads audio);
// without, only those that exist.
void CollectFilterDSPs(const GameObject& gameObject, bool create, dynamic_array<AudioKit::DSP*>& out);
// Releases the unit of every script filter of the GameObject.
void ReleaseFilterUnits(const GameObject& gameObject);

/*
 * Runs a script's audio filter method as a kit DSP unit. The unit carries a pointer to its
 * AudioCustomFilter as user data, and the static read callback gets from it to the behaviour and
 * its method. Blocks go through a script array shared by the filters, guarded by the cache's
 * mutex, and come back only if the script did not throw. The two functions at the end walk a
 * GameObject's components to gather or release such units.
 */
#include "Runtime/Audio/AudioCustomFilter.h"

#include <cstring>
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/DSPDescription.h"
#include "Platform/AudioKit/System.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/SampleClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/ScriptInvocation.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Objects/GameObject/GameObject.h"

namespace
{
    const char* const kFilterSource = "Runtime/Audio/AudioCustomFilter";
}

const char kFilterTakenByListenerWarning[] =
    "GameObject has both an AudioSource and an AudioListener attached. While built-in filters like lowpass are instantiated separately, the custom script DSP "
    "filter components may only be used by either the AudioSource or AudioListener at a time. In this case it was attached to the AudioListener first, so it "
    "remains connected to this.";

AudioCustomFilter::AudioCustomFilter(MonoBehaviour* owner) : m_Owner(owner)
{
    Init();
}

AudioCustomFilter::~AudioCustomFilter()
{
    Cleanup();
}

void AudioCustomFilter::Init()
{
    AudioManager* manager = GetAudioManagerPtr();
    // The disabled test comes first because the manager is used right after it: with audio enabled
    // there must be one.
    if (IsAudioDisabled() || manager->GetKitSystem() == nullptr || m_DSP != nullptr)
        return;
    // The read callback runs on the mixer thread, which must not make it.
    manager->PrepareScriptBufferCache();
    AudioKit::DSPDescription dspdesc;
    // Clears the fields not set below, so the kit sees no stray callbacks or parameters.
    std::memset(&dspdesc, 0, sizeof(dspdesc));
    dspdesc.read = &AudioCustomFilter::ReadCallback;
    // The unit keeps this bare pointer, so the filter must outlive it; the destructor therefore
    // releases the unit.
    dspdesc.userData = this;
    AUDIO_KIT_LOGGED(kFilterSource, GetAudioManagerPtr()->GetKitSystem()->createDSP(&dspdesc, &m_DSP));
    if (m_DSP != nullptr)
        m_DSP->setBypass(true);
}

void AudioCustomFilter::Cleanup()
{
    if (m_DSP == nullptr)
        return;
    // Stopped while the unit still exists, since the source may be playing through it.
    if (m_Source != nullptr)
        m_Source->Stop(true);
    AUDIO_KIT_LOGGED(kFilterSource, m_DSP->release());
    // Makes a second Cleanup do nothing and lets GetOrCreateDSP make a new unit later.
    m_DSP = nullptr;
}

// Still null when Init could not make a unit, so callers must test the result; the next call tries
// again.
AudioKit::DSP* AudioCustomFilter::GetOrCreateDSP()
{
    if (m_DSP == nullptr)
        Init();
    return m_DSP;
}

AudioKit::Result AudioCustomFilter::ReadCallback(AudioKit::DSPState* state, float* inBuffer, float* outBuffer, unsigned int length, int inChannels, int)
{
    void* userData = nullptr;
    state->instance->getUserData(&userData);
    AudioCustomFilter* filter = static_cast<AudioCustomFilter*>(userData);
    MonoBehaviour* behaviour = filter != nullptr ? filter->m_Owner : nullptr;
    if (behaviour == nullptr || !behaviour->GetEnabled())
        return AudioKit::OK;
    AudioManager* manager = GetAudioManagerPtr();
    ScriptBufferCache* cache = manager != nullptr ? manager->GetScriptBufferCache() : nullptr;
    if (cache == nullptr)
        return AudioKit::OK;
    // Set before the wait for the mutex and cleared after its release, so the flag covers more
    // than the script call itself.
    filter->m_InCallback = true;
    Scripting::AttachCurrentThreadIfNeeded();
    {
        ScriptAccessScope access;
        ScopedMutexLock lock(cache->GetMutex(ScriptBufferCache::kFilter));
        // Samples, not frames: 1024 frames of 2 channels make 2048.
        const int32_t count = int32_t(length) * inChannels;
        const ScriptingObjectPtr array = cache->Get(ScriptBufferCache::kFilter, count);
        const ScriptingObjectPtr target = behaviour->GetInstance();
        const ScriptingMethod method = behaviour->GetAudioFilterReadMethod();
        // The length must match exactly, as the script takes the array's length for the size of
        // the block.
        if (array != nullptr && Scripting::GetArrayLength(array) == count && target != nullptr && !method.IsNull())
        {
            // An empty array has no element 0 to point at. The script is still called for a block
            // of no frames.
            float* samples = count > 0 ? static_cast<float*>(Scripting::GetArrayElementPtr(array, 0, sizeof(float))) : nullptr;
            if (count > 0)
                std::memcpy(samples, inBuffer, size_t(count) * sizeof(float));
            ScriptInvocation invocation(target, method.method);
            invocation.AddArray(array);
            invocation.AddInt(inChannels);
            invocation.contextInstanceID = behaviour->GetInstanceID();
            ScriptingObjectPtr exception = nullptr;
            invocation.Invoke(&exception);
            // After an exception the script's changes stay in the array and do not reach the
            // output.
            if (exception == nullptr && count > 0)
                std::memcpy(outBuffer, samples, size_t(count) * sizeof(float));
        }
    }
    filter->m_InCallback = false;
    return AudioKit::OK;
}

void CollectFilterDSPs(const GameObject& gameObject, bool create, dynamic_array<AudioKit::DSP*>& out)
{
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        MonoBehaviour* behaviour = dynamic_cast<MonoBehaviour*>(gameObject.GetComponentAt(i));
        if (behaviour == nullptr)
            continue;
        AudioKit::DSP* dsp = nullptr;
        // May make the unit; the other branch takes what exists, so a null there means no filter
        // or no unit yet.
        if (create)
            dsp = behaviour->GetOrCreateAudioFilterDSP();
        else if (const AudioCustomFilter* filter = behaviour->GetAudioCustomFilter())
            dsp = filter->GetDSP();
        if (dsp != nullptr)
            out.push_back(dsp);
    }
}

// The AudioCustomFilter objects stay with their behaviours; just their units go.
void ReleaseFilterUnits(const GameObject& gameObject)
{
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
        if (const MonoBehaviour* behaviour = dynamic_cast<MonoBehaviour*>(gameObject.GetComponentAt(i)))
            if (AudioCustomFilter* filter = behaviour->GetAudioCustomFilter())
                filter->Cleanup();
}

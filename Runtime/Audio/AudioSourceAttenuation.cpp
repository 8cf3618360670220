/*
 * Turns the distance between a source and the listener into a gain, and supplies it to the audio
 * kit through a callback. The callback finds the source behind a kit channel, measures the
 * distance, applies the roll-off mode and returns the result. A source with a spatializer unit
 * gets 1 there, because AudioSource::ApplySpatializerAttenuation applies its attenuation instead
 * and it must not count twice. Nothing is stored here: each call reads the source and the audio
 * manager afresh.
 */
#include "Runtime/Audio/AudioSourceAttenuation.h"

#include <algorithm>
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/DSP.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/Effects/AudioEffectState.h"
#include "Runtime/Audio/sound/SoundUserData.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"

float ComputeRolloffAttenuation(const AudioSource& source, float distance)
{
    float result = 1.0f;
    switch (source.rolloffMode)
    {
        case kRolloffLogarithmic:
        {
            const AudioManager* manager = GetAudioManagerPtr();
            const float scale = manager != nullptr ? manager->m_RolloffScale : 1.0f;
            float d = distance;
            // The scale stretches only the part beyond MinDistance. With a minimum of 1, a
            // distance of 5 and a scale of 2, d becomes 1 + 2 * 4 = 9 and the gain 1/9 instead of
            // 1/5.
            if (scale != 1.0f && source.MinDistance < d)
                d = source.MinDistance + scale * (d - source.MinDistance);
            result = source.MinDistance / std::max(d, 0.000001f);
            break;
        }
        case kRolloffLinear:
        {
            const float range = source.MaxDistance - source.MinDistance;
            // With a minimum of 2 and a maximum of 10, distance 4 gives 6/8 = 0.75. An empty or
            // reversed range means full volume and avoids dividing by zero.
            result = range <= 0.0f ? 1.0f : (source.MaxDistance - distance) / range;
            break;
        }
        case kRolloffCustom:
            result = source.MaxDistance <= 0.0f ? 1.0f : source.rolloffCustomCurve.EvaluateWithoutCache(distance / source.MaxDistance);
            break;
        default:
            break;
    }
    // Needed by the cases above: inside MinDistance the ratios exceed 1, and past MaxDistance the
    // linear one goes negative.
    return std::clamp(result, 0.0f, 1.0f);
}

float ComputeSourceAttenuation(const AudioSource& source)
{
    const AudioManager* manager = GetAudioManagerPtr();
    const AudioListener* listener = manager != nullptr ? manager->GetListener() : nullptr;
    const Transform* transform = source.GetGameObject() != nullptr ? source.GetGameObject()->FindTransform() : nullptr;
    const float distance = listener != nullptr && transform != nullptr ? Magnitude(transform->GetPosition() - listener->GetPosition()) : 0.0f;
    const float attenuation = ComputeRolloffAttenuation(source, distance);
    AudioKit::DSP* dsp = source.GetSpatializerDSP();
    const AudioEffectSpatializerData* data = source.GetSpatializerData();
    // The plugin has a say only when the unit, its data and the attenuation function are all
    // there; otherwise the roll-off stands.
    if (dsp == nullptr || data == nullptr || data->distanceAttenuation == nullptr)
        return attenuation;
    void* state = nullptr;
    if (dsp->getUserData(&state) != AudioKit::OK || state == nullptr)
        return attenuation;
    float value = attenuation;
    // The plugin gets the roll-off as input and writes its own answer to value. A nonzero return
    // discards whatever it wrote.
    return data->distanceAttenuation(static_cast<AudioEffectState*>(state), distance, attenuation, &value) == 0 ? value : attenuation;
}

float RolloffCallback(AudioKit::Channel* channel, float)
{
    void* userData = nullptr;
    if (channel == nullptr || channel->getUserData(&userData) != AudioKit::OK)
        return 1.0f;
    const SoundChannelInstance* instance = static_cast<SoundChannelInstance*>(SoundUserDataGeneric::GetOwner(userData, kSoundUserDataChannelInstance));
    const AudioSource* source = instance != nullptr ? instance->m_Source : nullptr;
    if (source == nullptr || source->GetSpatializerDSP() != nullptr)
        return 1.0f;
    return ComputeSourceAttenuation(*source);
}

// Writes back the orientation just read, for the one-shots and then the main channel, so the
// values stay the same. A channel whose orientation can't be read is skipped.
void RefreshConeOrientations(AudioSource& source)
{
    // The channels log their own kit failures.
    auto refresh = [](SoundChannelInstance* channel) {
        AudioKit::Vector3 vec{};
        if (channel != nullptr && channel->get3DConeOrientation(&vec) == AudioKit::OK)
            channel->set3DConeOrientation(&vec);
    };
    for (SoundListNode<AudioSource::OneShot>* it = source.GetOneShots().GetFirst(); it != nullptr; it = it->GetNext())
        refresh(it->GetOwner()->channel.GetInstance());
    refresh(source.GetMainChannel().GetInstance());
}

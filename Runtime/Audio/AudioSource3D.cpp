// A source's channels in 3D: position and velocity, the distance curves
// (spatial blend, spread, reverb send), the engine's doppler pitch and the
// spatializer's matrices.
#include "Runtime/Audio/AudioSource.h"

#include <cmath>
#include <cstring>
#include "Platform/AudioKit/Channel.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSourceChannels.h"
#include "Runtime/Audio/Effects/AudioEffectState.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Modules/PhysicsModule.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Player/Time/TimeManager.h"

namespace
{
    // World units per second, the same scale as the velocities it is compared with below.
    constexpr float kSpeedOfSound = 340.0f;

    // At the normalized distance, or the first key's value for a curve of
    // one key (or a source without range).
    float CurveAt(AnimationCurve& curve, float normalizedDistance, float maxDistance)
    {
        // An empty curve has to be caught first, because the next branch reads key 0.
        if (curve.GetKeyCount() == 0)
            return 0.0f;
        if (maxDistance <= 0.0f || curve.GetKeyCount() == 1)
            return curve.GetKey(0).value;
        return curve.Evaluate(normalizedDistance);
    }

    float Clamp01(float value) { return value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value; }

    // Room in millibels from the reverb-zone mix, computed in single
    // precision and truncated toward zero.
    int ReverbRoom(float mix)
    {
        // The pieces meet at a mix of 1, where both formulas give 0. A mix of 0.5 gives 2000 *
        // log10(0.5), about -602.06, so -602; a mix of 1.0625 gives 0.0625 * 10000 = 625. Above
        // 1.1 the result stays at 1000.
        if (mix > 1.1f)
            return 1000;
        if (mix > 1.0f)
            return int((mix - 1.0f) * 10000.0f);
        if (mix > 0.0f)
            return int(2000.0f * std::log10(mix));
        return -10000;
    }
}

void AudioSource::UpdateChannels()
{
    ForEachChannel(true, [this](SoundChannelInstance& channel) { UpdateChannel3D(channel); });
}

// Works from the source's transform to the listener distance, reads the curves at that distance,
// then feeds either the kit's own panning or the spatializer's data. Besides the walk in
// UpdateChannels, it is called directly for a newly made one-shot or video channel.
void AudioSource::UpdateChannel3D(SoundChannelInstance& channel)
{
    bool playing = false;
    // Only an invalid handle ends the update here. An instance without a kit channel goes on, and
    // the playing flag itself is not used.
    if (channel.GetKitChannel() != nullptr && channel.GetKitChannel()->isPlaying(&playing) == AudioKit::ERR_INVALID_HANDLE)
        return;
    GameObject* gameObject = GetGameObject();
    const Transform* transform = gameObject != nullptr ? gameObject->FindTransform() : nullptr;
    if (transform == nullptr)
        return;
    const Vector3f p = transform->GetPosition();
    Vector3f v;
    Tarvo::Component* body = gameObject->FindComponentOfType(&TypeRecords::Rigidbody);
    IPhysics* physics = GetIPhysics();
    // A physics body reports its own velocity. Otherwise it comes from the move since the stored
    // position: 0.5 units with an inverse delta time of 50 gives 25 units per second, and without
    // a time manager it is zero.
    if (body != nullptr && physics != nullptr)
        v = physics->GetRigidbodyVelocity(*body);
    else
    {
        const TimeManager* time = GetTimeManager();
        v = (p - m_LastPosition) * (time != nullptr ? time->GetInvDeltaTime() : 0.0f);
    }
    const AudioKit::Vector3 kitPosition{ p.x, p.y, p.z };
    const AudioKit::Vector3 kitVelocity{ v.x, v.y, v.z };
    channel.set3DAttributes(&kitPosition, &kitVelocity);

    const AudioManager* manager = GetAudioManagerPtr();
    const AudioListener* listener = manager != nullptr ? manager->GetListener() : nullptr;
    // Without a listener the offset is zero, so the curves are read at their start and the doppler
    // pitch stays 1.
    const Vector3f toSource = listener != nullptr ? p - listener->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    const float d = Magnitude(toSource);
    // Not capped at 1: a source beyond MaxDistance asks the curve for a point past 1.
    const float normalized = MaxDistance > 0.0f ? d / MaxDistance : 0.0f;
    const float spatialBlendLevel = Clamp01(CurveAt(panLevelCustomCurve, normalized, MaxDistance));
    const float spread = Clamp01(CurveAt(spreadCustomCurve, normalized, MaxDistance));
    const float stereoPan = Pan2D < -1.0f ? -1.0f : Pan2D > 1.0f ? 1.0f : Pan2D;
    // With a spatializer, the kit's pan level and pan are set to zero and the real values go to
    // the plugin's data, so the two do not both pan the sound. Spread is a 0..1 curve value turned
    // into degrees: 0.25 becomes 90.
    if (m_SpatializerData == nullptr)
    {
        channel.set3DPanLevel(spatialBlendLevel);
        channel.set3DSpread(spread * 360.0f);
        channel.setPan(stereoPan);
    }
    else
    {
        channel.set3DPanLevel(0.0f);
        channel.set3DSpread(spread * 360.0f);
        channel.setPan(0.0f);
        m_SpatializerData->spatialBlend = spatialBlendLevel;
        m_SpatializerData->spread = spread * 360.0f;
        m_SpatializerData->stereoPan = stereoPan;
    }

    AudioKit::ReverbChannelProperties props{};
    // Read first so that only Room changes and the channel's other reverb properties are written
    // back as they were.
    channel.getReverbProperties(&props);
    props.Room = -10000;
    if (m_SpatializerData == nullptr && !BypassReverbZones)
        props.Room = ReverbRoom(CurveAt(reverbZoneMixCustomCurve, normalized, MaxDistance));
    channel.setReverbProperties(&props);

    float dopplerPitch = 1.0f;
    if (listener != nullptr && spatialBlendLevel > 0.0f && DopplerLevel > 0.0f)
    {
        // The part of the relative velocity that lies along the line from listener to source:
        // positive when they move apart, negative when they close in. At zero distance there is no
        // direction, so the speed is 0.
        const float speed = d > 0.0f ? Dot(v - listener->GetVelocity(), toSource) / d : 0.0f;
        // With both doppler scales at 1 and the source receding at 34, the factor is (340 - 34) /
        // 340 = 0.9, and a spatial blend of 0.5 softens the pitch to 0.95. The lower bound keeps
        // the factor above zero for very fast sources.
        const float factor = (kSpeedOfSound - manager->m_DopplerFactor * DopplerLevel * speed) / kSpeedOfSound;
        dopplerPitch = 1.0f - spatialBlendLevel + spatialBlendLevel * std::fmax(factor, 0.000001f);
    }
    channel.m_DopplerPitch = dopplerPitch;
    channel.UpdatePitch();

    if (m_SpatializerDSP != nullptr && m_SpatializerData != nullptr)
    {
        const Matrix4x4f sourceMatrix = transform->GetLocalToWorldMatrix();
        std::memcpy(m_SpatializerData->sourceMatrix, sourceMatrix.m_Data, sizeof(m_SpatializerData->sourceMatrix));
        const Matrix4x4f& listenerMatrix = listener != nullptr ? listener->GetWorldToLocalMatrix() : sourceMatrix;
        std::memcpy(m_SpatializerData->listenerMatrix, listenerMatrix.m_Data, sizeof(m_SpatializerData->listenerMatrix));
    }
    m_LastPosition = p;
    // The volume value is unchanged; the setter runs again once the new blend and matrices are in
    // place.
    SetVolume(m_Volume);
}

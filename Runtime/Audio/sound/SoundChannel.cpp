/*
 * Plays a sound on an audio kit channel that may arrive later than the settings made for it. Each
 * setter stores its value in the instance; with no kit channel it also flags the value as pending,
 * and otherwise it sends it at once. SetKitChannel attaches the channel and replays what is
 * pending. The kit's end callback then deletes the instance, whose destructor clears the shared
 * data that SoundChannel handles refer to. The channel operations and the callback do their work
 * on the main thread only.
 */
#include "Runtime/Audio/sound/SoundChannel.h"

#include <algorithm>
#include <cstring>
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/SampleClip.h"
#include "Runtime/Audio/sound/SoundMainThread.h"
#include "Runtime/Audio/sound/SoundManager.h"

namespace
{
const char kSoundChannelSource[] = "Runtime/Audio/sound/SoundChannel";

// The kit's result, logged as the step it was when it failed.
AudioKit::Result Logged(AudioKit::Result result, int line, const char* call)
{
    if (result != AudioKit::OK)
        ReportKitError(kSoundChannelSource, line, call, result);
    return result;
}
// A macro, so that the line number is the caller's and the log shows the text of the call itself.
#define CHANNEL_KIT_CALL(call) Logged((call), __LINE__, #call)
// Makes the enclosing function return OK when called off the main thread, before any state is
// touched. Out parameters are then left unwritten. It only fits functions that return
// AudioKit::Result.
#define CHANNEL_ON_MAIN_THREAD(signature) \
    if (!SoundOnMainThread(signature)) \
    return AudioKit::OK
}

// ---- SoundChannel

SoundChannel::SoundChannel(SoundChannelInstance* instance) : m_Shared(instance != nullptr ? instance->GetSharedData() : nullptr)
{
    if (m_Shared != nullptr)
        m_Shared->Retain();
}

SoundChannel::SoundChannel(const SoundChannel& other) : m_Shared(other.m_Shared)
{
    if (m_Shared != nullptr)
        m_Shared->Retain();
}

SoundChannel& SoundChannel::operator=(const SoundChannel& other)
{
    // Retaining first keeps self-assignment working: with a count of 1, releasing first could
    // destroy the data about to be assigned.
    if (other.m_Shared != nullptr)
        other.m_Shared->Retain();
    if (m_Shared != nullptr)
        m_Shared->Release();
    m_Shared = other.m_Shared;
    return *this;
}

SoundChannel::~SoundChannel()
{
    if (m_Shared != nullptr)
        m_Shared->Release();
}

// The returned handle does not own the new instance. Without a sound manager the instance is still
// created but joins no list.
SoundChannel SoundChannel::Create(const SoundHandle& sound, bool paused)
{
    SoundChannelInstance* instance = NewWithLabel<SoundChannelInstance>(kMemAudio, sound, paused);
    if (SoundManager* manager = GetSoundManager())
        manager->AddChannel(instance->m_ManagerNode);
    return SoundChannel(instance);
}

// The result can be null, as it is off the main thread, so callers have to test it before they use
// it.
SoundChannelInstance* SoundChannel::operator->() const
{
    if (!SoundOnMainThread("SoundChannelInstance* SoundChannel::operator->() const"))
        return nullptr;
    return GetInstance();
}

// ---- SoundChannelInstance

SoundChannelInstance::SoundChannelInstance(const SoundHandle& sound, bool paused)
    : m_Parameters()
    , m_UserData(SoundUserDataGeneric::Make(kSoundUserDataChannelInstance, this))
    , m_SoundNode(this)
    , m_PendingNode(this)
    , m_ManagerNode(this)
    , m_Volume(1.0f)
    , m_OneShotVolumeScale(1.0f)
    , m_Pitch(1.0f)
    , m_DopplerPitch(1.0f)
    , m_BaseFrequency(1.0f)
    , m_Paused(paused)
    , m_OneShot(false)
    , m_Source(nullptr)
    , m_KitChannel(nullptr)
    , m_Sound(sound)
    , m_Stopped(false)
    , m_WeakData(NewWithLabel<SharedData>(kMemAudio, this))
{
    // Zeroed flags mean that nothing is pending. The zeroed values matter too: when only a
    // position is set before the kit channel exists, Apply sends it with a velocity of zero.
    std::memset(&m_Parameters, 0, sizeof(m_Parameters));
}

// The source is told first, while the instance is still whole and linked. Clearing the shared
// data's target then cuts off the remaining handles, and dropping the reference leaves that data
// to them.
SoundChannelInstance::~SoundChannelInstance()
{
    if (m_Source != nullptr)
        m_Source->ChannelEnded(this);
    m_SoundNode.RemoveFromList();
    m_PendingNode.RemoveFromList();
    m_ManagerNode.RemoveFromList();
    m_WeakData->ClearTarget();
    m_WeakData->Release();
    m_WeakData = nullptr;
    // May dispose the sound.
    m_Sound.Release();
}

// Decides for the setters whether a value waits or goes out now. True means there is no kit
// channel: the bits are flagged and the setter is done. False means the setter must send the value
// itself, and that m_KitChannel is not null. The bits are cleared in that case so that an older
// pending request is not repeated; a seek still waiting for a retry, for instance, is dropped when
// a new one is made.
bool SoundChannelInstance::Buffer(uint16_t a, uint16_t b)
{
    if (m_KitChannel == nullptr)
    {
        m_Parameters.flagsA |= a;
        m_Parameters.flagsB |= uint16_t(b | kB_AnyPending);
        return true;
    }
    m_Parameters.flagsA &= uint16_t(~a);
    m_Parameters.flagsB &= uint16_t(~b);
    return false;
}

// Sends the flagged values and clears their bits, leaving the kit's own defaults for whatever was
// never set. kB_AnyPending lives in flagsB but covers both flag words, which makes the common case
// of nothing waiting a single test.
void SoundChannelInstance::ParameterBuffer::Apply(AudioKit::Channel* channel)
{
    if ((flagsB & kB_AnyPending) == 0 || channel == nullptr)
        return;
    flagsB &= uint16_t(~kB_AnyPending);
    auto sendB = [this](uint16_t bits, auto&& send) {
        if ((flagsB & bits) == 0)
            return;
        send();
        flagsB &= uint16_t(~bits);
    };
    // One bit triggers the call while several may be cleared, because some kit calls carry two
    // values: position goes with velocity, and minimum with maximum distance.
    auto sendA = [this](uint16_t bit, uint16_t clears, auto&& send) {
        if ((flagsA & bit) == 0)
            return;
        send();
        flagsA &= uint16_t(~clears);
    };
    sendB(kB_Mute, [&] { CHANNEL_KIT_CALL(channel->setMute(mute)); });
    sendB(kB_Loop, [&] { channel->setMode(loop ? AudioKit::MODE_LOOP_NORMAL : AudioKit::MODE_LOOP_OFF); });
    sendB(kB_PositionPCM, [&] { CHANNEL_KIT_CALL(channel->setPosition(positionPCM, AudioKit::TIMEUNIT_PCM)); });
    sendA(kA_ChannelGroup, kA_ChannelGroup, [&] { CHANNEL_KIT_CALL(channel->setChannelGroup(channelGroup)); });
    sendB(kB_Priority, [&] { CHANNEL_KIT_CALL(channel->setPriority(priority)); });
    sendB(kB_Reverb, [&] { CHANNEL_KIT_CALL(channel->setReverbProperties(&reverb)); });
    // Each delay type owns two bits in flagsB, at type and type + 4, the same pair setDelay flags.
    // Type 1, for example, gives 0x02 | 0x20 = 0x22.
    for (int type = AudioKit::DELAYTYPE_DSPCLOCK_START; type <= AudioKit::DELAYTYPE_DSPCLOCK_PAUSE; ++type)
        sendB(uint16_t((1u << type) | (1u << (type + 4))),
            [&] { CHANNEL_KIT_CALL(channel->setDelay(AudioKit::DelayType(type), delayHigh[type], delayLow[type])); });
    sendB(kB_Pan, [&] { CHANNEL_KIT_CALL(channel->setPan(pan)); });
    sendA(kA_Position, kA_Position | kA_Velocity, [&] { CHANNEL_KIT_CALL(channel->set3DAttributes(&position, &velocity)); });
    sendA(kA_ConeOrientation, kA_ConeOrientation, [&] { CHANNEL_KIT_CALL(channel->set3DConeOrientation(&coneOrientation)); });
    sendA(kA_DopplerLevel, kA_DopplerLevel, [&] { CHANNEL_KIT_CALL(channel->set3DDopplerLevel(dopplerLevel)); });
    sendA(kA_MinDistance, kA_MinDistance | kA_MaxDistance, [&] { CHANNEL_KIT_CALL(channel->set3DMinMaxDistance(minDistance, maxDistance)); });
    sendA(kA_PanLevel, kA_PanLevel, [&] { CHANNEL_KIT_CALL(channel->set3DPanLevel(panLevel)); });
    sendA(kA_Spread, kA_Spread, [&] { CHANNEL_KIT_CALL(channel->set3DSpread(spread)); });
}

// Attaches the kit channel, or with null only forgets it and leaves the buffered values alone.
void SoundChannelInstance::SetKitChannel(AudioKit::Channel* channel)
{
    if (!SoundOnMainThread("void SoundChannelInstance::SetKitChannel(AudioKit::Channel*)"))
        return;
    m_KitChannel = channel;
    if (channel == nullptr)
        return;
    AudioKit::Channel* kitchannel = channel;
    // The user data goes in before the callback, which finds its instance through it.
    CHANNEL_KIT_CALL(kitchannel->setUserData(&m_UserData));
    CHANNEL_KIT_CALL(kitchannel->setCallback(KitChannelCallback));
    // Has to be read before the buffered parameters are applied, since UpdatePitch multiplies by
    // it. With the initial 1.0 still in place, a pitch of 1 would set a frequency of 1.
    CHANNEL_KIT_CALL(kitchannel->getFrequency(&m_BaseFrequency));
    ApplyBufferedParameters();
}

void SoundChannelInstance::ApplyBufferedParameters()
{
    if (!SoundOnMainThread("void SoundChannelInstance::ApplyBufferedParameters()") || m_KitChannel == nullptr)
        return;
    // Volume, pitch and pause have no pending bits; they are worked out from members and pushed
    // each time. The pause state follows the other settings, so a channel handed over paused
    // receives them before it can sound.
    m_Parameters.Apply(m_KitChannel);
    UpdateVolume();
    UpdatePitch();
    UpdatePauseState();
    if (m_Source != nullptr)
        m_Source->UpdateSpatializerActive(false);
}

void SoundChannelInstance::UpdateVolume()
{
    if (!SoundOnMainThread("void SoundChannelInstance::UpdateVolume()") || m_KitChannel == nullptr)
        return;
    // The one-shot scale counts only for one-shots: volume 0.5 and scale 0.8 give 0.4 for a
    // one-shot and 0.5 otherwise.
    const float mixVolume = m_OneShot ? m_Volume * m_OneShotVolumeScale : m_Volume;
    CHANNEL_KIT_CALL(m_KitChannel->setVolume(mixVolume));
}

void SoundChannelInstance::UpdatePitch()
{
    if (!SoundOnMainThread("void SoundChannelInstance::UpdatePitch()") || m_KitChannel == nullptr)
        return;
    // The three factors are kept apart so that each can change without losing the others. Pitch 2
    // and Doppler 1 on a base of 44100 give 88200.
    CHANNEL_KIT_CALL(m_KitChannel->setFrequency(m_Pitch * m_DopplerPitch * m_BaseFrequency));
}

void SoundChannelInstance::UpdatePauseState()
{
    if (!SoundOnMainThread("void SoundChannelInstance::UpdatePauseState()") || m_KitChannel == nullptr)
        return;
    const bool paused = m_Paused;
    CHANNEL_KIT_CALL(m_KitChannel->setPaused(paused));
}

// Ends playback in whichever state the instance is. One still in a pending list is detached from
// its source and marked as stopped; one with a kit channel is stopped through the kit. Callers
// must not use the instance afterwards, as it may be gone.
void SoundChannelInstance::Stop()
{
    if (!SoundOnMainThread("void SoundChannelInstance::Stop()"))
        return;
    if (m_PendingNode.IsInList())
    {
        if (AudioSource* source = m_Source)
        {
            // Cleared before the call, so the source is not notified a second time by the
            // destructor.
            m_Source = nullptr;
            source->ChannelEnded(this);
        }
        m_Stopped = true;
    }
    // The end callback frees this instance inside the call.
    if (m_KitChannel != nullptr)
        CHANNEL_KIT_CALL(m_KitChannel->stop());
}

// Repeats a seek that the kit was not ready for. The bit is cleared only on success, so a failed
// attempt is made again on the next update, and it goes unlogged because failure is expected here.
void SoundChannelInstance::Update()
{
    if (!SoundOnMainThread("void SoundChannelInstance::Update()"))
        return;
    if (m_KitChannel == nullptr || (m_Parameters.flagsB & kB_PositionPCM) == 0)
        return;
    if (m_KitChannel->setPosition(m_Parameters.positionPCM, AudioKit::TIMEUNIT_PCM) == AudioKit::OK)
        m_Parameters.flagsB &= uint16_t(~kB_PositionPCM);
}

AudioKit::Result SoundChannelInstance::isPlaying(bool* playing) const
{
    CHANNEL_ON_MAIN_THREAD("AudioKit::Result SoundChannelInstance::isPlaying(bool*) const");
    // An instance still waiting for its kit channel reports that it is not playing, with OK as the
    // result.
    if (m_KitChannel == nullptr)
    {
        *playing = false;
        return AudioKit::OK;
    }
    return CHANNEL_KIT_CALL(m_KitChannel->isPlaying(playing));
}

AudioKit::Result SoundChannelInstance::isVirtual(bool* isVirtual) const
{
    CHANNEL_ON_MAIN_THREAD("AudioKit::Result SoundChannelInstance::isVirtual(bool*) const");
    // Without a kit channel nothing is audible, so the instance counts as virtual.
    if (m_KitChannel == nullptr)
    {
        *isVirtual = true;
        return AudioKit::OK;
    }
    return CHANNEL_KIT_CALL(m_KitChannel->isVirtual(isVirtual));
}

// Either pointer may be null, which leaves that stored value and its flag as they are. With both
// null nothing is stored or sent.
AudioKit::Result SoundChannelInstance::set3DAttributes(const AudioKit::Vector3* position, const AudioKit::Vector3* velocity)
{
    CHANNEL_ON_MAIN_THREAD("AudioKit::Result SoundChannelInstance::set3DAttributes(const AudioKit::Vector3*, const AudioKit::Vector3*)");
    uint16_t bits = 0;
    if (position != nullptr)
    {
        m_Parameters.position = *position;
        bits |= kA_Position;
    }
    if (velocity != nullptr)
    {
        m_Parameters.velocity = *velocity;
        bits |= kA_Velocity;
    }
    if (bits == 0 || Buffer(bits, 0))
        return AudioKit::OK;
    return CHANNEL_KIT_CALL(m_KitChannel->set3DAttributes(position, velocity));
}

AudioKit::Result SoundChannelInstance::set3DConeOrientation(const AudioKit::Vector3* orientation)
{
    CHANNEL_ON_MAIN_THREAD("AudioKit::Result SoundChannelInstance::set3DConeOrientation(AudioKit::Vector3*)");
    // Null is an error here, unlike in setReverbProperties, where it is ignored.
    if (orientation == nullptr)
        return AudioKit::ERR_INVALID_PARAM;
    m_Parameters.coneOrientation = *orientation;
    if (Buffer(kA_ConeOrientation, 0))
        return AudioKit::OK;
    return CHANNEL_KIT_CALL(m_KitChannel->set3DConeOrientation(orientation));
}

// The stored orientation is written first and then passed to the kit call, so the caller has a
// value even when there is no kit channel.
AudioKit::Result SoundChannelInstance::get3DConeOrientation(AudioKit::Vector3* orientation) const
{
    CHANNEL_ON_MAIN_THREAD("AudioKit::Result SoundChannelInstance::get3DConeOrientation(AudioKit::Vector3*) const");
    *orientation = m_Parameters.coneOrientation;
    return m_KitChannel != nullptr ? CHANNEL_KIT_CALL(m_KitChannel->get3DConeOrientation(orientation)) : AudioKit::OK;
}

AudioKit::Result SoundChannelInstance::set3DDopplerLevel(float level)
{
    CHANNEL_ON_MAIN_THREAD("AudioKit::Result SoundChannelInstance::set3DDopplerLevel(float)");
    m_Parameters.dopplerLevel = level;
    // Buffer returns false only when m_KitChannel is set, so the second branch can dereference it.
    // The other one-line setters rely on the same rule.
    return Buffer(kA_DopplerLevel, 0) ? AudioKit::OK : CHANNEL_KIT_CALL(m_KitChannel->set3DDopplerLevel(level));
}

AudioKit::Result SoundChannelInstance::set3DPanLevel(float level)
{
    CHANNEL_ON_MAIN_THREAD("AudioKit::Result SoundChannelInstance::set3DPanLevel(float)");
    m_Parameters.panLevel = level;
    return Buffer(kA_PanLevel, 0) ? AudioKit::OK : CHANNEL_KIT_CALL(m_KitChannel->set3DPanLevel(std::clamp(level, 0.0f, 1.0f)));
}

AudioKit::Result SoundChannelInstance::set3DSpread(float spread)
{
    CHANNEL_ON_MAIN_THREAD("AudioKit::Result SoundChannelInstance::set3DSpread(float)");
    m_Parameters.spread = spread;
    // The value sent is held to 0 to 360, so 400 goes out as 360.
    return Buffer(kA_Spread, 0) ? AudioKit::OK : CHANNEL_KIT_CALL(m_KitChannel->set3DSpread(std::clamp(spread, 0.0f, 360.0f)));
}

AudioKit::Result SoundChannelInstance::setPan(float pan)
{
    CHANNEL_ON_MAIN_THREAD("AudioKit::Result SoundChannelInstance::setPan(float)");
    m_Parameters.pan = pan;
    return Buffer(0, kB_Pan) ? AudioKit::OK : CHANNEL_KIT_CALL(m_KitChannel->setPan(pan));
}

AudioKit::Result SoundChannelInstance::set3DMinMaxDistance(float minimum, float maximum)
{
    CHANNEL_ON_MAIN_THREAD("AudioKit::Result SoundChannelInstance::set3DMinMaxDistance(float, float)");
    m_Parameters.minDistance = minimum;
    m_Parameters.maxDistance = maximum;
    if (Buffer(kA_MinDistance | kA_MaxDistance, 0))
        return AudioKit::OK;
    // Keeps the pair sent in order: a minimum that is not above 0 becomes 0, and the maximum is
    // raised to at least the minimum. (-1, 10) goes out as (0, 10), and (5, 2) as (5, 5).
    const float sentMinimum = minimum > 0.0f ? minimum : 0.0f;
    return CHANNEL_KIT_CALL(m_KitChannel->set3DMinMaxDistance(sentMinimum, std::max(sentMinimum, maximum)));
}

AudioKit::Result SoundChannelInstance::setChannelGroup(AudioKit::ChannelGroup* group)
{
    CHANNEL_ON_MAIN_THREAD("AudioKit::Result SoundChannelInstance::setChannelGroup(AudioKit::ChannelGroup*)");
    // Only the pointer is kept, so a group set before the kit channel arrives has to stay alive
    // until it is applied.
    m_Parameters.channelGroup = group;
    return Buffer(kA_ChannelGroup, 0) ? AudioKit::OK : CHANNEL_KIT_CALL(m_KitChannel->setChannelGroup(group));
}

AudioKit::Result SoundChannelInstance::setDelay(AudioKit::DelayType type, unsigned int high, unsigned int low)
{
    CHANNEL_ON_MAIN_THREAD("AudioKit::Result SoundChannelInstance::setDelay(AudioKit::DelayType, unsigned int, unsigned int)");
    // The type is both an array index and a shift count below, so it must be in range before
    // either use.
    if (type < AudioKit::DELAYTYPE_END_MS || type > AudioKit::DELAYTYPE_DSPCLOCK_PAUSE)
        return AudioKit::ERR_INVALID_PARAM;
    m_Parameters.delayHigh[type] = high;
    m_Parameters.delayLow[type] = low;
    return Buffer(0, uint16_t((1u << type) | (1u << (type + 4)))) ? AudioKit::OK : CHANNEL_KIT_CALL(m_KitChannel->setDelay(type, high, low));
}

// Answers from the stored values and does not ask the kit, so a delay that was never set reads as
// 0.
AudioKit::Result SoundChannelInstance::getDelay(AudioKit::DelayType type, unsigned int* high, unsigned int* low) const
{
    CHANNEL_ON_MAIN_THREAD("AudioKit::Result SoundChannelInstance::getDelay(AudioKit::DelayType, unsigned int*, unsigned int*) const");
    if (type < AudioKit::DELAYTYPE_END_MS || type > AudioKit::DELAYTYPE_DSPCLOCK_PAUSE)
        return AudioKit::ERR_INVALID_PARAM;
    *high = m_Parameters.delayHigh[type];
    *low = m_Parameters.delayLow[type];
    return AudioKit::OK;
}

AudioKit::Result SoundChannelInstance::setMute(bool mute)
{
    CHANNEL_ON_MAIN_THREAD("AudioKit::Result SoundChannelInstance::setMute(bool)");
    m_Parameters.mute = mute;
    return Buffer(0, kB_Mute) ? AudioKit::OK : CHANNEL_KIT_CALL(m_KitChannel->setMute(mute));
}

AudioKit::Result SoundChannelInstance::SetLoop(bool loop)
{
    CHANNEL_ON_MAIN_THREAD("AudioKit::Result SoundChannelInstance::SetLoop(bool)");
    // Turning the loop off is sent as a mode of its own, so false overrides whatever mode the
    // channel had.
    m_Parameters.loop = loop;
    return Buffer(0, kB_Loop) ? AudioKit::OK : CHANNEL_KIT_CALL(m_KitChannel->setMode(loop ? AudioKit::MODE_LOOP_NORMAL : AudioKit::MODE_LOOP_OFF));
}

AudioKit::Result SoundChannelInstance::setPriority(int priority)
{
    CHANNEL_ON_MAIN_THREAD("AudioKit::Result SoundChannelInstance::setPriority(int)");
    m_Parameters.priority = priority;
    return Buffer(0, kB_Priority) ? AudioKit::OK : CHANNEL_KIT_CALL(m_KitChannel->setPriority(priority));
}

AudioKit::Result SoundChannelInstance::setReverbProperties(const AudioKit::ReverbChannelProperties* properties)
{
    CHANNEL_ON_MAIN_THREAD("AudioKit::Result SoundChannelInstance::setReverbProperties(const AudioKit::ReverbChannelProperties*)");
    if (properties == nullptr)
        return AudioKit::OK;
    // Copied by value, so the caller's structure need not outlive the call.
    m_Parameters.reverb = *properties;
    return Buffer(0, kB_Reverb) ? AudioKit::OK : CHANNEL_KIT_CALL(m_KitChannel->setReverbProperties(properties));
}

AudioKit::Result SoundChannelInstance::getReverbProperties(AudioKit::ReverbChannelProperties* properties) const
{
    CHANNEL_ON_MAIN_THREAD("AudioKit::Result SoundChannelInstance::getReverbProperties(AudioKit::ReverbChannelProperties*) const");
    *properties = m_Parameters.reverb;
    return m_KitChannel != nullptr ? CHANNEL_KIT_CALL(m_KitChannel->getReverbProperties(properties)) : AudioKit::OK;
}

// Reports OK whatever the kit answers. A seek that comes too early is flagged for Update to retry,
// and other failures are only logged.
AudioKit::Result SoundChannelInstance::SetPositionPCM(unsigned int position)
{
    CHANNEL_ON_MAIN_THREAD("AudioKit::Result SoundChannelInstance::SetPositionPCM(unsigned int)");
    m_Parameters.positionPCM = position;
    if (Buffer(0, kB_PositionPCM))
        return AudioKit::OK;
    // Called without the logging macro, because ERR_NOTREADY is a normal answer that should not
    // reach the log.
    const AudioKit::Result result = m_KitChannel->setPosition(position, AudioKit::TIMEUNIT_PCM);
    if (result == AudioKit::ERR_NOTREADY)
        m_Parameters.flagsB |= uint16_t(kB_PositionPCM | kB_AnyPending);
    else
        Logged(result, __LINE__, "result");
    return AudioKit::OK;
}

// The kit calls this for events on a channel; it leads back to the instance through the channel's
// user data. The end event is where an instance that has played is deleted.
AudioKit::Result SoundChannelInstance::KitChannelCallback(AudioKit::Channel* channel, AudioKit::ChannelCallbackType type, void*, void*)
{
    CHANNEL_ON_MAIN_THREAD("static AudioKit::Result SoundChannelInstance::KitChannelCallback(AudioKit::Channel*, AudioKit::ChannelCallbackType, void*, void*)");
    void* userData = nullptr;
    AudioKit::Channel* kitchannel = channel;
    CHANNEL_KIT_CALL(kitchannel->getUserData((void**)&userData));
    SoundChannelInstance* instance = static_cast<SoundChannelInstance*>(SoundUserDataGeneric::GetOwner(userData, kSoundUserDataChannelInstance));
    // User data that does not lead to a channel instance is ignored, as is an event arriving after
    // the user data was cleared below.
    if (instance == nullptr)
        return AudioKit::OK;
    // The source has to look at its spatializer again both when a voice ends and when it changes
    // between real and virtual.
    if (instance->m_Source != nullptr && (type == AudioKit::CHANNEL_CALLBACKTYPE_END || type == AudioKit::CHANNEL_CALLBACKTYPE_VIRTUALVOICE))
        instance->m_Source->UpdateSpatializerActive(false);
    if (type != AudioKit::CHANNEL_CALLBACKTYPE_END)
        return AudioKit::OK;
    // Both links are cut before the deletion, so that neither a later event on this kit channel
    // nor code run by the destructor reaches across to the other side.
    CHANNEL_KIT_CALL(kitchannel->setUserData(NULL));
    instance->m_KitChannel = nullptr;
    const SoundHandle::Instance* sound = instance->m_Sound.GetInstance();
    // Only streamed sounds with a non-zero resource size are handed back to their clip. This has
    // to come before the deletion, because the comparison uses the instance's own sound handle.
    if (sound != nullptr && (sound->m_Mode & AudioKit::MODE_CREATESTREAM) != 0 && sound->m_Resource.m_Size != 0)
        if (SampleClip* clip = sound->GetClip())
            clip->ReleaseSoundIfSame(instance->m_Sound);
    // Runs the destructor, which notifies the source, leaves the lists and empties the handles.
    // When Stop caused the event, this happens inside its kit call.
    DeleteWithLabel(instance, kMemAudio);
    return AudioKit::OK;
}

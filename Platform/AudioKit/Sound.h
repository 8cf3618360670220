#pragma once
// A sound of the kit: made by System::createSound from a file, from memory
// or from user callbacks, opened by the first codec that knows its data. A
// container's sounds are its sub-sounds; releasing it releases them. A
// sample is decoded whole when it opens; the frames, loop points and sync
// points are PCM frames of the (sub-)sound. Main thread only.
#include <atomic>
#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/Codec/Codec.h"
#include "Platform/AudioKit/KitList.h"

namespace AudioKit
{
    class Channel;
    class Stream;
    class System;
    struct OpenRequest;

    constexpr int kSyncPointNameLength = 256;

    // A named frame of a sound, kept in frame order.
    struct SyncPoint
    {
        unsigned int frame;
        char name[kSyncPointNameLength];
        KitLink<SyncPoint> link;
    };

    class Sound
    {
    public:
        // A container releases its sub-sounds; a sub-sound is released with
        // its container (ERR_UNSUPPORTED here). Channels playing it stop.
        Result release();
        Result getSystemObject(System** system) const;

        // MS, PCM (frames) or PCMBYTES.
        Result getLength(unsigned int* length, TimeUnit unit) const;
        Result getFormat(SoundType* type, SoundFormat* format, int* channels, int* bits) const;
        Result getDefaults(float* frequency, float* volume, float* pan, int* priority) const;
        Result setDefaults(float frequency, float volume, float pan, int priority);
        Result getName(char* name, int nameLength) const;
        Result getMode(Mode* mode) const;
        // The loop bits only (off or normal), for channels started later.
        Result setMode(Mode mode);

        // state 0 ready, 2 error, 1 still opening. While a sound opens its
        // format, length, loop and sync points answer ERR_NOTREADY.
        Result getOpenState(OpenState* state, unsigned int* percentBuffered, bool* starving, bool* diskBusy) const;
        Result getNumSubSounds(int* count) const;
        Result getSubSound(int index, Sound** sound) const;
        Result getSubSoundParent(Sound** parent) const;

        // Frames (PCM) or milliseconds; end is inclusive and below the length.
        // A container's points go to every sub-sound.
        Result setLoopPoints(unsigned int start, TimeUnit startUnit, unsigned int end, TimeUnit endUnit);
        Result getLoopPoints(unsigned int* start, TimeUnit startUnit, unsigned int* end, TimeUnit endUnit) const;

        Result addSyncPoint(unsigned int offset, TimeUnit unit, const char* name, SyncPoint** point);
        Result getNumSyncPoints(int* count) const;
        Result getSyncPoint(int index, SyncPoint** point) const;
        // name (may be null) gets at most nameLength characters.
        Result getSyncPointInfo(SyncPoint* point, char* name, int nameLength, unsigned int* offset, TimeUnit unit) const;
        Result deleteSyncPoint(SyncPoint* point);

        Result setUserData(void* userData);
        Result getUserData(void** userData) const;

        // What the codec told of the data when it opened. Memory: the bytes
        // the sound holds (its frames or blocks and its sub-sounds') plus
        // what its codec reported holding. Hash and codec data: the
        // container's hash, and a sub-sound's codec data (a copy, as the
        // codec's own goes when it closes); the codec's answer when it gave
        // none (ERR_UNSUPPORTED for a codec that keeps no such thing).
        Result getMemoryUsed(unsigned int* bytes) const;
        Result getHash(uint64_t* hash) const;
        Result getCodecData(const void** data, unsigned int* size) const;

    private:
        friend class System;
        friend class Channel;
        friend class Voice;
        friend struct SoundOpen;
        friend class SoundLoader;
        friend struct SoundTestAccess;
        friend struct StreamTestAccess;
        AUDIOKIT_MADE_IN_KIT_MEMORY

        Sound() = default;
        ~Sound() = default;
        static void Free(Sound* sound);
        // The codec's wave formats: this sound's, or one sub-sound each.
        Result TakeCodecFormats(CodecState& state, const CodecDescription& codec);
        // After the formats: whether a compressed sample may stay in the
        // caller's memory, and the codec's memory, hash and codec data.
        Result TakeCodecInfo(CodecState& state, const CodecDescription& codec);
        Result TakeCodecData(CodecState& state, const CodecDescription& codec, int subsound);
        unsigned int HeldBytes() const;
        void TakeFormat(const CodecWaveFormat& format);
        void SetOpenState(OpenState state) { m_OpenState.store(state, std::memory_order_release); }
        const CodecWaveFormat& GetWaveFormat() const { return m_Format; }
        Result ToFrames(unsigned int value, TimeUnit unit, unsigned int& frames) const;
        unsigned int FromFrames(unsigned int frames, TimeUnit unit) const;
        bool IsReady() const { return m_OpenState.load(std::memory_order_acquire) == OPENSTATE_READY; }
        // The sound's stream, and the container that owns it.
        Sound& StreamOwner() { return m_Parent != nullptr ? *m_Parent : *this; }
        Stream* GetStream() { return StreamOwner().m_Stream; }

        System* m_System = nullptr;
        Sound* m_Parent = nullptr;
        Sound** m_SubSounds = nullptr;
        int m_NumSubSounds = 0;
        SoundType m_Type = SOUND_TYPE_UNKNOWN;
        CodecWaveFormat m_Format{};
        Mode m_Mode = 0;
        std::atomic<OpenState> m_OpenState{ OPENSTATE_LOADING };
        void* m_UserData = nullptr;
        float m_DefaultFrequency = 0.0f;
        float m_DefaultVolume = 1.0f;
        float m_DefaultPan = 0.0f;
        int m_DefaultPriority = 128;
        unsigned int m_LoopStart = 0;
        unsigned int m_LoopEnd = 0;
        // A sample's frames as floats, m_Format.channels a frame; or, for a
        // compressed sample, its IMA ADPCM blocks.
        float* m_Data = nullptr;
        unsigned char* m_Encoded = nullptr;
        KitList<SyncPoint, &SyncPoint::link> m_SyncPoints;
        unsigned int m_CodecMemory = 0;
        uint64_t m_Hash = 0;
        Result m_HashResult = ERR_UNSUPPORTED;
        unsigned char* m_CodecData = nullptr;
        unsigned int m_CodecDataSize = 0;
        Result m_CodecDataResult = ERR_UNSUPPORTED;
        KitLink<Sound> m_SystemLink;
        // A stream (on the container of a streamed container): its ring,
        // the channel playing it, and whether one played it already.
        Stream* m_Stream = nullptr;
        Channel* m_StreamChannel = nullptr;
        bool m_StreamPlayed = false;
        int m_StreamSubsound = 0;
        // A non-blocking open: its request while it waits or runs, and the
        // release's wish that it stop.
        OpenRequest* m_Request = nullptr;
        std::atomic<bool> m_CancelLoad{ false };
        KitLink<Sound> m_LoadLink;
    };
}

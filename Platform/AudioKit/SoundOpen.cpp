/*
 * Splits the making of a sound into a quick part and a slow one. Create checks the arguments and
 * copies them into a request; Load works from that request, possibly on another thread, to open
 * the source, find the codec and fill the sound. Load then either hands codec and source to a
 * Stream or reads all the sample data and closes both. The open state is set last and tells other
 * threads that the sound may be used. The request is freed separately, through FreeRequest.
 */
#include "Platform/AudioKit/SoundOpen.h"
#include <algorithm>
#include <cstring>
#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/Codec/CodecRegistry.h"
#include "Platform/AudioKit/Codec/FloatReader.h"
#include "Platform/AudioKit/Codec/ImaAdpcm.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/Stream/Stream.h"
#include "Platform/AudioKit/System.h"

namespace AudioKit
{
    namespace
    {
        const char* const kOpenSource = "SoundOpen";
        constexpr unsigned int kDefaultDecodeFrames = 16384;
        // A sample holds at most this many floats (1 GB).
        constexpr size_t kMaxSampleFloats = size_t(1) << 28;

        // A size of 0 means the default, and larger ones are capped at 65536 frames: 256 stays
        // 256, while 100000 becomes 65536.
        unsigned int DecodeFrames(const OpenRequest& request)
        {
            return request.haveInfo && request.info.decodebuffersize != 0 ? std::min(request.info.decodebuffersize, kDefaultDecodeFrames * 4) : kDefaultDecodeFrames;
        }

        void TrackMemory(CodecState* state, unsigned int, unsigned int bytes)
        {
            state->memoryUsed += bytes;
        }

        // A compressed sample's blocks as the codec hands them out.
        Result ReadEncoded(CodecState& state, const CodecDescription& codec, int subsound, const CodecWaveFormat& format, unsigned char*& encoded);

        // Every frame of one (sub-)sound, read through the codec, unless the
        // open is cancelled on the way.
        Result DecodeSample(CodecState& state, const CodecDescription& codec, int subsound, const CodecWaveFormat& format, unsigned int decodeFrames, const std::atomic<bool>& cancel, float*& data);
    }

    // Frees the copied name but leaves the memory pointer alone, since that block belongs to the
    // caller.
    void SoundOpen::FreeRequest(OpenRequest* request)
    {
        if (request == nullptr)
            return;
        if (request->name != nullptr)
            KitFree(request->name, MEMORY_NORMAL, kOpenSource);
        KitDelete(request, MEMORY_NORMAL, kOpenSource);
    }

    // On success the caller gets both the sound and the request, with nothing loaded yet. On
    // failure neither survives: *sound is null and *request is left unwritten.
    Result SoundOpen::Create(System& system, const char* nameOrData, Mode mode, const CreateSoundExInfo* info, Sound** sound, OpenRequest** request)
    {
        if (sound == nullptr)
            return ERR_INVALID_PARAM;
        *sound = nullptr;
        const bool fromMemory = (mode & (MODE_OPENMEMORY | MODE_OPENMEMORY_POINT)) != 0;
        const bool user = (mode & MODE_OPENUSER) != 0;
        if (info != nullptr && info->cbsize != kCreateSoundExInfoSize)
            return ERR_INVALID_PARAM;
        if (!user && nameOrData == nullptr)
            return ERR_INVALID_PARAM;
        // A memory block has no other way to tell its length than the info.
        if ((fromMemory || user) && info == nullptr)
            return ERR_INVALID_PARAM;
        if (fromMemory && info->length == 0)
            return ERR_INVALID_PARAM;
        OpenRequest* made = KitNew<OpenRequest>(MEMORY_NORMAL, kOpenSource);
        Sound* created = KitNew<Sound>(MEMORY_NORMAL, "Sound");
        // One of the two may have been made, so both are given back.
        if (made == nullptr || created == nullptr)
        {
            FreeRequest(made);
            KitDelete(created, MEMORY_NORMAL, "Sound");
            return ERR_MEMORY;
        }
        *made = OpenRequest{};
        made->mode = mode;
        made->haveInfo = info != nullptr;
        if (info != nullptr)
            made->info = *info;
        // A copy, so the load does not depend on the system's callbacks staying the same. A
        // caller's useropen replaces all four together, never a mix of both sets.
        made->files = FileCallbacks{ system.m_FileOpen, system.m_FileClose, system.m_FileRead, system.m_FileSeek };
        if (info != nullptr && info->useropen != nullptr)
            made->files = FileCallbacks{ info->useropen, info->userclose, info->userread, info->userseek };
        Result result = OK;
        if (fromMemory)
        {
            // Only the pointer is kept here. The caller's block has to stay valid until Load has
            // run, and for the sound's whole life with MODE_OPENMEMORY_POINT.
            made->memory = nameOrData;
            made->memoryLength = info->length;
        }
        else if (!user)
        {
            // The path is copied with its terminator because a queued open may run after the
            // caller's string is gone.
            const size_t length = std::strlen(nameOrData);
            made->name = static_cast<char*>(KitAllocate(length + 1, MEMORY_NORMAL, kOpenSource));
            if (made->name == nullptr)
                result = ERR_MEMORY;
            else
                std::memcpy(made->name, nameOrData, length + 1);
        }
        if (result != OK)
        {
            FreeRequest(made);
            KitDelete(created, MEMORY_NORMAL, "Sound");
            return result;
        }
        // A compressed sample plays through the decoder pool, made here on
        // the main thread before any such sound opens.
        if ((mode & MODE_CREATECOMPRESSEDSAMPLE) != 0 && !system.m_AdpcmDecoders.Ensure(system.m_AdvancedSettings.maxADPCMcodecs))
        {
            FreeRequest(made);
            KitDelete(created, MEMORY_NORMAL, "Sound");
            return ERR_MEMORY;
        }
        created->m_System = &system;
        created->m_Mode = mode;
        created->m_UserData = info != nullptr ? info->userdata : nullptr;
        *sound = created;
        *request = made;
        return OK;
    }

    // Errors don't return early: each step runs only while the result is OK, and all paths reach
    // the end, where whatever is still owned gets closed and the open state is set.
    Result SoundOpen::Load(Sound& sound, OpenRequest& request)
    {
        const Mode mode = request.mode;
        CreateSoundExInfo* info = request.haveInfo ? &request.info : nullptr;
        DataSource* source = nullptr;
        Result result = OK;
        // A user sound has no source; its pointer stays null to the end.
        if ((mode & MODE_OPENUSER) == 0)
        {
            const unsigned int offset = info != nullptr ? info->fileoffset : 0;
            // Memory is copied here unless the caller keeps it for the
            // sound's life (MODE_OPENMEMORY_POINT).
            if (request.memory != nullptr)
                result = DataSource::OpenMemory(request.memory, offset, request.memoryLength, (mode & MODE_OPENMEMORY_POINT) == 0, &source);
            else
                result = DataSource::OpenFile(request.name, offset, info != nullptr ? info->length : 0, request.files, &source);
        }
        CodecState state{};
        state.sound = &sound;
        state.trackMemory = TrackMemory;
        state.maxInputChannels = sound.m_System->m_MaxInputChannels;
        state.advancedSettings = &sound.m_System->m_AdvancedSettings;
        if (source != nullptr)
            source->Attach(state);
        // Stays null until a codec has accepted the data, which the stream test and the clean-up
        // below rely on.
        const CodecDescription* codec = nullptr;
        if (result == OK)
            result = (mode & MODE_OPENUSER) != 0 ? CodecRegistry::OpenUser(state, mode, info, &codec) : sound.m_System->m_Codecs.Open(state, mode, info, &codec);
        // Gives the sound its sub-sounds and wave formats, which the stream and sample branches
        // below read.
        if (result == OK)
            result = sound.TakeCodecFormats(state, *codec);
        if (result == OK)
            result = sound.TakeCodecInfo(state, *codec);
        // An explicit MODE_CREATESTREAM wins even beside a sample flag. Otherwise the codec's own
        // default decides, unless the caller asked for a sample.
        const bool stream = (mode & MODE_CREATESTREAM) != 0 || (codec != nullptr && codec->defaultAsStream != 0 && (mode & (MODE_CREATESAMPLE | MODE_CREATECOMPRESSEDSAMPLE)) == 0);
        if (result == OK && stream)
        {
            // The stream takes over the codec and the source.
            const CodecWaveFormat& format = sound.m_NumSubSounds > 0 ? sound.m_SubSounds[0]->m_Format : sound.m_Format;
            // The stream reads on from wherever the codec stands, so the codec is first placed at
            // the start of sub-sound 0.
            if (sound.m_NumSubSounds > 0)
                SeekCodec(state, *codec, 0, 0);
            result = Stream::Create(state, *codec, source, format, sound.m_System->StreamBufferBytes(format), DecodeFrames(request), &sound.m_Stream);
            // Cleared even if the stream could not be made, because Stream::Create closes both on
            // failure and the clean-up below would close them a second time.
            codec = nullptr;
            source = nullptr;
            if (result == OK)
            {
                const Sound& first = sound.m_NumSubSounds > 0 ? *sound.m_SubSounds[0] : sound;
                // The loop is set before the stream thread knows the stream, so that even the
                // first chunk is decoded with it.
                sound.m_Stream->SetLoop((mode & MODE_LOOP_NORMAL) != 0, first.m_LoopStart, first.m_LoopEnd);
                sound.m_System->m_StreamThread.Add(*sound.m_Stream);
            }
        }
        else if (result == OK)
        {
            const unsigned int decodeFrames = DecodeFrames(request);
            // A sound without sub-sounds takes one pass with itself as the target. The first
            // failure ends the loop.
            for (int i = 0; i < std::max(1, sound.m_NumSubSounds) && result == OK; ++i)
            {
                Sound& target = sound.m_NumSubSounds > 0 ? *sound.m_SubSounds[i] : sound;
                // Only IMA ADPCM stays compressed in memory; other formats become floats even when
                // a compressed sample was asked for.
                if ((mode & MODE_CREATECOMPRESSEDSAMPLE) != 0 && target.m_Format.format == SOUND_FORMAT_IMAADPCM)
                    result = ReadEncoded(state, *codec, sound.m_NumSubSounds > 0 ? i : 0, target.m_Format, target.m_Encoded);
                else
                    result = DecodeSample(state, *codec, sound.m_NumSubSounds > 0 ? i : 0, target.m_Format, decodeFrames, sound.m_CancelLoad, target.m_Data);
            }
        }
        // The codec closes before the source it reads from. After a stream took them over, both
        // pointers are null here.
        if (codec != nullptr && codec->close != nullptr)
            codec->close(&state);
        DataSource::Close(source);
        // Comes last, because another thread that sees OPENSTATE_READY may use the data or the
        // stream at once.
        sound.SetOpenState(result == OK ? OPENSTATE_READY : OPENSTATE_ERROR);
        return result;
    }

    namespace
    {
        // The size is worked out from the frame count in advance and has to be filled completely.
        // On failure the buffer stays with the sound, through the reference.
        Result ReadEncoded(CodecState& state, const CodecDescription& codec, int subsound, const CodecWaveFormat& format, unsigned char*& encoded)
        {
            if (format.channels < 1 || format.channels > 2)
                return ERR_TOOMANYCHANNELS;
            // Rounds up to whole blocks: one frame more than a full block needs a second one.
            const size_t blocks = (size_t(format.lengthPCM) + kImaAdpcmBlockSamples - 1) / kImaAdpcmBlockSamples;
            const size_t bytes = blocks * kImaAdpcmBlockBytes * size_t(format.channels);
            // The float limit serves here as a limit in bytes, 256 MB, which also keeps the byte
            // counts below within an unsigned int.
            if (bytes > kMaxSampleFloats)
                return ERR_MEMORY;
            // Without sub-sounds the codec already stands at the start of the data.
            if (state.numSubSounds > 0)
            {
                const Result result = SeekCodec(state, codec, subsound, 0);
                if (result != OK)
                    return result;
            }
            // At least one byte, so that an empty sample asks for a real block and null can only
            // mean out of memory.
            encoded = static_cast<unsigned char*>(KitAllocate(std::max<size_t>(1, bytes), MEMORY_SAMPLEDATA, "Sound"));
            if (encoded == nullptr)
                return ERR_MEMORY;
            size_t have = 0;
            while (have < bytes)
            {
                unsigned int got = 0;
                const Result read = codec.read(&state, encoded + have, unsigned(bytes - have), &got);
                // The last bytes may arrive together with ERR_FILE_EOF and still count. A read of
                // nothing ends the loop even with OK, which would otherwise spin forever.
                if (got == 0 || (read != OK && read != ERR_FILE_EOF))
                    break;
                have += std::min<size_t>(got, bytes - have);
            }
            return have < bytes ? ERR_FILE_BAD : OK;
        }

        // Decodes chunk by chunk straight into the final buffer, which stays with the sound even
        // on failure.
        Result DecodeSample(CodecState& state, const CodecDescription& codec, int subsound, const CodecWaveFormat& format, unsigned int decodeFrames, const std::atomic<bool>& cancel, float*& data)
        {
            FloatReader reader;
            Result result = reader.Init(format, decodeFrames);
            if (result != OK)
                return result;
            const size_t channels = size_t(format.channels);
            const size_t length = format.lengthPCM;
            // The limit counts floats, so stereo reaches it at 134217728 frames.
            if (length * channels > kMaxSampleFloats)
                return ERR_MEMORY;
            if (state.numSubSounds > 0)
            {
                result = SeekCodec(state, codec, subsound, 0);
                if (result != OK)
                    return result;
            }
            data = static_cast<float*>(KitAllocate(std::max<size_t>(1, length * channels) * sizeof(float), MEMORY_SAMPLEDATA, "Sound"));
            if (data == nullptr)
                return ERR_MEMORY;
            size_t frames = 0;
            // The flag is checked once per chunk, so a cancel waits for one chunk at most. Relaxed
            // order is enough, as the flag carries no other data. A cancelled decode falls short
            // of its length and therefore returns ERR_FILE_BAD.
            while (frames < length && !cancel.load(std::memory_order_relaxed) && result == OK)
            {
                // The last request shrinks to what is left: 12000 frames in chunks of 256 are 46
                // full ones and one of 224.
                const unsigned int got = reader.Read(state, codec, unsigned(std::min<size_t>(length - frames, reader.ChunkFrames())), data + frames * channels, result);
                if (got == 0)
                    break;
                frames += got;
            }
            // A sample shorter than its codec said is damaged.
            return result != OK ? result : frames < length ? ERR_FILE_BAD : OK;
        }
    }
}

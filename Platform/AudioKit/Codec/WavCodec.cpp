/*
 * Reads RIFF and RIFX wave data and hands it out as PCM, or as untouched ADPCM blocks. WavOpen
 * walks the chunks as far as the data chunk and leaves a WavState in the codec state's pluginData;
 * the other callbacks work from it, and WavClose ends its life. Reads take one of two paths:
 * ReadPCM passes file bytes through and converts them in place, while ReadAdpcm decodes a block at
 * a time into a buffer and copies frames out of it. Both continue from the current file position,
 * so a seek has to move the file and, for decoded ADPCM, the buffer counters together.
 */
#include "Platform/AudioKit/Codec/WavCodec.h"
#include <algorithm>
#include <cstring>
#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/Codec/ImaAdpcm.h"
#include "Platform/AudioKit/Codec/PCMConvert.h"

namespace AudioKit
{
    namespace
    {
        const char* const kWavSource = "WavCodec";
        constexpr uint16_t kTagPCM = 1;
        constexpr uint16_t kTagFloat = 3;
        constexpr uint16_t kTagImaAdpcm = 0x11;
        constexpr uint16_t kTagExtensible = 0xFFFE;
        constexpr int kMinRate = 1000;
        // Bounds the buffers WavOpen sizes from the header: 4096 bytes a channel decode to (4096 -
        // 4) * 2 = 8184 frames, or 8185 with the header's sample.
        constexpr unsigned int kMaxAdpcmBlockPerChannel = 4096;

        // ReadFormat fills in the layout and WavOpen the data range; the last five fields matter
        // only when ADPCM is decoded.
        struct WavState
        {
            bool bigEndian;
            SoundFormat storedFormat; // what the data holds (IMA ADPCM kept apart)
            bool adpcm;
            // A compressed sample in the kit's block layout: the blocks are
            // handed out as they are, for the kit to decode as it plays.
            bool keepCompressed;
            int channels;
            int rate;
            // Bytes of one PCM frame or one ADPCM block, over all channels. ReadFormat accepts no
            // zero here, which the divisions in the reads and seeks rely on.
            unsigned int blockAlign;
            unsigned int framesPerBlock; // 1 for PCM
            // Whether the sample stored in each block's header counts as a frame of its own.
            bool headerSample;
            // Counted from the start of the file, as the absolute seeks in WavSetPosition need.
            unsigned int dataStart;
            unsigned int dataBytes;
            unsigned int lengthPCM;
            // IMA ADPCM: the block being read out and its decoded frames.
            unsigned int nextBlock;
            // Frames of pcm already handed out. Equal to bufferedFrames means the buffer is used
            // up and ReadAdpcm has to fetch a block.
            unsigned int bufferedFrame;
            unsigned int bufferedFrames;
            // Both buffers belong to this state and stay null for PCM data.
            uint8_t* block;
            int16_t* pcm;
        };

        // Builds the value from its lowest byte up, whatever the machine's own order. The bytes 34
        // 12 in a RIFF file and 12 34 in a RIFX file both give 0x1234.
        uint32_t Word(const uint8_t* p, bool bigEndian, int bytes)
        {
            uint32_t value = 0;
            for (int i = 0; i < bytes; ++i)
                value |= uint32_t(p[bigEndian ? bytes - 1 - i : i]) << (8 * i);
            return value;
        }

        // Judges the read by the byte count alone, so a file that ends early counts as a bad file.
        Result ReadExact(CodecState* state, void* buffer, unsigned int size)
        {
            unsigned int got = 0;
            state->fileRead(state, buffer, size, &got);
            return got == size ? OK : ERR_FILE_BAD;
        }

        // The fmt chunk's facts into the state; ERR_FORMAT for what the codec
        // does not decode.
        Result ReadFormat(const uint8_t* fmt, unsigned int size, WavState& wav)
        {
            if (size < 16)
                return ERR_FILE_BAD;
            const bool be = wav.bigEndian;
            uint16_t tag = uint16_t(Word(fmt, be, 2));
            wav.channels = int(Word(fmt + 2, be, 2));
            const uint32_t rate = Word(fmt + 4, be, 4);
            wav.blockAlign = Word(fmt + 12, be, 2);
            const unsigned int bits = Word(fmt + 14, be, 2);
            if (tag == kTagExtensible)
            {
                // The extensible form keeps the real tag in the first two bytes of its sub-format,
                // at offset 24; the tests below then treat it like a plain one.
                if (size < 40)
                    return ERR_FILE_BAD;
                tag = uint16_t(Word(fmt + 24, be, 2));
            }
            if (wav.channels < 1 || wav.channels > kMaxChannels)
                return ERR_TOOMANYCHANNELS;
            // Compared while still unsigned, so a huge rate cannot turn negative in the cast and
            // pass as small.
            if (rate < unsigned(kMinRate) || rate > unsigned(kMaxSampleRate))
                return ERR_FORMAT;
            wav.rate = int(rate);
            const unsigned int channels = unsigned(wav.channels);
            if (tag == kTagImaAdpcm)
            {
                // Each channel has a 4-byte header and then data in 4-byte groups, so a block is a
                // multiple of 4 bytes a channel and at least 8. The size test covers the frame
                // count read from offset 18.
                if (bits != 4 || size < 20 || wav.blockAlign % (4 * channels) != 0 || wav.blockAlign < 8 * channels || wav.blockAlign > kMaxAdpcmBlockPerChannel * channels)
                    return ERR_FORMAT;
                // Two frames to a byte after the header: a mono block of 36 bytes holds (36 - 4) *
                // 2 = 64, so the file may declare 65 with the header's sample or 64 without.
                const unsigned int dataFrames = (wav.blockAlign / channels - 4) * 2;
                const unsigned int declared = Word(fmt + 18, be, 2);
                // The standard layout emits the header's sample; the kit's
                // own blocks do not.
                if (declared != dataFrames + 1 && declared != dataFrames)
                    return ERR_FORMAT;
                wav.headerSample = declared == dataFrames + 1;
                wav.framesPerBlock = declared;
                wav.adpcm = true;
                wav.storedFormat = SOUND_FORMAT_IMAADPCM;
                return OK;
            }
            if (tag == kTagPCM && bits == 8)
                wav.storedFormat = SOUND_FORMAT_PCM8;
            else if (tag == kTagPCM && bits == 16)
                wav.storedFormat = SOUND_FORMAT_PCM16;
            else if (tag == kTagFloat && bits == 32)
                wav.storedFormat = SOUND_FORMAT_PCMFLOAT;
            else
                return ERR_FORMAT;
            // Only tightly packed frames pass, so 16-bit stereo must say 4. ReadPCM and the seeks
            // can then use blockAlign as the frame size.
            if (wav.blockAlign != channels * PCMBytesPerSample(wav.storedFormat))
                return ERR_FORMAT;
            wav.framesPerBlock = 1;
            return OK;
        }

        Result WavOpen(CodecState* state, Mode mode, CreateSoundExInfo*)
        {
            uint8_t riff[12];
            unsigned int got = 0;
            state->fileRead(state, riff, sizeof(riff), &got);
            if (got != sizeof(riff) || std::memcmp(riff + 8, "WAVE", 4) != 0)
                return ERR_FORMAT;
            const bool bigEndian = std::memcmp(riff, "RIFX", 4) == 0;
            if (!bigEndian && std::memcmp(riff, "RIFF", 4) != 0)
                return ERR_FORMAT;
            WavState* wav = KitNew<WavState>(MEMORY_NORMAL, kWavSource);
            if (wav == nullptr)
                return ERR_MEMORY;
            *wav = WavState{};
            wav->bigEndian = bigEndian;
            // Stored before anything else can fail, so that after an error below WavClose still
            // finds the state and its buffers.
            state->pluginData = wav;
            bool haveFormat = false;
            unsigned int position = 12;
            for (;;)
            {
                uint8_t header[8];
                // A file without a data chunk ends here, when no further chunk header can be read.
                if (ReadExact(state, header, 8) != OK)
                    return ERR_FILE_BAD;
                position += 8;
                const uint32_t size = Word(header + 4, bigEndian, 4);
                // Compared with what is left of the file, since position + size could wrap for a
                // size near the 32-bit limit.
                if (size > state->fileSize - position)
                    return ERR_FILE_BAD;
                if (std::memcmp(header, "fmt ", 4) == 0)
                {
                    uint8_t fmt[40] = {};
                    const unsigned int kept = std::min<uint32_t>(size, sizeof(fmt));
                    if (ReadExact(state, fmt, kept) != OK)
                        return ERR_FILE_BAD;
                    // Gets the chunk's full size, not the kept part. Its checks ask for 40 bytes
                    // at most, so whatever passes them has really been read into fmt.
                    const Result result = ReadFormat(fmt, size, *wav);
                    if (result != OK)
                        return result;
                    haveFormat = true;
                    state->fileSeek(state, size - kept, CODEC_SEEK_CURRENT);
                }
                else if (std::memcmp(header, "data", 4) == 0)
                {
                    // The format has to come before the data: the length and buffers below depend
                    // on blockAlign and framesPerBlock. Chunks after the data are not looked at.
                    if (!haveFormat)
                        return ERR_FILE_BAD;
                    wav->dataStart = position;
                    wav->dataBytes = size;
                    break;
                }
                else if (state->fileSeek(state, size, CODEC_SEEK_CURRENT) != OK)
                    return ERR_FILE_BAD;
                position += size;
                // Chunks keep an even size; a file may end on the odd byte.
                if ((size & 1) != 0 && position < state->fileSize)
                {
                    state->fileSeek(state, 1, CODEC_SEEK_CURRENT);
                    ++position;
                }
            }
            // Dividing first drops an incomplete last block. With 36-byte blocks of 64 frames,
            // 1000 data bytes give 27 blocks and 1728 frames.
            wav->lengthPCM = wav->dataBytes / wav->blockAlign * wav->framesPerBlock;
            // Blocks stay compressed only for a sample, not a stream, and only if they match the
            // kit's own layout in every respect; other ADPCM is decoded by ReadAdpcm.
            wav->keepCompressed = (mode & MODE_CREATECOMPRESSEDSAMPLE) != 0 && (mode & MODE_CREATESTREAM) == 0 && wav->adpcm && !wav->headerSample
                && wav->framesPerBlock == kImaAdpcmBlockSamples && wav->channels <= 2 && !bigEndian;
            if (wav->adpcm)
            {
                wav->block = static_cast<uint8_t*>(KitAllocate(wav->blockAlign, MEMORY_STREAM_DECODE, kWavSource));
                wav->pcm = static_cast<int16_t*>(KitAllocate(size_t(wav->framesPerBlock) * wav->channels * 2, MEMORY_STREAM_DECODE, kWavSource));
                if (wav->block == nullptr || wav->pcm == nullptr)
                    return ERR_MEMORY;
            }
            state->numSubSounds = 0;
            return OK;
        }

        Result WavClose(CodecState* state)
        {
            WavState* wav = static_cast<WavState*>(state->pluginData);
            if (wav == nullptr)
                return OK;
            KitFree(wav->block, MEMORY_STREAM_DECODE, kWavSource);
            KitFree(wav->pcm, MEMORY_STREAM_DECODE, kWavSource);
            KitDelete(wav, MEMORY_NORMAL, kWavSource);
            state->pluginData = nullptr;
            return OK;
        }

        Result WavGetWaveFormat(CodecState* state, int index, CodecWaveFormat* format)
        {
            const WavState& wav = *static_cast<WavState*>(state->pluginData);
            if (index != 0 || format == nullptr)
                return ERR_INVALID_PARAM;
            *format = CodecWaveFormat{};
            // Describes what WavRead delivers rather than what the file holds: decoded ADPCM is
            // reported as 16-bit PCM, with a blockAlign to match. lengthBytes still counts the
            // stored bytes.
            format->format = wav.keepCompressed ? SOUND_FORMAT_IMAADPCM : wav.adpcm ? SOUND_FORMAT_PCM16 : wav.storedFormat;
            format->channels = wav.channels;
            format->frequency = wav.rate;
            format->lengthBytes = wav.dataBytes;
            format->lengthPCM = wav.lengthPCM;
            format->blockAlign = wav.keepCompressed ? wav.blockAlign : unsigned(wav.channels) * PCMBytesPerSample(format->format);
            format->loopStart = 0;
            // The loop end is the last frame itself, not one past it. An empty file gets 0, as the
            // subtraction would wrap.
            format->loopEnd = wav.lengthPCM == 0 ? 0 : wav.lengthPCM - 1;
            format->mode = MODE_SOFTWARE;
            return OK;
        }

        // Also serves compressed blocks that are kept: blockAlign is then a whole block, and
        // neither conversion applies because the format is not PCM8 and the file not big-endian.
        Result ReadPCM(CodecState* state, WavState& wav, uint8_t* out, unsigned int size, unsigned int* bytesRead)
        {
            unsigned int position = 0;
            state->fileTell(state, &position);
            const unsigned int end = wav.dataStart + wav.dataBytes;
            const unsigned int left = position < end ? end - position : 0;
            // Stops at the end of the data chunk, so that chunks behind it are not played, and
            // asks for whole frames only. With 4-byte frames, a size of 1023 reads 1020 bytes.
            const unsigned int wanted = std::min(size, left) / wav.blockAlign * wav.blockAlign;
            unsigned int got = 0;
            state->fileRead(state, out, wanted, &got);
            // A short read may end inside a frame; the part frame is dropped before the samples
            // are converted.
            got = got / wav.blockAlign * wav.blockAlign;
            if (wav.storedFormat == SOUND_FORMAT_PCM8)
                UnsignedToSigned8(out, got);
            else if (wav.bigEndian)
                SwapBytes(out, got, PCMBytesPerSample(wav.storedFormat));
            *bytesRead = got;
            return OK;
        }

        // Fills the output from the decoded block and fetches further blocks as it runs out.
        // Frames left over stay buffered for the next call, and at the end of the data the result
        // is OK with fewer bytes, or none.
        Result ReadAdpcm(CodecState* state, WavState& wav, uint8_t* out, unsigned int size, unsigned int* bytesRead)
        {
            const unsigned int frameBytes = 2 * unsigned(wav.channels);
            const unsigned int blocks = wav.dataBytes / wav.blockAlign;
            unsigned int produced = 0;
            while (size - produced >= frameBytes)
            {
                if (wav.bufferedFrame == wav.bufferedFrames)
                {
                    if (wav.nextBlock >= blocks || ReadExact(state, wav.block, wav.blockAlign) != OK)
                        break;
                    ++wav.nextBlock;
                    wav.bufferedFrames = DecodeImaAdpcmBlock(wav.block, wav.channels, wav.blockAlign / unsigned(wav.channels), wav.headerSample, wav.pcm);
                    wav.bufferedFrame = 0;
                }
                // Limited by the room left and by the frames left. For mono blocks of 64 frames, a
                // 200-byte request takes 64 frames from one block and 36 from the next, leaving 28
                // buffered.
                const unsigned int frames = std::min((size - produced) / frameBytes, wav.bufferedFrames - wav.bufferedFrame);
                std::memcpy(out + produced, wav.pcm + size_t(wav.bufferedFrame) * wav.channels, size_t(frames) * frameBytes);
                wav.bufferedFrame += frames;
                produced += frames * frameBytes;
            }
            *bytesRead = produced;
            return OK;
        }

        Result WavRead(CodecState* state, void* buffer, unsigned int size, unsigned int* bytesRead)
        {
            WavState& wav = *static_cast<WavState*>(state->pluginData);
            uint8_t* out = static_cast<uint8_t*>(buffer);
            return wav.adpcm && !wav.keepCompressed ? ReadAdpcm(state, wav, out, size, bytesRead) : ReadPCM(state, wav, out, size, bytesRead);
        }

        Result WavSetPosition(CodecState* state, int subsound, unsigned int position, TimeUnit unit)
        {
            WavState& wav = *static_cast<WavState*>(state->pluginData);
            if (subsound != 0 && subsound != -1)
                return ERR_INVALID_POSITION;
            // Byte positions are rounded down to a frame: 4098 in 16-bit stereo becomes frame
            // 1024. For ADPCM they are refused, as is any unit but PCM frames.
            if (unit == TIMEUNIT_PCMBYTES && !wav.adpcm)
                position /= wav.blockAlign;
            else if (unit != TIMEUNIT_PCM)
                return ERR_INVALID_PARAM;
            // The position just past the last frame is allowed; a read from there gives nothing.
            if (position > wav.lengthPCM)
                return ERR_INVALID_POSITION;
            if (!wav.adpcm)
                return state->fileSeek(state, wav.dataStart + position * wav.blockAlign, CODEC_SEEK_SET);
            // A compressed block can only be entered at its start, so the position is rounded down
            // to one: with 64 frames a block, frame 100 lands on frame 64.
            if (wav.keepCompressed)
                return state->fileSeek(state, wav.dataStart + position / wav.framesPerBlock * wav.blockAlign, CODEC_SEEK_SET);
            // The block holding the frame, decoded, with the frames before it
            // passed over.
            wav.nextBlock = position / wav.framesPerBlock;
            wav.bufferedFrame = wav.bufferedFrames = 0;
            const Result result = state->fileSeek(state, wav.dataStart + wav.nextBlock * wav.blockAlign, CODEC_SEEK_SET);
            // With 64 frames a block, frame 100 is frame 36 of block 1. At a skip of 0 the
            // decoding is left to the next read.
            const unsigned int skip = position % wav.framesPerBlock;
            if (result != OK || skip == 0)
                return result;
            if (ReadExact(state, wav.block, wav.blockAlign) != OK)
                return ERR_FILE_BAD;
            // Counted as in ReadAdpcm, because the file now stands behind this block.
            ++wav.nextBlock;
            wav.bufferedFrames = DecodeImaAdpcmBlock(wav.block, wav.channels, wav.blockAlign / unsigned(wav.channels), wav.headerSample, wav.pcm);
            wav.bufferedFrame = skip;
            return OK;
        }

        // Drops the decoded frames only; nextBlock and the file position stay as they are.
        Result WavReset(CodecState* state)
        {
            WavState& wav = *static_cast<WavState*>(state->pluginData);
            wav.bufferedFrame = wav.bufferedFrames = 0;
            return OK;
        }

        // Memory can be played in place only if its bytes are already what a read would give.
        // ADPCM, big-endian samples and unsigned 8-bit samples all need conversion first.
        Result WavCanPoint(CodecState* state)
        {
            const WavState& wav = *static_cast<WavState*>(state->pluginData);
            const bool asStored = !wav.adpcm && !wav.bigEndian && wav.storedFormat != SOUND_FORMAT_PCM8;
            return asStored ? OK : ERR_MEMORY_CANTPOINT;
        }
    }

    const CodecDescription& WavCodecDescription()
    {
        // Static, so the reference returned stays valid after the call.
        static const CodecDescription description = {
            "WAV",
            0x10000,
            0,
            TimeUnit(TIMEUNIT_PCM | TIMEUNIT_PCMBYTES),
            SOUND_TYPE_WAV,
            WavOpen,
            WavClose,
            WavRead,
            WavSetPosition,
            nullptr,
            nullptr,
            WavGetWaveFormat,
            WavReset,
            WavCanPoint,
            nullptr,
            nullptr,
            nullptr,
        };
        return description;
    }
}

/*
 * Plays headerless PCM whose layout comes from the caller's CreateSoundExInfo. Opening turns that
 * description and the data size into a wave format stored behind pluginData; reading and seeking
 * take the frame size from it, so they need a successful open. The functions that make, report and
 * free this layout stand outside the unnamed namespace and do not depend on raw mode themselves.
 */
#include "Platform/AudioKit/Codec/RawCodec.h"
#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/Codec/PCMConvert.h"

namespace AudioKit
{
    namespace
    {
        const char* const kLayoutSource = "PCMLayout";

        const CodecWaveFormat& RawFormat(CodecState* state)
        {
            // Valid only between OpenPCMLayout and ClosePCMLayout, since pluginData is followed
            // without a test.
            return static_cast<PCMLayoutState*>(state->pluginData)->format;
        }

        Result RawOpen(CodecState* state, Mode mode, CreateSoundExInfo* info)
        {
            // Raw data has no signature to recognise, so the codec takes a sound only when the
            // mode asks for it.
            if ((mode & MODE_OPENRAW) == 0)
                return ERR_FORMAT;
            PCMLayoutState* layout = nullptr;
            return OpenPCMLayout(state, info, state->fileSize, &layout);
        }

        Result RawRead(CodecState* state, void* buffer, unsigned int size, unsigned int* bytesRead)
        {
            const unsigned int frameBytes = RawFormat(state).blockAlign;
            unsigned int got = 0;
            // Asks for whole frames and reports whole frames: with 4-byte frames a 1023-byte
            // buffer requests 1020, and if 1018 arrive, 1016 are reported. At the end of the data
            // the count is 0 with an OK result.
            state->fileRead(state, buffer, size / frameBytes * frameBytes, &got);
            *bytesRead = got / frameBytes * frameBytes;
            return OK;
        }

        Result RawSetPosition(CodecState* state, int, unsigned int position, TimeUnit unit)
        {
            const CodecWaveFormat& format = RawFormat(state);
            if (unit == TIMEUNIT_PCM)
            {
                if (position > format.lengthPCM)
                    return ERR_INVALID_POSITION;
                // Cannot overflow: position is at most lengthPCM, and lengthPCM * blockAlign is at
                // most the data size. Without a header, the product is also the offset in the
                // file.
                position *= format.blockAlign;
            }
            else if (unit != TIMEUNIT_PCMBYTES)
                return ERR_INVALID_PARAM;
            return state->fileSeek(state, position, CODEC_SEEK_SET);
        }
    }

    Result OpenPCMLayout(CodecState* state, const CreateSoundExInfo* info, unsigned int bytes, PCMLayoutState** layout)
    {
        // These checks come before the allocation, so a refusal leaves pluginData as it was and
        // nothing to free. A channel count of at least 1 also keeps blockAlign from being 0 in the
        // division below.
        if (info == nullptr || info->numchannels < 1 || info->numchannels > kMaxChannels || info->defaultfrequency < 1 || info->defaultfrequency > kMaxSampleRate)
            return ERR_INVALID_PARAM;
        const unsigned int sampleBytes = PCMBytesPerSample(info->format);
        if (sampleBytes == 0)
            return ERR_FORMAT;
        PCMLayoutState* made = KitNew<PCMLayoutState>(MEMORY_NORMAL, kLayoutSource);
        if (made == nullptr)
            return ERR_MEMORY;
        *made = PCMLayoutState{};
        CodecWaveFormat& format = made->format;
        format.format = info->format;
        format.channels = info->numchannels;
        format.frequency = info->defaultfrequency;
        format.blockAlign = unsigned(info->numchannels) * sampleBytes;
        // A trailing partial frame is dropped: 1001 bytes of 16-bit stereo have a blockAlign of 4,
        // giving 250 frames, 1000 bytes and a loopEnd of 249.
        format.lengthPCM = bytes / format.blockAlign;
        format.lengthBytes = format.lengthPCM * format.blockAlign;
        format.loopEnd = format.lengthPCM == 0 ? 0 : format.lengthPCM - 1;
        format.mode = MODE_SOFTWARE;
        // The state owns the object until ClosePCMLayout; the pointer handed back through layout
        // refers to the same object and must not be freed by the caller.
        state->pluginData = made;
        *layout = made;
        return OK;
    }

    Result ClosePCMLayout(CodecState* state)
    {
        KitDelete(static_cast<PCMLayoutState*>(state->pluginData), MEMORY_NORMAL, kLayoutSource);
        state->pluginData = nullptr;
        return OK;
    }

    Result GetPCMLayoutWaveFormat(CodecState* state, int index, CodecWaveFormat* format)
    {
        if (index != 0 || format == nullptr)
            return ERR_INVALID_PARAM;
        *format = RawFormat(state);
        return OK;
    }

    const CodecDescription& RawCodecDescription()
    {
        // Close and wave format go straight to the shared layout functions; only open, read and
        // seek are specific to raw data.
        static const CodecDescription description = {
            "Raw", 0x10000, 0, TimeUnit(TIMEUNIT_PCM | TIMEUNIT_PCMBYTES), SOUND_TYPE_RAW, RawOpen, ClosePCMLayout, RawRead, RawSetPosition, nullptr, nullptr, GetPCMLayoutWaveFormat, nullptr, nullptr, nullptr, nullptr, nullptr,
        };
        return description;
    }
}

/*
 * Turns a decoding library's stdio-style seek into an absolute seek on the codec's data source,
 * and gives the library's 16-bit PCM a wave format and frame positions.
 */
#include "Platform/AudioKit/Codec/LibraryCodecSupport.h"
#include <cstdio>

namespace AudioKit
{
    int64_t SeekCodecSource(CodecState* state, int64_t offset, int whence)
    {
        int64_t base = 0;
        if (whence == SEEK_CUR)
        {
            unsigned int position = 0;
            if (state->fileTell(state, &position) != OK)
                return -1;
            base = position;
        }
        else if (whence == SEEK_END)
            base = state->fileSize;
        else if (whence != SEEK_SET)
            return -1;
        const int64_t target = base + offset;
        // A target equal to fileSize is let through, so a library can seek to the end to learn the
        // size. The range test comes before the cast to unsigned, which would wrap a negative
        // target.
        if (target < 0 || target > int64_t(state->fileSize) || state->fileSeek(state, unsigned(target), CODEC_SEEK_SET) != OK)
            return -1;
        return target;
    }

    void FillPCM16WaveFormat(CodecWaveFormat* format, int channels, int rate, unsigned int lengthPCM)
    {
        *format = CodecWaveFormat{};
        format->format = SOUND_FORMAT_PCM16;
        format->channels = channels;
        format->frequency = rate;
        format->blockAlign = 2u * unsigned(channels);
        format->lengthPCM = lengthPCM;
        format->lengthBytes = lengthPCM * format->blockAlign;
        // An index, not a count: 1000 frames give 999, and an empty sound gives 0 instead of
        // wrapping.
        format->loopEnd = lengthPCM == 0 ? 0 : lengthPCM - 1;
        format->mode = MODE_SOFTWARE;
    }

    Result PCM16FrameOf(int subsound, unsigned int position, TimeUnit unit, int channels, unsigned int lengthPCM, unsigned int* frame)
    {
        if (subsound != 0 && subsound != -1)
            return ERR_INVALID_POSITION;
        // Bytes round down to a whole frame: byte 10 of a stereo sound is in frame 2.
        if (unit == TIMEUNIT_PCMBYTES)
            position /= 2u * unsigned(channels);
        else if (unit != TIMEUNIT_PCM)
            return ERR_INVALID_PARAM;
        // The length itself is accepted and means the end of the sound.
        if (position > lengthPCM)
            return ERR_INVALID_POSITION;
        *frame = position;
        return OK;
    }
}

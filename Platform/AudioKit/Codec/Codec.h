#pragma once
// The codec interface: what a codec describes (its name, sound type and
// callbacks) and what the kit hands it (a data source to read, the records
// it fills in, the memory tracker and the system's limits). The kit tries
// its codecs in turn when a sound is opened; a codec that does not know the
// data answers ERR_FORMAT and the kit moves to the next.
#include <cstdint>
#include "Platform/AudioKit/CreateSoundExInfo.h"

namespace AudioKit
{
    class Sound;
    struct CodecState;

    constexpr int kWaveFormatNameLength = 256;

    // What a codec reports of one sound or sub-sound. lengthPCM and the loop
    // points are frames; loopEnd is inclusive.
    struct CodecWaveFormat
    {
        char name[kWaveFormatNameLength];
        SoundFormat format;
        int channels;
        int frequency;
        unsigned int lengthBytes;
        unsigned int lengthPCM;
        unsigned int blockAlign;
        unsigned int loopStart;
        unsigned int loopEnd;
        Mode mode;
        unsigned int channelMask;
    };

    // Bit 0 of CodecState::fileFlags: the data source can seek.
    constexpr unsigned int kCodecFileSeekable = 0x1;
    // Memory type codecs report what they hold under.
    constexpr unsigned int kCodecMemoryType = 128;

    enum CodecSeekOrigin : int
    {
        CODEC_SEEK_SET = 0,
        CODEC_SEEK_CURRENT = 1,
    };

    typedef Result (*CodecOpenCallback)(CodecState* state, Mode mode, CreateSoundExInfo* info);
    typedef Result (*CodecCloseCallback)(CodecState* state);
    // Produces at most sizeBytes bytes of the current sub-sound in its wave
    // format's format (PCM8 signed, everything in the machine's byte order).
    typedef Result (*CodecReadCallback)(CodecState* state, void* buffer, unsigned int sizeBytes, unsigned int* bytesRead);
    typedef Result (*CodecSetPositionCallback)(CodecState* state, int subsound, unsigned int position, TimeUnit unit);
    typedef Result (*CodecGetPositionCallback)(CodecState* state, unsigned int* position, TimeUnit unit);
    typedef Result (*CodecSoundCreateCallback)(CodecState* state, int subsound, Sound* sound);
    typedef Result (*CodecGetWaveFormatCallback)(CodecState* state, int index, CodecWaveFormat* format);
    typedef Result (*CodecResetCallback)(CodecState* state);
    typedef Result (*CodecCanPointCallback)(CodecState* state);
    typedef Result (*CodecGetMemoryUsedCallback)(CodecState* state);
    typedef Result (*CodecGetHashCallback)(CodecState* state, uint64_t* hash);
    typedef Result (*CodecGetCodecDataCallback)(CodecState* state, int subsound, const void** data, unsigned int* size);

    struct CodecDescription
    {
        const char* name;
        unsigned int version;
        // Opened as a stream unless the mode asks for a sample.
        int defaultAsStream;
        TimeUnit timeUnits;
        SoundType soundType;
        CodecOpenCallback open;
        CodecCloseCallback close;
        CodecReadCallback read;
        CodecSetPositionCallback setPosition;
        CodecGetPositionCallback getPosition;
        CodecSoundCreateCallback soundCreate;
        CodecGetWaveFormatCallback getWaveFormat;
        CodecResetCallback reset;
        CodecCanPointCallback canPoint;
        CodecGetMemoryUsedCallback getMemoryUsed;
        CodecGetHashCallback getHash;
        CodecGetCodecDataCallback getCodecData;
    };

    struct CodecState
    {
        // Set by open: 0 for a plain sound, else the container's sub-sounds.
        int numSubSounds;
        // The codec's own record.
        void* pluginData;
        // The data source. read answers ERR_FILE_EOF with a short count at
        // the end; seek outside the data answers ERR_FILE_COULDNOTSEEK.
        Result (*fileRead)(CodecState* state, void* buffer, unsigned int sizeBytes, unsigned int* bytesRead);
        Result (*fileSeek)(CodecState* state, unsigned int position, CodecSeekOrigin origin);
        Result (*fileTell)(CodecState* state, unsigned int* position);
        unsigned int fileSize;
        unsigned int fileFlags;
        // The data in place, when the sound was opened from memory (else
        // null): what codecs that can point read without copying.
        const unsigned char* memory;
        // Adds bytes to what the sound holds under a memory type.
        void (*trackMemory)(CodecState* state, unsigned int type, unsigned int bytes);
        int maxInputChannels;
        const AdvancedSettings* advancedSettings;
        // The kit's own: the sound being opened and the source behind the
        // file callbacks.
        Sound* sound;
        void* source;
        unsigned int memoryUsed;
    };

    // Every seek the kit makes: the codec first drops what it decoded ahead
    // for the old position, then moves. Codecs without a set-position
    // callback do not seek.
    inline Result SeekCodec(CodecState& state, const CodecDescription& codec, int subsound, unsigned int frame)
    {
        if (codec.setPosition == nullptr)
            return OK;
        if (codec.reset != nullptr)
        {
            const Result reset = codec.reset(&state);
            if (reset != OK)
                return reset;
        }
        return codec.setPosition(&state, subsound, frame, TIMEUNIT_PCM);
    }
}

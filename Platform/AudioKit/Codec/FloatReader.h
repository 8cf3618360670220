#pragma once
// Reads a codec's output as the mixer's floats, a chunk at a time: whole
// frames of PCM, or whole 36-byte-a-channel IMA ADPCM blocks of 64 frames,
// which it decodes. Samples read every frame at open, streams a chunk at a
// time on the stream thread.
#include "Platform/AudioKit/Codec/Codec.h"

namespace AudioKit
{
    class FloatReader
    {
    public:
        FloatReader() = default;
        ~FloatReader();
        FloatReader(const FloatReader&) = delete;
        FloatReader& operator=(const FloatReader&) = delete;

        // Room for chunks of about `chunkFrames` frames of the format;
        // ERR_FORMAT, ERR_TOOMANYCHANNELS or ERR_MEMORY when it cannot read it.
        Result Init(const CodecWaveFormat& format, unsigned int chunkFrames);
        // At most maxFrames frames (fewer when the codec gives fewer) into
        // out; 0 at the end of the data. The codec's failure other than
        // ERR_FILE_EOF comes back in `error`.
        unsigned int Read(CodecState& state, const CodecDescription& codec, unsigned int maxFrames, float* out, Result& error);
        unsigned int ChunkFrames() const { return m_Units * m_UnitFrames; }

    private:
        int m_Channels = 0;
        SoundFormat m_Format = SOUND_FORMAT_NONE;
        unsigned int m_UnitBytes = 0;
        unsigned int m_UnitFrames = 0;
        unsigned int m_Units = 0;
        bool m_Adpcm = false;
        unsigned char* m_Scratch = nullptr;
        int16_t* m_PCM = nullptr;
    };
}

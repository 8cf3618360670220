/*
 * Turns a codec's raw output into floats by way of one scratch buffer. Data moves in units: a
 * single frame for PCM, a block across the channels for IMA ADPCM. Init must succeed before Read,
 * because it sets the unit sizes Read divides by and allocates the buffer Read fills.
 */
#include "Platform/AudioKit/Codec/FloatReader.h"
#include <algorithm>
#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/Codec/ImaAdpcm.h"
#include "Platform/AudioKit/Codec/PCMConvert.h"

namespace AudioKit
{
    namespace
    {
        const char* const kReaderSource = "FloatReader";
    }

    FloatReader::~FloatReader()
    {
        KitFree(m_Scratch, MEMORY_STREAM_DECODE, kReaderSource);
    }

    Result FloatReader::Init(const CodecWaveFormat& format, unsigned int chunkFrames)
    {
        if (format.channels < 1 || format.channels > kMaxChannels || format.frequency <= 0)
            return ERR_FORMAT;
        m_Channels = format.channels;
        m_Format = format.format;
        if (format.format == SOUND_FORMAT_IMAADPCM)
        {
            if (format.channels > 2)
                return ERR_TOOMANYCHANNELS;
            m_Adpcm = true;
            m_UnitBytes = kImaAdpcmBlockBytes * unsigned(format.channels);
            m_UnitFrames = kImaAdpcmBlockSamples;
        }
        else
        {
            const unsigned int bytes = PCMBytesPerSample(format.format);
            if (bytes == 0)
                return ERR_FORMAT;
            m_UnitBytes = bytes * unsigned(format.channels);
            m_UnitFrames = 1;
        }
        // Rounds down to whole units but keeps at least one. For ADPCM, 1000 frames become 15
        // blocks, or 960 frames, and 10 frames still get a block of 64.
        m_Units = std::max(1u, chunkFrames / m_UnitFrames);
        const size_t scratchBytes = size_t(m_Units) * m_UnitBytes;
        const size_t pcmBytes = m_Adpcm ? size_t(m_Units) * m_UnitFrames * unsigned(m_Channels) * sizeof(int16_t) : 0;
        m_Scratch = static_cast<unsigned char*>(KitAllocate(scratchBytes + pcmBytes, MEMORY_STREAM_DECODE, kReaderSource));
        if (m_Scratch == nullptr)
            return ERR_MEMORY;
        // The decoded ADPCM samples lie behind the raw bytes in the same allocation, so one free
        // releases both. The raw part is then a multiple of 36 bytes, which keeps this area
        // aligned for int16_t.
        m_PCM = reinterpret_cast<int16_t*>(m_Scratch + scratchBytes);
        return OK;
    }

    unsigned int FloatReader::Read(CodecState& state, const CodecDescription& codec, unsigned int maxFrames, float* out, Result& error)
    {
        const size_t channels = size_t(m_Channels);
        // Rounds up to whole units: 100 ADPCM frames ask for 2 blocks, of whose 128 frames 100 are
        // kept. The codec is then past the other 28, so reading without gaps needs maxFrames in
        // multiples of 64.
        const size_t wantUnits = std::min<size_t>(m_Units, (size_t(maxFrames) + m_UnitFrames - 1) / m_UnitFrames);
        unsigned int got = 0;
        const Result read = codec.read(&state, m_Scratch, unsigned(wantUnits * m_UnitBytes), &got);
        // Written only on failure, so the caller must initialise it. Units delivered along with a
        // failure are still converted.
        if (read != OK && read != ERR_FILE_EOF)
            error = read;
        // A trailing partial unit is dropped.
        const size_t gotUnits = std::min<size_t>(got, wantUnits * m_UnitBytes) / m_UnitBytes;
        const size_t keep = std::min<size_t>(gotUnits * m_UnitFrames, maxFrames);
        if (m_Adpcm)
        {
            for (size_t u = 0; u < gotUnits; ++u)
                DecodeImaAdpcmBlock(m_Scratch + u * m_UnitBytes, m_Channels, kImaAdpcmBlockBytes, false, m_PCM + u * m_UnitFrames * channels);
            PCMToFloat(SOUND_FORMAT_PCM16, m_PCM, keep * channels, out);
        }
        else
            PCMToFloat(m_Format, m_Scratch, keep * channels, out);
        return unsigned(keep);
    }
}

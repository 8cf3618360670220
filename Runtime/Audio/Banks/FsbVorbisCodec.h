#pragma once
// FsbVorbisCodec: the decoder of a bank's Vorbis samples, which hold bare
// audio packets, each behind a little-endian length prefix (2 bytes, or 4
// and 16 skipped bytes in the extended layout), and name their setup by id
// (FsbVorbisSetupCache.h). The bank reader selects a sample (its setup, seek
// table and bytes) before reading or seeking it; reads stop at the end of
// the sample's bytes whatever its header claims. A seek starts from the
// seek table's entry for the second below the target (each entry: the PCM
// position and the byte offset of a packet), scans packets without
// decoding them to just before the target and decodes from there.
#include <cstdint>
#include <vorbis/codec.h>
#include "Platform/AudioKit/Codec/Codec.h"

class FsbVorbisDecoder
{
public:
    static constexpr unsigned int kMaxPacketBytes = 6144;

    FsbVorbisDecoder();
    ~FsbVorbisDecoder();
    FsbVorbisDecoder(const FsbVorbisDecoder&) = delete;
    FsbVorbisDecoder& operator=(const FsbVorbisDecoder&) = delete;

    // Width of the length and whole prefix: 2 and 2, or 4 and 20.
    AudioKit::Result SetPacketPrefix(unsigned int width, unsigned int size);
    // The sample to decode: its setup (ERR_INTERNAL when not registered,
    // ERR_FORMAT for another channel count), its seek table of `seekEntries`
    // pairs of little-endian 32-bit values, and its bytes in the source.
    AudioKit::Result Select(AudioKit::CodecState* source, int channels, int rate, uint32_t id, const uint8_t* seekTable, uint32_t seekEntries, unsigned int dataStart,
        unsigned int dataLength);
    // The data source reads go to from now on: a stream reads through its
    // own copy of the state the sample was selected with.
    void SetSource(AudioKit::CodecState* source) { m_Source = source; }
    // Interleaved 16-bit PCM; fewer bytes at the end of the sample.
    AudioKit::Result Read(void* buffer, unsigned int size, unsigned int* bytesRead);
    AudioKit::Result SetPosition(unsigned int position);

private:
    // The next packet; `ended` at the end of the sample's bytes,
    // ERR_INTERNAL for a packet longer than any a bank may hold.
    AudioKit::Result ReadPacket(ogg_packet& packet, bool& ended);
    AudioKit::Result SeekData(unsigned int offset);
    AudioKit::Result Decode(ogg_packet& packet);
    // Drops up to `frames` waiting frames; how many it dropped.
    unsigned int DropFrames(unsigned int frames);
    void ClearDecoder();

    AudioKit::CodecState* m_Source;
    const vorbis_info* m_Info;
    vorbis_dsp_state m_Dsp;
    vorbis_block m_Block;
    bool m_DecoderReady;
    int m_Channels;
    int m_Rate;
    uint32_t m_SetupId;
    const uint8_t* m_SeekTable;
    uint32_t m_SeekEntries;
    unsigned int m_DataStart;
    unsigned int m_DataLength;
    // Where the next prefix starts, from the data start.
    unsigned int m_Offset;
    unsigned int m_PrefixWidth;
    unsigned int m_PrefixSize;
    int64_t m_PacketNumber;
    uint8_t m_Packet[kMaxPacketBytes];
};

// The kit codec over a decoder in its plugin data (sound type 28): it opens
// no file of its own (open answers ERR_FORMAT); bank readers drive it.
const AudioKit::CodecDescription& FsbVorbisCodecDescription();

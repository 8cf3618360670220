/*
 * Decodes length-prefixed Vorbis packets to interleaved 16-bit PCM and wraps the decoder in the
 * audio kit's codec callbacks. Select must succeed first: it binds a shared setup, a seek table
 * and a byte range of the source, and starts at the first packet. Read then hands out what
 * libvorbis has waiting and feeds it packet by packet through ReadPacket and Decode. SetPosition
 * uses the same two steps after a scan that measures packets by block size only. m_Offset and the
 * source's file position have to move together, because packets are read in sequence.
 */
#include "Runtime/Audio/Banks/FsbVorbisCodec.h"

#include <algorithm>
#include <cstring>
#include "Runtime/Audio/Banks/FsbVorbisSetupCache.h"

namespace
{
    // libvorbis's largest block: no packet gives more frames.
    constexpr unsigned int kLongBlock = 2048;

    // The width may be at most 4, or the shift would pass the 32 bits of the value.
    uint32_t ReadLittleEndian(const uint8_t* bytes, unsigned int width)
    {
        uint32_t value = 0;
        for (unsigned int i = 0; i < width; ++i)
            value |= uint32_t(bytes[i]) << (8 * i);
        return value;
    }

    // Round to nearest, ties to even, as libvorbisfile does: adding 1.5 x 2^23
    // leaves the rounded integer in the low mantissa bits. Clamped first, so
    // the value stays far inside the trick's range.
    int16_t ToPCM16(float sample)
    {
        const float clamped = std::clamp(sample * 32768.0f, -32768.0f, 32767.0f);
        // Between 2^23 and 2^24 floats are one apart, so the addition itself rounds. For 0.5 the
        // sum is 12582912 + 16384; its mantissa bits are 0x400000 + 16384, and taking 0x400000 off
        // leaves 16384. Negative values work alike, as the 0x400000 keeps the mantissa from
        // borrowing.
        const float shifted = clamped + 12582912.0f;
        int32_t bits = 0;
        std::memcpy(&bits, &shifted, sizeof(bits));
        return int16_t((bits & 0x7FFFFF) - 0x400000);
    }
}

FsbVorbisDecoder::FsbVorbisDecoder()
    : m_Source(nullptr), m_Info(nullptr), m_Dsp{}, m_Block{}, m_DecoderReady(false), m_Channels(0), m_Rate(0), m_SetupId(0), m_SeekTable(nullptr), m_SeekEntries(0),
      m_DataStart(0), m_DataLength(0), m_Offset(0), m_PrefixWidth(2), m_PrefixSize(2), m_PacketNumber(0), m_Packet{}
{
}

FsbVorbisDecoder::~FsbVorbisDecoder() { ClearDecoder(); }

void FsbVorbisDecoder::ClearDecoder()
{
    // The libvorbis structs are set up only while this flag is true, so the call is harmless
    // before the first Select and when repeated.
    if (!m_DecoderReady)
        return;
    // The block refers to the dsp state, so it is cleared first.
    vorbis_block_clear(&m_Block);
    vorbis_dsp_clear(&m_Dsp);
    m_DecoderReady = false;
}

AudioKit::Result FsbVorbisDecoder::SetPacketPrefix(unsigned int width, unsigned int size)
{
    // The length has to fit the 32-bit value that ReadLittleEndian builds and to lie inside the
    // prefix. Refused values leave the former prefix in place.
    if (width == 0 || width > 4 || size < width)
        return AudioKit::ERR_INTERNAL;
    m_PrefixWidth = width;
    m_PrefixSize = size;
    return AudioKit::OK;
}

// The old sample is dropped before anything is checked, so after a refused one Read and
// SetPosition answer ERR_INVALID_PARAM instead of going on with the old. Find adds no reference:
// the setup must stay registered until this decoder is cleared, as the dsp state keeps pointing to
// it. The seek table isn't copied either.
AudioKit::Result FsbVorbisDecoder::Select(AudioKit::CodecState* source, int channels, int rate, uint32_t id, const uint8_t* seekTable, uint32_t seekEntries,
    unsigned int dataStart, unsigned int dataLength)
{
    ClearDecoder();
    m_Info = nullptr;
    AudioKit::Result result = AudioKit::OK;
    const vorbis_info* info = FsbVorbisSetupCache::Find(id, channels, &result);
    if (info == nullptr)
        return result;
    if (source == nullptr || (seekTable == nullptr && seekEntries > 0))
        return AudioKit::ERR_INVALID_PARAM;
    // The decode tables were filled at register time: initialising only
    // reads the shared setup.
    if (vorbis_synthesis_init(&m_Dsp, const_cast<vorbis_info*>(info)) != 0)
        return AudioKit::ERR_FILE_BAD;
    vorbis_block_init(&m_Dsp, &m_Block);
    // Set only once both structs are initialised, since ClearDecoder clears both when it is true.
    m_DecoderReady = true;
    m_Info = info;
    m_Source = source;
    m_Channels = channels;
    m_Rate = rate;
    m_SetupId = id;
    m_SeekTable = seekTable;
    m_SeekEntries = seekEntries;
    m_DataStart = dataStart;
    m_DataLength = dataLength;
    m_Offset = 0;
    m_PacketNumber = 0;
    return SeekData(0);
}

AudioKit::Result FsbVorbisDecoder::SeekData(unsigned int offset)
{
    // An offset equal to the length is allowed and makes the next ReadPacket report the end.
    // Keeping m_Offset within m_DataLength is what makes the subtractions there free of wrapping.
    if (offset > m_DataLength)
        return AudioKit::ERR_FILE_BAD;
    m_Offset = offset;
    return m_Source->fileSeek(m_Source, m_DataStart + offset, AudioKit::CODEC_SEEK_SET) == AudioKit::OK ? AudioKit::OK : AudioKit::ERR_FILE_COULDNOTSEEK;
}

AudioKit::Result FsbVorbisDecoder::ReadPacket(ogg_packet& packet, bool& ended)
{
    // Every early return counts as the end; only a whole packet sets this to false.
    ended = true;
    uint8_t prefix[20] = {};
    if (m_DataLength - m_Offset < m_PrefixSize)
        return AudioKit::OK;
    unsigned int got = 0;
    m_Source->fileRead(m_Source, prefix, m_PrefixSize, &got);
    if (got != m_PrefixSize)
        return AudioKit::OK;
    // Only the first m_PrefixWidth bytes carry the length; the rest of the prefix is read and
    // ignored.
    const uint32_t length = ReadLittleEndian(prefix, m_PrefixWidth);
    if (length > kMaxPacketBytes)
        return AudioKit::ERR_INTERNAL;
    // The sample's bytes end where they end, whatever its header claims.
    if (length > m_DataLength - m_Offset - m_PrefixSize)
        return AudioKit::OK;
    // With 100 bytes left and a 2-byte prefix, a length of 98 still gets here and 99 ended the
    // sample above. The limit of kMaxPacketBytes keeps the read inside m_Packet.
    m_Source->fileRead(m_Source, m_Packet, length, &got);
    if (got != length)
        return AudioKit::OK;
    m_Offset += m_PrefixSize + length;
    packet = ogg_packet{};
    // Points into the member buffer, so the packet is good only until the next ReadPacket.
    packet.packet = m_Packet;
    packet.bytes = long(length);
    packet.granulepos = -1;
    packet.packetno = m_PacketNumber++;
    ended = false;
    return AudioKit::OK;
}

AudioKit::Result FsbVorbisDecoder::Decode(ogg_packet& packet)
{
    // The first call decodes the packet into the block, the second overlaps it with the one
    // before. The first packet after a restart therefore yields no frames.
    if (vorbis_synthesis(&m_Block, &packet) != 0 || vorbis_synthesis_blockin(&m_Dsp, &m_Block) != 0)
        return AudioKit::ERR_FILE_BAD;
    return AudioKit::OK;
}

unsigned int FsbVorbisDecoder::DropFrames(unsigned int frames)
{
    float** pcm = nullptr;
    // Asking for the waiting frames doesn't consume them; vorbis_synthesis_read does, by the count
    // it is given.
    const int waiting = vorbis_synthesis_pcmout(&m_Dsp, &pcm);
    const unsigned int dropped = std::min(frames, unsigned(std::max(waiting, 0)));
    vorbis_synthesis_read(&m_Dsp, int(dropped));
    return dropped;
}

AudioKit::Result FsbVorbisDecoder::Read(void* buffer, unsigned int size, unsigned int* bytesRead)
{
    if (bytesRead != nullptr)
        *bytesRead = 0;
    if (!m_DecoderReady || buffer == nullptr)
        return AudioKit::ERR_INVALID_PARAM;
    const unsigned int frameBytes = 2u * unsigned(m_Channels);
    // Whole frames only: 1002 bytes of stereo give 250 frames, and the last 2 bytes stay
    // untouched. The divisor isn't zero, because Register accepts no setup with fewer than one
    // channel and Select demands the same count.
    const unsigned int wanted = size / frameBytes;
    int16_t* out = static_cast<int16_t*>(buffer);
    unsigned int produced = 0;
    while (produced < wanted)
    {
        float** pcm = nullptr;
        const int waiting = vorbis_synthesis_pcmout(&m_Dsp, &pcm);
        if (waiting > 0)
        {
            const unsigned int taken = std::min(wanted - produced, unsigned(waiting));
            for (unsigned int i = 0; i < taken; ++i)
                for (int c = 0; c < m_Channels; ++c)
                    out[size_t(produced + i) * size_t(m_Channels) + size_t(c)] = ToPCM16(pcm[c][i]);
            // Frames beyond the request stay in libvorbis and come first in the next Read.
            vorbis_synthesis_read(&m_Dsp, int(taken));
            produced += taken;
            continue;
        }
        ogg_packet packet;
        bool ended = false;
        AudioKit::Result result = ReadPacket(packet, ended);
        // The end of the data isn't an error: the loop stops and the bytes produced so far are
        // reported, possibly 0.
        if (result == AudioKit::OK && ended)
            break;
        if (result == AudioKit::OK)
            result = Decode(packet);
        if (result != AudioKit::OK)
            return result;
    }
    if (bytesRead != nullptr)
        *bytesRead = produced * frameBytes;
    return AudioKit::OK;
}

AudioKit::Result FsbVorbisDecoder::SetPosition(unsigned int position)
{
    if (!m_DecoderReady)
        return AudioKit::ERR_INVALID_PARAM;
    vorbis_synthesis_restart(&m_Dsp);
    m_PacketNumber = 0;
    unsigned int start = 0;
    uint64_t current = 0;
    // Targets within the first second, its end included, are reached from the first packet and
    // need no table.
    if (m_Rate > 0 && position > unsigned(m_Rate))
    {
        // Position 100000 at 44100 gives 100000 / 44100 - 1 = 1, the second entry. Its first value
        // is the PCM position, its second the packet's byte offset.
        const uint32_t entry = position / unsigned(m_Rate) - 1;
        if (entry >= m_SeekEntries)
            return AudioKit::ERR_FILE_BAD;
        current = ReadLittleEndian(m_SeekTable + 8 * size_t(entry), 4);
        start = ReadLittleEndian(m_SeekTable + 8 * size_t(entry) + 4, 4);
        // The decoder can only drop frames forward, so a start beyond the target is of no use.
        if (current > position)
            return AudioKit::ERR_FILE_BAD;
    }
    AudioKit::Result result = SeekData(start);
    // Restarting the decoder at a packet, its own output is lost and the
    // next packet's begins where the stream's output after it begins. Find
    // from the block sizes alone the last packet whose restart begins by
    // the target; decoding from there and dropping up to the target gives
    // what decoding from the start would.
    unsigned int restartAt = start;
    uint64_t restartPosition = current;
    long previous = -1;
    while (result == AudioKit::OK)
    {
        const unsigned int at = m_Offset;
        ogg_packet packet;
        bool ended = false;
        result = ReadPacket(packet, ended);
        if (ended)
            break;
        const long block = vorbis_packet_blocksize(const_cast<vorbis_info*>(m_Info), &packet);
        if (block < 0)
            continue;
        // Two neighbouring blocks yield a quarter of their summed sizes: 1024 frames for 2048 and
        // 2048, 576 for 256 and 2048. The first packet scanned has no neighbour and adds nothing.
        if (previous >= 0)
            current += uint64_t(previous + block) / 4;
        previous = block;
        if (current > position)
            break;
        // For target 1500 from frame 0 with long blocks, packet 0 stands for position 0, packet 1
        // for 1024, and packet 2 would be 2048. Packet 1 is kept, and 476 frames are dropped after
        // it.
        restartAt = at;
        restartPosition = current;
    }
    if (result != AudioKit::OK)
        return result;
    vorbis_synthesis_restart(&m_Dsp);
    m_PacketNumber = 0;
    current = restartPosition;
    // The scan moved the source and m_Offset past the chosen packet, so both go back.
    result = SeekData(restartAt);
    // Decode forward, dropping frames up to the target.
    while (result == AudioKit::OK && current < position)
    {
        // The cap keeps the count small enough for the narrower types that DropFrames uses.
        const unsigned int dropped = DropFrames(unsigned(std::min<uint64_t>(position - current, kLongBlock)));
        current += dropped;
        // Waiting frames are used up before another packet is fed; a drop of 0 means that
        // libvorbis needs more input.
        if (current >= position || dropped > 0)
            continue;
        ogg_packet packet;
        bool ended = false;
        result = ReadPacket(packet, ended);
        if (result == AudioKit::OK && ended)
            break;
        if (result == AudioKit::OK)
            result = Decode(packet);
    }
    return result;
}

namespace
{
    // The plugin data must be null or point to an FsbVorbisDecoder, as the cast can't check it.
    FsbVorbisDecoder* DecoderOf(AudioKit::CodecState* state) { return static_cast<FsbVorbisDecoder*>(state->pluginData); }

    AudioKit::Result FsbVorbisOpen(AudioKit::CodecState*, AudioKit::Mode, AudioKit::CreateSoundExInfo*) { return AudioKit::ERR_FORMAT; }

    AudioKit::Result FsbVorbisRead(AudioKit::CodecState* state, void* buffer, unsigned int size, unsigned int* bytesRead)
    {
        FsbVorbisDecoder* decoder = DecoderOf(state);
        return decoder != nullptr ? decoder->Read(buffer, size, bytesRead) : AudioKit::ERR_INVALID_PARAM;
    }

    AudioKit::Result FsbVorbisSetPosition(AudioKit::CodecState* state, int, unsigned int position, AudioKit::TimeUnit unit)
    {
        FsbVorbisDecoder* decoder = DecoderOf(state);
        // Positions are taken in PCM frames only, the unit that SetPosition and the seek table
        // count in.
        if (decoder == nullptr || unit != AudioKit::TIMEUNIT_PCM)
            return AudioKit::ERR_INVALID_PARAM;
        return decoder->SetPosition(position);
    }

    AudioKit::Result FsbVorbisReset(AudioKit::CodecState*) { return AudioKit::OK; }
}

const AudioKit::CodecDescription& FsbVorbisCodecDescription()
{
    static const AudioKit::CodecDescription description = {
        "Bank Vorbis",
        0x10100,
        0,
        AudioKit::TIMEUNIT_PCM,
        AudioKit::SOUND_TYPE_VORBIS,
        FsbVorbisOpen,
        nullptr,
        FsbVorbisRead,
        FsbVorbisSetPosition,
        nullptr,
        nullptr,
        nullptr,
        FsbVorbisReset,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    return description;
}

/*
 * Decodes Ogg Vorbis with libvorbisfile, which reaches the CodecState's data source through read,
 * seek and tell callbacks. Opening refuses data without the capture pattern, lets the library read
 * the headers, and keeps the first link's channels and rate and the total length in a state object
 * behind pluginData. Decoding, positioning and the wave format rely on those values, so they need
 * a successful open. Closing works after a failed open too.
 */
#include "Platform/AudioKit/Codec/OggVorbisCodec.h"
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vorbis/vorbisfile.h>
#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/Codec/LibraryCodecSupport.h"

namespace AudioKit
{
    namespace
    {
        const char* const kOggSource = "OggVorbisCodec";
        // The kit mixes at most this many input channels of one sound.
        constexpr int kMaxOggChannels = 8;

        // ov_read's byte order argument for the machine's own.
        int MachineIsBigEndian()
        {
            // The lowest byte of 1 comes first in memory on a little-endian machine, so first is 1
            // there and the answer is 0.
            const uint16_t probe = 1;
            uint8_t first = 0;
            std::memcpy(&first, &probe, 1);
            return first == 0 ? 1 : 0;
        }

        struct OggState
        {
            OggVorbis_File file;
            // Tells OggClose whether file holds a stream that ov_clear must release.
            bool opened;
            int channels;
            int rate;
            unsigned int lengthPCM;
        };

        size_t OggRead(void* buffer, size_t size, size_t count, void* source)
        {
            CodecState* state = static_cast<CodecState*>(source);
            // Guards the division and keeps size * count within 32 bits for the cast below.
            if (size == 0 || count > 0xFFFFFFFFu / size)
                return 0;
            unsigned int got = 0;
            state->fileRead(state, buffer, unsigned(size * count), &got);
            // As with fread, the answer is a number of items, not bytes; 0 tells the library that
            // the data has ended.
            return got / size;
        }

        int OggSeek(void* source, ogg_int64_t offset, int whence)
        {
            // The library wants 0 for success, not the new position. If seeking fails while it
            // opens the file, it treats the source as unseekable, and the total length asked for
            // in OggOpen then comes back negative.
            return SeekCodecSource(static_cast<CodecState*>(source), offset, whence) < 0 ? -1 : 0;
        }

        long OggTell(void* source)
        {
            CodecState* state = static_cast<CodecState*>(source);
            unsigned int position = 0;
            // The library seeks to the end and asks for the position to learn the file's size.
            return state->fileTell(state, &position) == OK ? long(position) : -1;
        }

        Result OggOpen(CodecState* state, Mode, CreateSoundExInfo*)
        {
            // The capture pattern first, so other data is refused without
            // the library's own search through it.
            char magic[4] = {};
            unsigned int got = 0;
            state->fileRead(state, magic, sizeof(magic), &got);
            // The seek back to the start belongs to the test: the library must see the four bytes
            // again.
            if (got != sizeof(magic) || std::memcmp(magic, "OggS", 4) != 0 || state->fileSeek(state, 0, CODEC_SEEK_SET) != OK)
                return ERR_FORMAT;
            OggState* ogg = KitNew<OggState>(MEMORY_NORMAL, kOggSource);
            if (ogg == nullptr)
                return ERR_MEMORY;
            std::memset(ogg, 0, sizeof(*ogg));
            // Set before the library opens the stream, so that OggClose can free the object
            // whatever happens below.
            state->pluginData = ogg;
            // The empty third entry is the close callback: ov_clear then leaves the data source
            // open, and it stays with whoever supplied it.
            const ov_callbacks callbacks = { &OggRead, &OggSeek, nullptr, &OggTell };
            const int opened = ov_open_callbacks(state, &ogg->file, nullptr, 0, callbacks);
            // On failure the library has already cleared file, so opened stays false and OggClose
            // skips ov_clear.
            if (opened != 0)
                return opened == OV_ENOTVORBIS ? ERR_FORMAT : ERR_FILE_BAD;
            ogg->opened = true;
            const vorbis_info* info = ov_info(&ogg->file, 0);
            // Link -1 asks for the frames of all links together, while the layout above comes from
            // link 0. A negative total is an error code and is refused below.
            const ogg_int64_t total = ov_pcm_total(&ogg->file, -1);
            if (info == nullptr || info->channels < 1 || info->channels > kMaxOggChannels || info->channels > state->maxInputChannels || info->rate < 1000
                || info->rate > 384000 || total < 0 || total > 0xFFFFFFFFll)
                return ERR_FILE_BAD;
            ogg->channels = info->channels;
            ogg->rate = int(info->rate);
            ogg->lengthPCM = unsigned(total);
            state->numSubSounds = 0;
            return OK;
        }

        Result OggClose(CodecState* state)
        {
            OggState* ogg = static_cast<OggState*>(state->pluginData);
            if (ogg == nullptr)
                return OK;
            // ov_clear frees what the library allocated inside file, so it must run before the
            // object holding file goes.
            if (ogg->opened)
                ov_clear(&ogg->file);
            KitDelete(ogg, MEMORY_NORMAL, kOggSource);
            state->pluginData = nullptr;
            return OK;
        }

        Result OggGetWaveFormat(CodecState* state, int index, CodecWaveFormat* format)
        {
            const OggState& ogg = *static_cast<OggState*>(state->pluginData);
            if (index != 0 || format == nullptr)
                return ERR_INVALID_PARAM;
            FillPCM16WaveFormat(format, ogg.channels, ogg.rate, ogg.lengthPCM);
            return OK;
        }

        Result OggDecode(CodecState* state, void* buffer, unsigned int size, unsigned int* bytesRead)
        {
            OggState& ogg = *static_cast<OggState*>(state->pluginData);
            const unsigned int frameBytes = 2u * unsigned(ogg.channels);
            const unsigned int wanted = size / frameBytes * frameBytes;
            char* out = static_cast<char*>(buffer);
            unsigned int produced = 0;
            while (produced < wanted)
            {
                // ov_read sets this to the index of the link the samples came from.
                int link = 0;
                // One call may return far less than asked for, hence the loop. The cap of 1 MiB
                // keeps the request within int; the 2 and the 1 ask for 16-bit signed samples.
                const long got = ov_read(&ogg.file, out + produced, int(std::min<unsigned int>(wanted - produced, 1u << 20)), MachineIsBigEndian(), 2, 1, &link);
                // A hole is a gap in the data, not the end; the next call goes on behind it.
                if (got == OV_HOLE)
                    continue;
                if (got <= 0)
                    break;
                const vorbis_info* info = ov_info(&ogg.file, link);
                // Checked before produced grows, so samples of a link with another layout may lie
                // in the buffer but are not reported.
                if (info == nullptr || info->channels != ogg.channels || info->rate != ogg.rate)
                    break;
                produced += unsigned(got);
            }
            *bytesRead = produced / frameBytes * frameBytes;
            return OK;
        }

        Result OggSetPosition(CodecState* state, int subsound, unsigned int position, TimeUnit unit)
        {
            OggState& ogg = *static_cast<OggState*>(state->pluginData);
            unsigned int frame = 0;
            const Result result = PCM16FrameOf(subsound, position, unit, ogg.channels, ogg.lengthPCM, &frame);
            if (result != OK)
                return result;
            // ov_pcm_seek is exact to the frame, so no samples need to be decoded and dropped
            // here.
            return ov_pcm_seek(&ogg.file, ogg_int64_t(frame)) == 0 ? OK : ERR_FILE_COULDNOTSEEK;
        }
    }

    const CodecDescription& OggVorbisCodecDescription()
    {
        // The entries are matched to CodecDescription's fields by position, so their order
        // matters.
        static const CodecDescription description = {
            "Ogg Vorbis",
            0x10000,
            0,
            TimeUnit(TIMEUNIT_PCM | TIMEUNIT_PCMBYTES),
            SOUND_TYPE_OGGVORBIS,
            OggOpen,
            OggClose,
            OggDecode,
            OggSetPosition,
            nullptr,
            nullptr,
            OggGetWaveFormat,
            nullptr,
            nullptr,
            nullptr,
            nullptr,
            nullptr,
        };
        return description;
    }
}

/*
 * Decodes MPEG audio with a libmpg123 handle that reads and seeks in the CodecState's data source
 * through two callbacks. Opening checks the first frame header, fixes the output to 16-bit PCM and
 * scans the stream for its length. The channels, rate and length found there stay in a state
 * object behind pluginData, and decoding, positioning and the wave format read them, so a
 * successful open must come first. Closing takes that object apart and also copes with an open
 * that stopped halfway.
 */
#include "Platform/AudioKit/Codec/MpegCodec.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <mpg123.h>
#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/Codec/LibraryCodecSupport.h"

namespace AudioKit
{
    namespace
    {
        const char* const kMpegSource = "MpegCodec";
        constexpr int kMaxMpegChannels = 2;

        struct MpegState
        {
            mpg123_handle* handle;
            bool opened;
            int channels;
            long rate;
            unsigned int lengthPCM;
            // Set at the end of the stream, on an error or at a format change; MpegDecode then
            // produces nothing until MpegSetPosition clears it.
            bool ended;
        };

        ssize_t MpegRead(void* source, void* buffer, size_t size)
        {
            CodecState* state = static_cast<CodecState*>(source);
            unsigned int got = 0;
            // size_t can hold more than fileRead's unsigned size, so a huge request is cut to
            // 0x7FFFFFFF bytes. got starts at 0, and a count of 0 tells mpg123 that the data has
            // ended.
            state->fileRead(state, buffer, unsigned(std::min<size_t>(size, 0x7FFFFFFFu)), &got);
            return ssize_t(got);
        }

        off_t MpegSeek(void* source, off_t offset, int whence)
        {
            return off_t(SeekCodecSource(static_cast<CodecState*>(source), offset, whence));
        }

        // An ID3v2 tag's size with its header, or 0 when there is none.
        unsigned int Id3TagSize(const uint8_t* header)
        {
            // The four size bytes carry seven bits each, so a set top bit in one of them means
            // this is no valid tag.
            if (std::memcmp(header, "ID3", 3) != 0 || ((header[6] | header[7] | header[8] | header[9]) & 0x80) != 0)
                return 0;
            const unsigned int size = (unsigned(header[6]) << 21) | (unsigned(header[7]) << 14) | (unsigned(header[8]) << 7) | unsigned(header[9]);
            // The stored size leaves out the 10-byte header and the 10-byte footer that flag 0x10
            // announces. Size bytes 00 00 02 01 give 2 * 128 + 1 = 257, so the audio starts at
            // 267, or at 277 with a footer.
            return 10 + size + ((header[5] & 0x10) != 0 ? 10 : 0);
        }

        // Whether the file starts with a frame header, after a tag.
        bool StartsWithFrame(CodecState* state)
        {
            // Reading starts wherever the source stands and leaves it moved, which is why MpegOpen
            // rewinds afterwards.
            uint8_t header[10] = {};
            unsigned int got = 0;
            state->fileRead(state, header, sizeof(header), &got);
            unsigned int start = 0;
            // Four to nine bytes are too few for a tag header but can still be tested for a frame.
            if (got == sizeof(header))
                start = Id3TagSize(header);
            // Behind a tag, the first four bytes of header are overwritten with the ones that
            // follow it. The comma expression reads first and then tests the count, so a tag with
            // less than a frame header after it is refused.
            if (start != 0 && (state->fileSeek(state, start, CODEC_SEEK_SET) != OK || (state->fileRead(state, header, 4, &got), got != 4)))
                return false;
            if (start == 0 && got < 4)
                return false;
            // The sync is eleven set bits; the other tests rule out the reserved version, layer
            // and rate codes and the forbidden bitrate code. FF FB 90 passes: FB & E0 is E0, FB &
            // 18 is 18, FB & 06 is 02, 90 & F0 is 90 and 90 & 0C is 0.
            const bool sync = header[0] == 0xFF && (header[1] & 0xE0) == 0xE0;
            const bool version = (header[1] & 0x18) != 0x08;
            const bool layer = (header[1] & 0x06) != 0;
            const bool bitrate = (header[2] & 0xF0) != 0xF0;
            const bool rate = (header[2] & 0x0C) != 0x0C;
            return sync && version && layer && bitrate && rate;
        }

        void InitialiseLibrary()
        {
            static std::once_flag once;
            // Sounds may be opened on several threads at once; call_once lets one of them run
            // mpg123_init and holds the others until it is done.
            std::call_once(once, [] { mpg123_init(); });
        }

        Result MpegOpen(CodecState* state, Mode mode, CreateSoundExInfo*)
        {
            // With MODE_MPEGSEARCH this check is skipped and mpg123 looks for the first frame
            // itself.
            if ((mode & MODE_MPEGSEARCH) == 0 && !StartsWithFrame(state))
                return ERR_FORMAT;
            if (state->fileSeek(state, 0, CODEC_SEEK_SET) != OK)
                return ERR_FILE_BAD;
            InitialiseLibrary();
            MpegState* mpeg = KitNew<MpegState>(MEMORY_NORMAL, kMpegSource);
            if (mpeg == nullptr)
                return ERR_MEMORY;
            *mpeg = MpegState{};
            // Stored before the library calls, so that a failure further down leaves MpegClose
            // something to free. The cleared handle and opened flag tell it how far the open came.
            state->pluginData = mpeg;
            mpeg->handle = mpg123_new(nullptr, nullptr);
            if (mpeg->handle == nullptr)
                return ERR_MEMORY;
            mpg123_param(mpeg->handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
            // Clears the handle's accepted output formats, then allows signed 16-bit alone at the
            // library's rates, since MpegDecode counts two bytes a sample.
            mpg123_format_none(mpeg->handle);
            const long* rates = nullptr;
            size_t rateCount = 0;
            mpg123_rates(&rates, &rateCount);
            for (size_t i = 0; i < rateCount; ++i)
                mpg123_format(mpeg->handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
            if (mpg123_replace_reader_handle(mpeg->handle, &MpegRead, &MpegSeek, nullptr) != MPG123_OK || mpg123_open_handle(mpeg->handle, state) != MPG123_OK)
                return ERR_FILE_BAD;
            mpeg->opened = true;
            int channels = 0;
            int encoding = 0;
            if (mpg123_getformat(mpeg->handle, &mpeg->rate, &channels, &encoding) != MPG123_OK)
                return ERR_FORMAT;
            // The scan walks the whole stream, so the length below is counted and not estimated
            // from the first frames.
            if (mpg123_scan(mpeg->handle) != MPG123_OK)
                return ERR_FILE_BAD;
            const off_t length = mpg123_length(mpeg->handle);
            // mpg123_length reports failure as a negative number, which must be caught before the
            // cast to unsigned.
            if (channels < 1 || channels > kMaxMpegChannels || channels > state->maxInputChannels || encoding != MPG123_ENC_SIGNED_16 || length < 0
                || length > off_t(0xFFFFFFFF))
                return ERR_FILE_BAD;
            mpeg->channels = channels;
            mpeg->lengthPCM = unsigned(length);
            state->numSubSounds = 0;
            return OK;
        }

        Result MpegClose(CodecState* state)
        {
            MpegState* mpeg = static_cast<MpegState*>(state->pluginData);
            if (mpeg == nullptr)
                return OK;
            // The stream is closed before its handle is deleted, and only if it was opened. The
            // data source stays open, as no cleanup callback was registered for it.
            if (mpeg->opened)
                mpg123_close(mpeg->handle);
            if (mpeg->handle != nullptr)
                mpg123_delete(mpeg->handle);
            KitDelete(mpeg, MEMORY_NORMAL, kMpegSource);
            state->pluginData = nullptr;
            return OK;
        }

        Result MpegGetWaveFormat(CodecState* state, int index, CodecWaveFormat* format)
        {
            const MpegState& mpeg = *static_cast<MpegState*>(state->pluginData);
            if (index != 0 || format == nullptr)
                return ERR_INVALID_PARAM;
            FillPCM16WaveFormat(format, mpeg.channels, int(mpeg.rate), mpeg.lengthPCM);
            return OK;
        }

        Result MpegDecode(CodecState* state, void* buffer, unsigned int size, unsigned int* bytesRead)
        {
            MpegState& mpeg = *static_cast<MpegState*>(state->pluginData);
            const unsigned int frameBytes = 2u * unsigned(mpeg.channels);
            // Whole frames only: a 4099-byte buffer for stereo asks for 4096.
            const unsigned int wanted = size / frameBytes * frameBytes;
            unsigned char* out = static_cast<unsigned char*>(buffer);
            unsigned int produced = 0;
            while (produced < wanted && !mpeg.ended)
            {
                size_t done = 0;
                const int result = mpg123_read(mpeg.handle, out + produced, wanted - produced, &done);
                // Counted before the result is judged, because mpg123 can hand over bytes together
                // with MPG123_DONE.
                produced += unsigned(done);
                if (result == MPG123_NEW_FORMAT)
                {
                    long rate = 0;
                    int channels = 0;
                    int encoding = 0;
                    mpg123_getformat(mpeg.handle, &rate, &channels, &encoding);
                    // MPG123_NEW_FORMAT can announce the format already known, and decoding then
                    // goes on. A real change ends the stream, because the wave format given out
                    // was fixed at open.
                    mpeg.ended = rate != mpeg.rate || channels != mpeg.channels || encoding != MPG123_ENC_SIGNED_16;
                }
                else if (result != MPG123_OK || done == 0)
                    mpeg.ended = true;
            }
            *bytesRead = produced / frameBytes * frameBytes;
            return OK;
        }

        Result MpegSetPosition(CodecState* state, int subsound, unsigned int position, TimeUnit unit)
        {
            MpegState& mpeg = *static_cast<MpegState*>(state->pluginData);
            unsigned int frame = 0;
            const Result result = PCM16FrameOf(subsound, position, unit, mpeg.channels, mpeg.lengthPCM, &frame);
            if (result != OK)
                return result;
            // mpg123_seek counts PCM frames, not bytes, which is what PCM16FrameOf returned.
            if (mpg123_seek(mpeg.handle, off_t(frame), SEEK_SET) < 0)
                return ERR_FILE_COULDNOTSEEK;
            // Lets a sound that had played to its end be decoded again from the new position.
            mpeg.ended = false;
            return OK;
        }
    }

    const CodecDescription& MpegCodecDescription()
    {
        // Filled by position, so the entries must keep the order of CodecDescription's fields. It
        // is built on the first call and lives as long as the program, so callers may hold the
        // reference.
        static const CodecDescription description = {
            "MPEG",
            0x10000,
            0,
            TimeUnit(TIMEUNIT_PCM | TIMEUNIT_PCMBYTES),
            SOUND_TYPE_MPEG,
            MpegOpen,
            MpegClose,
            MpegDecode,
            MpegSetPosition,
            nullptr,
            nullptr,
            MpegGetWaveFormat,
            nullptr,
            nullptr,
            nullptr,
            nullptr,
            nullptr,
        };
        return description;
    }
}

// The bank codec's reads and seeks: PCM as stored (PCM8 made signed, the
// other byte order swapped), IMA ADPCM decoded block by block or handed out
// as stored, MPEG through the kit's MPEG codec over the sample's bytes,
// Vorbis through the bank Vorbis decoder; a stream's frames widened to the
// bank's widest sample.
#include <algorithm>
#include <cstring>
#include "Platform/AudioKit/Codec/MpegCodec.h"
#include "Platform/AudioKit/Codec/PCMConvert.h"
#include "Runtime/Audio/Banks/Fsb5Bank.h"
#include "Runtime/Audio/Banks/FsbVorbisCodec.h"

namespace Fsb5
{
    using namespace AudioKit;

    namespace
    {
        // Valid only for the state OpenMpeg fills, whose source points at the bank's window.
        MpegWindow& WindowOf(CodecState* state) { return *static_cast<MpegWindow*>(state->source); }

        // The MPEG codec's file: the sample's bytes alone.
        Result WindowRead(CodecState* state, void* buffer, unsigned int size, unsigned int* bytesRead)
        {
            MpegWindow& window = WindowOf(state);
            *bytesRead = 0;
            // The position never passes the window's length, so the subtraction cannot wrap. With
            // 100 bytes, position 90 and 32 asked for, 10 are read.
            const unsigned int wanted = std::min(size, window.length - window.at);
            // Seeks before every read, because the window keeps a position of its own and the
            // outer file may stand anywhere.
            if (window.outer->fileSeek(window.outer, window.start + window.at, CODEC_SEEK_SET) != OK)
                return ERR_FILE_BAD;
            window.outer->fileRead(window.outer, buffer, wanted, bytesRead);
            // Advances by what arrived, not by what was wanted; the byte count stands in for the
            // outer read's result.
            window.at += *bytesRead;
            // A short read still delivers its bytes along with the end-of-file answer.
            return *bytesRead < size ? ERR_FILE_EOF : OK;
        }

        Result WindowSeek(CodecState* state, unsigned int position, CodecSeekOrigin origin)
        {
            MpegWindow& window = WindowOf(state);
            // Added in 64 bits so that a large step cannot wrap round to a position inside the
            // window. Any origin but the current position counts from the sample's start.
            const uint64_t target = origin == CODEC_SEEK_CURRENT ? uint64_t(window.at) + position : position;
            if (target > window.length)
                return ERR_FILE_COULDNOTSEEK;
            // Only the window's position moves; the outer file is sought by the next WindowRead.
            // The very end is a valid target.
            window.at = unsigned(target);
            return OK;
        }

        Result WindowTell(CodecState* state, unsigned int* position)
        {
            *position = WindowOf(state).at;
            return OK;
        }

        // Opens the kit's MPEG codec over the sample's bytes.
        Result OpenMpeg(CodecState* state, Bank& bank, const Sample& sample)
        {
            // The window and codec state are overwritten below, so a decoder still open on them
            // has to be closed first.
            CloseMpeg(bank);
            bank.mpegWindow = MpegWindow{ state, bank.dataStart + sample.dataOffset, sample.dataLength, 0 };
            bank.mpeg = CodecState{};
            bank.mpeg.fileRead = &WindowRead;
            bank.mpeg.fileSeek = &WindowSeek;
            bank.mpeg.fileTell = &WindowTell;
            bank.mpeg.fileSize = sample.dataLength;
            bank.mpeg.fileFlags = kCodecFileSeekable;
            bank.mpeg.maxInputChannels = std::max(2, state->maxInputChannels);
            bank.mpeg.source = &bank.mpegWindow;
            // Set before the open, so that CloseMpeg also cleans up after an open that failed.
            bank.mpegOpen = true;
            const Result opened = MpegCodecDescription().open(&bank.mpeg, MODE_CREATESTREAM, nullptr);
            CodecWaveFormat format{};
            // The stream's channel count must match the bank's header, since Read computes frame
            // sizes from the header's count.
            if (opened == OK && MpegCodecDescription().getWaveFormat(&bank.mpeg, 0, &format) == OK && format.channels == sample.channels)
                return OK;
            // Nothing half open is left to read from.
            CloseMpeg(bank);
            // The bank itself was recognised, so MPEG data that is not MPEG, or has other
            // channels, means a damaged bank. Other errors pass through unchanged.
            return opened == OK || opened == ERR_FORMAT ? ERR_FILE_BAD : opened;
        }

        // Decoded IMA ADPCM frames, block by block, up to the sample's length.
        Result ReadAdpcm(CodecState* state, Bank& bank, const Sample& sample, int16_t* out, unsigned int size, unsigned int* bytesRead)
        {
            const unsigned int channels = unsigned(sample.channels);
            // Whole frames only; bytes of the request that do not fill a frame stay unused.
            const unsigned int wanted = size / (2 * channels);
            unsigned int produced = 0;
            while (produced < wanted)
            {
                // No buffered frames marks the state just after a seek, when bufferedFrame holds
                // the frames to pass over instead of a read position.
                if (bank.bufferedFrame >= bank.bufferedFrames || bank.bufferedFrames == 0)
                {
                    const uint64_t decoded = uint64_t(bank.nextBlock) * kImaAdpcmBlockSamples;
                    // The sample's end and an incomplete block both end the read quietly, with the
                    // frames produced so far.
                    if (decoded >= sample.lengthPCM || ReadExactly(state, bank.adpcmBlock, AdpcmBlockBytes(sample)) != OK)
                        break;
                    // Only the first block after a seek has frames to skip. Later, bufferedFrame
                    // still stands at the end of the used-up block and must restart at 0.
                    const unsigned int skip = bank.bufferedFrames == 0 ? bank.bufferedFrame : 0;
                    ++bank.nextBlock;
                    // Trims the last block's padding: a sample of 200 frames keeps 200 - 192 = 8
                    // frames of its fourth block of 64.
                    bank.bufferedFrames = unsigned(
                        std::min<uint64_t>(DecodeImaAdpcmBlock(bank.adpcmBlock, sample.channels, kImaAdpcmBlockBytes, false, bank.adpcmFrames), sample.lengthPCM - decoded));
                    // A seek to the very end, frame 200 of 200, skips all 8 frames left in the
                    // block; the next pass then stops with nothing produced.
                    bank.bufferedFrame = std::min(skip, bank.bufferedFrames);
                    continue;
                }
                const unsigned int taken = std::min(wanted - produced, bank.bufferedFrames - bank.bufferedFrame);
                std::memcpy(out + size_t(produced) * channels, bank.adpcmFrames + size_t(bank.bufferedFrame) * channels, size_t(taken) * channels * 2);
                bank.bufferedFrame += taken;
                produced += taken;
            }
            *bytesRead = produced * 2 * channels;
            return OK;
        }

        // Stored bytes, whole frames (or blocks) of them.
        Result ReadStored(CodecState* state, Bank& bank, const Sample& sample, void* buffer, unsigned int size, unsigned int* bytesRead)
        {
            const SoundFormat format = OutputFormat(bank);
            const unsigned int sampleBytes = format == SOUND_FORMAT_IMAADPCM ? 1 : PCMBytesPerSample(format);
            // The smallest piece that may be handed out: one ADPCM block for all channels, or one
            // PCM frame.
            const unsigned int unitBytes = format == SOUND_FORMAT_IMAADPCM ? AdpcmBlockBytes(sample) : sampleBytes * unsigned(sample.channels);
            // Bounded by the sample's remaining bytes, so a read never runs into the next sample,
            // then rounded down: 10 bytes asked of three-channel PCM16 give one frame of 6.
            const unsigned int wanted = std::min(size, bank.remaining) / unitBytes * unitBytes;
            unsigned int got = 0;
            state->fileRead(state, buffer, wanted, &got);
            got = got / unitBytes * unitBytes;
            bank.remaining -= got;
            // PCM8 is handled first because single bytes have no order to swap; ADPCM blocks are
            // left as stored in either byte order.
            if (bank.mode == kModePCM8)
                UnsignedToSigned8(buffer, got);
            else if (bank.bigEndian && format != SOUND_FORMAT_IMAADPCM)
                SwapBytes(buffer, got, sampleBytes);
            *bytesRead = got;
            // The end of the sample is told by a count of 0, not by an error.
            return OK;
        }

        Result ReadSample(CodecState* state, Bank& bank, const Sample& sample, void* buffer, unsigned int size, unsigned int* bytesRead)
        {
            if (bank.mode == kModeVorbis)
                return bank.vorbis->Read(buffer, size, bytesRead);
            if (bank.mode == kModeMpeg)
            {
                // A sample whose MPEG data did not open has no decoder:
                // the seek to it failed, and a stream reads on regardless.
                if (bank.mpeg.pluginData == nullptr)
                    return ERR_FILE_BAD;
                const Result read = MpegCodecDescription().read(&bank.mpeg, buffer, size, bytesRead);
                // The end of MPEG data is reported like that of the other formats: success with a
                // short count.
                return read == ERR_FILE_EOF ? OK : read;
            }
            if (bank.mode == kModeImaAdpcm && !bank.compressed)
                return ReadAdpcm(state, bank, sample, static_cast<int16_t*>(buffer), size, bytesRead);
            return ReadStored(state, bank, sample, buffer, size, bytesRead);
        }

        // Frames of `from` channels made `to` wide in place, the last frame
        // first: a mono sample in every channel, other samples' missing
        // channels silent.
        void Widen(uint8_t* frames, unsigned int count, unsigned int from, unsigned int to, unsigned int sampleBytes)
        {
            // Wide frames lie further on than their narrow sources, so going backwards overwrites
            // only frames already moved. The buffer must have room for count frames of the wide
            // size.
            for (unsigned int f = count; f-- > 0;)
            {
                uint8_t* source = frames + size_t(f) * from * sampleBytes;
                uint8_t* target = frames + size_t(f) * to * sampleBytes;
                // Channels go last to first for the same reason. Widening 16-bit stereo to three
                // channels, frame 1 moves from bytes 4-7 to 6-11; writing channel 0 first would
                // destroy channel 1 at byte 6.
                for (unsigned int c = to; c-- > 0;)
                {
                    if (from == 1)
                        std::memmove(target + c * sampleBytes, source, sampleBytes);
                    else if (c < from)
                        std::memmove(target + c * sampleBytes, source + c * sampleBytes, sampleBytes);
                    else
                        std::memset(target + c * sampleBytes, 0, sampleBytes);
                }
            }
        }
    }

    // May be called at any time and more than once: the flag lets the decoder be closed just once
    // for each open.
    void CloseMpeg(Bank& bank)
    {
        if (bank.mpegOpen)
            MpegCodecDescription().close(&bank.mpeg);
        bank.mpegOpen = false;
    }

    Result Read(CodecState* state, void* buffer, unsigned int size, unsigned int* bytesRead)
    {
        Bank& bank = BankOf(state);
        *bytesRead = 0;
        // A stream reads through its own copy of the state it was opened
        // with: the sub-decoders follow it.
        bank.mpegWindow.outer = state;
        if (bank.vorbis != nullptr)
            bank.vorbis->SetSource(state);
        // Nothing has been selected yet, so reading starts with the first sample's first frame.
        if (bank.current < 0)
        {
            const Result positioned = SetPosition(state, 0, 0, TIMEUNIT_PCM);
            if (positioned != OK)
                return positioned;
        }
        const Sample& sample = bank.samples[bank.current];
        // Only streams are widened. ADPCM handed out as stored is left alone, since its blocks
        // hold no separate samples to spread.
        const bool widen = (bank.openMode & MODE_CREATESTREAM) != 0 && sample.channels < bank.widest && OutputFormat(bank) != SOUND_FORMAT_IMAADPCM;
        if (!widen)
            return ReadSample(state, bank, sample, buffer, size, bytesRead);
        // Read the sample's own share of the frames asked for, then widen.
        const unsigned int sampleBytes = PCMBytesPerSample(OutputFormat(bank));
        // Counted in wide frames so that the result fits: 4096 bytes of 16-bit stereo are 1024
        // frames, so a mono sample reads 2048 bytes and grows to 4096.
        const unsigned int frames = size / (sampleBytes * unsigned(bank.widest));
        unsigned int got = 0;
        const Result result = ReadSample(state, bank, sample, buffer, frames * sampleBytes * unsigned(sample.channels), &got);
        const unsigned int produced = got / (sampleBytes * unsigned(sample.channels));
        Widen(static_cast<uint8_t*>(buffer), produced, unsigned(sample.channels), unsigned(bank.widest), sampleBytes);
        *bytesRead = produced * sampleBytes * unsigned(bank.widest);
        // An error is passed on only after the frames that came with it have been widened and
        // counted.
        return result;
    }

    // Selects a sample and a frame in it, and resets the state the matching reader works from.
    // Read relies on this having run for the current sample.
    Result SetPosition(CodecState* state, int subsound, unsigned int position, TimeUnit unit)
    {
        Bank& bank = BankOf(state);
        if (subsound < 0 || subsound >= bank.count)
            return ERR_INVALID_POSITION;
        const Sample& sample = bank.samples[subsound];
        const SoundFormat format = OutputFormat(bank);
        const unsigned int frameBytes = format == SOUND_FORMAT_IMAADPCM ? 1 : PCMBytesPerSample(format) * unsigned(sample.channels);
        // A byte position inside a frame rounds down: byte 10 of stereo PCM16 is frame 2.
        if (unit == TIMEUNIT_PCMBYTES)
            position /= frameBytes;
        else if (unit != TIMEUNIT_PCM)
            return ERR_INVALID_PARAM;
        // The length itself is allowed and stands for the end of the sample.
        if (position > sample.lengthPCM)
            return ERR_INVALID_POSITION;
        // Changed only after the checks above, so a refused position leaves the current sample as
        // it was.
        bank.current = subsound;
        const unsigned int start = bank.dataStart + sample.dataOffset;
        if (bank.mode == kModeVorbis)
        {
            const Result selected = bank.vorbis->Select(state, sample.channels, sample.rate, sample.setupId, sample.seekTable, sample.seekEntries, start, sample.dataLength);
            return selected != OK ? selected : bank.vorbis->SetPosition(position);
        }
        if (bank.mode == kModeMpeg)
        {
            // Each MPEG seek, even within the same sample, opens the decoder afresh at the
            // sample's first byte and then seeks in it.
            const Result opened = OpenMpeg(state, bank, sample);
            return opened != OK ? opened : MpegCodecDescription().setPosition(&bank.mpeg, 0, position, TIMEUNIT_PCM);
        }
        if (bank.mode == kModeImaAdpcm)
        {
            // The block holding the frame; its frames before it are passed
            // over once it is decoded (a compressed sample starts at the
            // block after).
            bank.nextBlock = bank.compressed ? (position + kImaAdpcmBlockSamples - 1) / kImaAdpcmBlockSamples : position / kImaAdpcmBlockSamples;
            // Drops the decoded block and tells ReadAdpcm that the next field is a skip count;
            // frame 100 gives block 1 and a skip of 36.
            bank.bufferedFrames = 0;
            bank.bufferedFrame = bank.compressed ? 0 : position % kImaAdpcmBlockSamples;
            const uint64_t skipped = uint64_t(bank.nextBlock) * AdpcmBlockBytes(sample);
            // Blocks beyond the stored data leave nothing to read, and the seek below stops at the
            // sample's end instead of in its neighbour.
            bank.remaining = skipped < sample.dataLength ? unsigned(sample.dataLength - skipped) : 0;
            return state->fileSeek(state, unsigned(start + std::min<uint64_t>(skipped, sample.dataLength)), CODEC_SEEK_SET);
        }
        // Widened before multiplying, as frames times frame bytes can exceed 32 bits.
        const uint64_t skipped = uint64_t(position) * frameBytes;
        bank.remaining = skipped < sample.dataLength ? unsigned(sample.dataLength - skipped) : 0;
        return state->fileSeek(state, unsigned(start + std::min<uint64_t>(skipped, sample.dataLength)), CODEC_SEEK_SET);
    }

    // Where the source stands in the current sample's bytes; a position in
    // frames is the kit's to keep.
    Result GetPosition(CodecState* state, unsigned int* position, TimeUnit unit)
    {
        const Bank& bank = BankOf(state);
        // Answers in stored bytes only, and needs a selected sample to count from.
        if (position == nullptr || unit != TIMEUNIT_PCMBYTES || bank.current < 0 || state->fileTell == nullptr)
            return ERR_INVALID_PARAM;
        unsigned int at = 0;
        const Result told = state->fileTell(state, &at);
        const unsigned int start = bank.dataStart + bank.samples[bank.current].dataOffset;
        // A source standing before the sample would make the unsigned difference wrap to a huge
        // position.
        if (told != OK || at < start)
            return ERR_INVALID_PARAM;
        *position = at - start;
        return OK;
    }
}

// The bank codec's open and close, the wave formats of its samples, their
// sync points, and what it tells of itself (hash, codec data, memory).
#include "Runtime/Audio/Banks/Fsb5Codec.h"

#include <algorithm>
#include <cstring>
#include "Platform/AudioKit/AudioKit.h"
#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/Codec/PCMConvert.h"
#include "Platform/AudioKit/Sound.h"
#include "Runtime/Audio/Banks/Fsb5Bank.h"
#include "Runtime/Audio/Banks/Fsb5SampleHeaderCache.h"
#include "Runtime/Audio/Banks/FsbVorbisCodec.h"
#include "Runtime/Audio/Banks/FsbVorbisSetupCache.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Threads/Mutex.h"

namespace Fsb5
{
    using namespace AudioKit;

    namespace
    {
        // What the memory report counts for each shared header entry.
        constexpr unsigned int kCacheEntryBytes = 96;

        // Writes the low byte first, one byte at a time, so neither the alignment of the target
        // nor the byte order of the machine matters: 0x01020304 is stored as 04 03 02 01.
        void Put32(uint8_t* at, uint32_t value)
        {
            for (int i = 0; i < 4; ++i)
                at[i] = uint8_t(value >> (8 * i));
        }

        // The header in the 60-byte layout, from either layout of version 0.
        void NormaliseHeader(const uint8_t* read, bool longLayout, uint8_t* header)
        {
            // Both layouts agree in their first 36 bytes. The long one has four more at 36 to 39,
            // which are dropped, and its last 24 bytes start at 40. Afterwards the hash is at 36
            // and the GUID at 44 whichever layout was read, and the rest of the code relies on
            // these places.
            std::memcpy(header, read, 36);
            std::memcpy(header + 36, read + (longLayout ? 40 : 36), 24);
        }

        // The kit's global mutex for an open of a bank without GUID, which
        // holds it to the end.
        class HeldGlobalMutex
        {
        public:
            // Call it at most once for an object: the flag remembers one lock, and the destructor
            // gives back one.
            void Hold()
            {
                GetGlobalMutex().Lock();
                m_Held = true;
            }
            // Unlocks on whichever return leaves the open, and does nothing for a bank with a
            // GUID, which did not take the mutex.
            ~HeldGlobalMutex()
            {
                if (m_Held)
                    GetGlobalMutex().Unlock();
            }

        private:
            bool m_Held = false;
        };

        // The included samples: every sample, or those of an inclusion
        // list as long as the subsounds asked for. ERR_INVALID_PARAM for an
        // index the bank does not have.
        Result IncludedSamples(const CreateSoundExInfo* info, int bankCount, uint8_t* included, int& count)
        {
            count = bankCount;
            // A list counts when it is not empty and its length equals numsubsounds. Otherwise it
            // is ignored without an error and the whole bank is taken.
            if (info == nullptr || info->inclusionlist == nullptr || info->inclusionlistnum <= 0 || info->inclusionlistnum != info->numsubsounds)
            {
                std::fill_n(included, bankCount, uint8_t(1));
                return OK;
            }
            std::fill_n(included, bankCount, uint8_t(0));
            // The list only sets flags, so its order and repeats are lost: { 2, 0 } takes samples
            // 0 and 2 in that order, and { 2, 2 } takes sample 2 once. That is why the count is
            // made from the flags and not from the list's length.
            for (int i = 0; i < info->inclusionlistnum; ++i)
            {
                if (info->inclusionlist[i] < 0 || info->inclusionlist[i] >= bankCount)
                    return ERR_INVALID_PARAM;
                included[info->inclusionlist[i]] = 1;
            }
            count = int(std::count(included, included + bankCount, uint8_t(1)));
            return OK;
        }

        // The GUID is the last 16 bytes of the header, 44 to 59, and all zeros stand for none. The
        // header must already be in the 60-byte layout.
        bool HasGuid(const Bank& bank)
        {
            for (unsigned int i = 44; i < kHeaderBytes; ++i)
                if (bank.header[i] != 0)
                    return true;
            return false;
        }

        // The sample headers' block: shared by banks of one header with a
        // GUID, else read. `first` tells the caller to hand its block to the
        // cache entry once its open succeeded.
        Result LoadBlock(CodecState* state, Bank& bank, uint64_t headerSize, uint32_t blockSize, bool& first)
        {
            first = false;
            if (HasGuid(bank))
            {
                // The key is the start of the header with the number of samples taken in place of
                // the bank's own count at byte 8, so an open that takes 2 of 3 samples does not
                // share an entry with one that takes all 3.
                uint8_t key[Fsb5SampleHeaderCache::kKeyBytes];
                std::memcpy(key, bank.header, sizeof(key));
                Put32(key + 8, uint32_t(bank.count));
                // With first set, this open owes the entry a Finish, which Open does after success
                // and failure alike. The block must be read below before anyone else can use it.
                bank.cacheEntry = Fsb5SampleHeaderCache::Acquire(key, first);
                if (!first)
                {
                    // Blocks until the first opener has finished its whole open, not just its
                    // read. Null means that it failed.
                    bank.block = Fsb5SampleHeaderCache::Wait(bank.cacheEntry);
                    if (bank.block != nullptr)
                        return OK;
                    // The first opener failed: read it here, alone.
                    Fsb5SampleHeaderCache::Release(bank.cacheEntry);
                    // Cleared because Close releases an entry that is still set, and this
                    // reference is already given back. From here the open goes on as if the bank
                    // had no GUID.
                    bank.cacheEntry = nullptr;
                }
            }
            bank.ownBlock = static_cast<uint8_t*>(KitAllocate(std::max<size_t>(blockSize, 1), MEMORY_NORMAL, kSource));
            if (bank.ownBlock == nullptr)
                return ERR_MEMORY;
            // Parsing goes through block, while ownBlock says who frees it. The two part when the
            // cache takes the block over: ownBlock becomes null and block stays valid through the
            // entry.
            bank.block = bank.ownBlock;
            // The seek is needed because a version 0 header can be longer than the bytes read so
            // far: with a header of 80 bytes the file still stands at 60. On failure the new block
            // stays in the bank for Close to free.
            if (state->fileSeek(state, unsigned(headerSize), CODEC_SEEK_SET) != OK || ReadExactly(state, bank.ownBlock, blockSize) != OK)
                return ERR_FILE_BAD;
            return OK;
        }

        // Each sample's data runs to the next sample's in the bank.
        Result SizeSamples(Bank& bank, const unsigned int* offsets)
        {
            for (int i = 0; i < bank.count; ++i)
            {
                Sample& sample = bank.samples[i];
                // The end comes from the next sample of the bank, not the next one taken. With
                // offsets 0, 400 and 1000, 1600 bytes of data and samples 0 and 2 taken, the
                // lengths are 400 and 600.
                const uint64_t end = sample.bankIndex + 1 < bank.bankCount ? offsets[sample.bankIndex + 1] : bank.dataSize;
                // Offsets that run backwards or past the data section are refused, so the
                // subtraction below cannot wrap.
                if (sample.dataOffset > bank.dataSize || end < sample.dataOffset || end > bank.dataSize)
                    return ERR_FILE_BAD;
                sample.dataLength = unsigned(end - sample.dataOffset);
                // The length in the header is cut to what the data can hold, so reads stay inside
                // the sample. ADPCM counts whole blocks; for 16-bit stereo, 1000 bytes hold at
                // most 250 frames. Vorbis and MPEG keep the stated length, since their byte count
                // does not tell the number of frames.
                if (bank.mode == kModeImaAdpcm)
                    sample.lengthPCM = std::min(sample.lengthPCM, sample.dataLength / AdpcmBlockBytes(sample) * kImaAdpcmBlockSamples);
                else if (bank.mode != kModeVorbis && bank.mode != kModeMpeg)
                    sample.lengthPCM = std::min(sample.lengthPCM, sample.dataLength / (PCMBytesPerSample(OutputFormat(bank)) * unsigned(sample.channels)));
            }
            return OK;
        }

        // Every sample's header, parsed when it is included, only walked
        // when not.
        Result ReadSamples(CodecState* state, Bank& bank, const uint8_t* included, uint32_t headersSize, uint32_t namesSize, unsigned int* offsets)
        {
            // The headers vary in size and follow each other, so this position moves on with each
            // ReadSampleHeader and no header can be skipped unread. The offsets of samples left
            // out are also needed, as ends for the ones before them.
            uint32_t at = 0;
            int taken = 0;
            for (int i = 0; i < bank.bankCount; ++i)
            {
                // The table has room for the taken samples alone, so it is filled by taken and not
                // by i. A null sample asks for the walk past the header and its offset.
                Sample* sample = included[i] != 0 ? &bank.samples[taken] : nullptr;
                const Result result = ReadSampleHeader(bank, bank.block, headersSize, at, offsets[i], sample);
                if (result != OK)
                    return result;
                if (sample == nullptr)
                    continue;
                ++taken;
                // Keeps the place in the bank, which differs from the place in the table once a
                // sample has been left out. Offsets and names are looked up by the bank's index.
                sample->bankIndex = i;
                // MPEG with more than two channels can be opened as a stream but not as a loaded
                // sample.
                const bool tooMany = (bank.openMode & MODE_CREATESTREAM) == 0 && bank.mode == kModeMpeg && sample->channels > 2;
                if (tooMany || ((bank.openMode & MODE_SOFTWARE) != 0 && sample->channels > state->maxInputChannels))
                    return ERR_TOOMANYCHANNELS;
                // In low-memory mode the names were not read into the block, and the name stays
                // empty from the zeroed table.
                if ((bank.openMode & MODE_LOWMEM) == 0)
                    CopyName(namesSize > 0 ? bank.block + headersSize : nullptr, namesSize, i, sample->name);
                // Covers the taken samples alone: a six-channel sample left out by the list does
                // not widen a stream of the others.
                bank.widest = std::max(bank.widest, sample->channels);
            }
            return OK;
        }

        // Checks the header, then loads the block, then parses the samples, so that nothing is
        // sized by a value not yet checked. On an error it returns at once and frees nothing: what
        // it has stored in the bank is left for Close.
        Result OpenBank(CodecState* state, Bank& bank, Mode mode, CreateSoundExInfo* info, bool& first)
        {
            uint8_t read[kLongHeaderBytes] = {};
            // A file too short for a header gives ERR_FORMAT, the same answer as a wrong
            // signature. ERR_FILE_BAD is kept for files that are recognised but do not add up.
            if (state->fileSize < kHeaderBytes || ReadExactly(state, read, kHeaderBytes) != OK)
                return ERR_FORMAT;
            if (std::memcmp(read, "FSB5", 4) != 0 || Read32(read + 4) > 1)
                return ERR_FORMAT;
            // The three sizes are held in 64 bits, so that adding them up cannot wrap round and
            // slip past the comparisons with the file's size.
            const uint64_t headersSize = Read32(read + 12);
            const uint64_t namesSize = Read32(read + 16);
            const uint64_t dataSize = Read32(read + 20);
            uint64_t headerSize = kHeaderBytes;
            bool longLayout = false;
            if (Read32(read + 4) == 0)
            {
                // Version 0 says nothing of its header's size: what the
                // sections leave of the file.
                const uint64_t sections = headersSize + namesSize + dataSize;
                // In a file of 1000 bytes, sections of 940 leave a header of 60, the least
                // accepted. Sections of 950 would leave 50, and the bank is refused.
                if (sections > state->fileSize || state->fileSize - sections < kHeaderBytes)
                    return ERR_FILE_BAD;
                headerSize = state->fileSize - sections;
                longLayout = headerSize == kLongHeaderBytes;
                if (longLayout && ReadExactly(state, read + kHeaderBytes, kLongHeaderBytes - kHeaderBytes) != OK)
                    return ERR_FILE_BAD;
            }
            NormaliseHeader(read, longLayout, bank.header);
            // Read as signed, so a count of 2^31 or more turns negative and fails the check for at
            // least one sample. With 40 bytes of headers the other check allows at most five
            // samples.
            const int32_t bankCount = int32_t(Read32(bank.header + 8));
            bank.mode = Read32(bank.header + 24);
            const uint32_t flags = Read32(bank.header + 32);
            bank.hash = Read64(bank.header + 36);
            // Every sample's header takes at least its 8-byte word, so a
            // count the headers' size cannot hold is refused before anything
            // is sized by it.
            if (bankCount < 1 || uint64_t(bankCount) * 8 > headersSize)
                return ERR_FILE_BAD;
            const uint64_t dataStart = headerSize + headersSize + namesSize;
            // Version 0 meets this by the way its header size was worked out; for version 1 it is
            // the check that the sections fit in the file.
            if (dataStart + dataSize > state->fileSize)
                return ERR_FILE_BAD;
            const uint32_t format = bank.mode;
            if (format != kModePCM8 && format != kModePCM16 && format != kModeFloat && format != kModeImaAdpcm && format != kModeMpeg && format != kModeVorbis)
                return ERR_FORMAT;
            if ((flags & 2) != 0 && (mode & (MODE_SOFTWARE | MODE_CREATESTREAM)) != 0)
                return ERR_FORMAT;
            // Big-endian 16-bit and float samples need their bytes swapped, so the caller's memory
            // cannot be played in place. 8-bit samples have no byte order and pass.
            if ((mode & MODE_OPENMEMORY_POINT) != 0 && (flags & 1) != 0 && (bank.mode == kModePCM16 || bank.mode == kModeFloat))
                return ERR_MEMORY_CANTPOINT;
            bank.openMode = mode;
            bank.bigEndian = (flags & 1) != 0;
            bank.compactVorbis = Read32(bank.header + 28) != 0;
            // A stream is decoded even when the compressed mode is asked for as well.
            bank.compressed = (mode & MODE_CREATECOMPRESSEDSAMPLE) != 0 && (mode & MODE_CREATESTREAM) == 0;
            bank.dataStart = unsigned(dataStart);
            bank.dataSize = unsigned(dataSize);
            bank.bankCount = bankCount;
            dynamic_array<uint8_t> included(kMemAudio);
            dynamic_array<unsigned int> offsets(kMemAudio);
            // Left uninitialised because each element is written before it is read:
            // IncludedSamples fills all the flags, and ReadSamples sets the offsets that
            // SizeSamples uses after it has succeeded.
            included.resize_uninitialized(size_t(bankCount));
            offsets.resize_uninitialized(size_t(bankCount));
            Result result = IncludedSamples(info, bankCount, included.data(), bank.count);
            if (result != OK)
                return result;
            // Lives until this function returns, so a bank without a GUID keeps the mutex through
            // reading, parsing and the creation of the decoder.
            HeldGlobalMutex held;
            if (!HasGuid(bank))
                held.Hold();
            const uint32_t readNames = (mode & MODE_LOWMEM) != 0 ? 0 : uint32_t(namesSize);
            result = LoadBlock(state, bank, headerSize, uint32_t(headersSize) + readNames, first);
            if (result != OK)
                return result;
            bank.samples = static_cast<Sample*>(KitAllocate(sizeof(Sample) * size_t(bank.count), MEMORY_NORMAL, kSource));
            if (bank.samples == nullptr)
                return ERR_MEMORY;
            // Close looks at setupRegistered in each entry, including those that a failed
            // ReadSamples did not reach, so the table must be zero before the first header is
            // parsed.
            std::memset(bank.samples, 0, sizeof(Sample) * size_t(bank.count));
            result = ReadSamples(state, bank, included.data(), uint32_t(headersSize), readNames, offsets.data());
            if (result == OK)
                result = SizeSamples(bank, offsets.data());
            if (result != OK)
                return result;
            if (bank.mode == kModeVorbis)
            {
                bank.vorbis = KitNew<FsbVorbisDecoder>(MEMORY_NORMAL, kSource);
                if (bank.vorbis == nullptr)
                    return ERR_MEMORY;
                bank.vorbis->SetPacketPrefix(bank.compactVorbis ? 2 : 4, bank.compactVorbis ? 2 : 20);
            }
            // Checked after the parse because widest is known only then. PCM kept in this mode may
            // have any number of channels; the other formats are limited to two.
            if (bank.compressed && bank.mode != kModePCM8 && bank.mode != kModePCM16 && bank.mode != kModeFloat && bank.widest > 2)
                return ERR_TOOMANYCHANNELS;
            state->numSubSounds = bank.count;
            // The list was honoured: the caller's is spent.
            if (info != nullptr && bank.count != bankCount)
            {
                // The header now gives the number of samples taken. The cache key was copied
                // earlier and is not touched by this. A list that names every sample leaves the
                // count unchanged, so it does not come here and stays with the caller.
                Put32(bank.header + 8, uint32_t(bank.count));
                info->inclusionlist = nullptr;
                info->inclusionlistnum = 0;
            }
            // The zeroed bank has 0 here, which is a valid sample index; -1 matches none.
            bank.current = -1;
            return OK;
        }

        // Also cleans up after an open that failed at any step, going by which pointers and flags
        // were set. A second call finds no bank and returns OK.
        Result Close(CodecState* state)
        {
            Bank* bank = static_cast<Bank*>(state->pluginData);
            if (bank == nullptr)
                return OK;
            // The decoder's state is freed through its setup's layout, so it
            // goes before the bank gives the setups back.
            KitDelete(bank->vorbis, MEMORY_NORMAL, kSource);
            CloseMpeg(*bank);
            // An open can fail with count set but no table allocated, hence the test of the
            // pointer in the loop. Setups are released just for samples that registered one.
            for (int i = 0; bank->samples != nullptr && i < bank->count; ++i)
                if (bank->samples[i].setupRegistered)
                    FsbVorbisSetupCache::Release(bank->samples[i].setupId);
            KitFree(bank->samples, MEMORY_NORMAL, kSource);
            // Set for borrowers of a shared block, and for a first opener even when its open
            // failed, since Finish does not give up the reference.
            if (bank->cacheEntry != nullptr)
                Fsb5SampleHeaderCache::Release(bank->cacheEntry);
            KitFree(bank->ownBlock, MEMORY_NORMAL, kSource);
            KitDelete(bank, MEMORY_NORMAL, kSource);
            state->pluginData = nullptr;
            return OK;
        }

        Result Open(CodecState* state, Mode mode, CreateSoundExInfo* info)
        {
            Bank* bank = KitNew<Bank>(MEMORY_NORMAL, kSource);
            if (bank == nullptr)
                return ERR_MEMORY;
            // Every pointer, flag and count starts at zero, which Close relies on to tell what was
            // built.
            std::memset(static_cast<void*>(bank), 0, sizeof(Bank));
            // Attached before the open does its work, so that Close can find and free a bank that
            // was only partly opened.
            state->pluginData = bank;
            bool first = false;
            const Result result = OpenBank(state, *bank, mode, info, first);
            // Whatever the outcome, the first opener's waiters go on: with
            // its block, or to read their own.
            if (first)
            {
                // The block is handed over after the whole open has succeeded, so waiters do not
                // get one whose headers failed to parse. From then on the cache owns it, and
                // ownBlock is cleared to keep Close from freeing it a second time.
                Fsb5SampleHeaderCache::Finish(bank->cacheEntry, result == OK ? bank->ownBlock : nullptr);
                if (result == OK)
                    bank->ownBlock = nullptr;
            }
            return result;
        }

        // Null for an index the open took no sample for.
        const Sample* SampleOf(const Bank& bank, int index) { return index >= 0 && index < bank.count ? &bank.samples[index] : nullptr; }

        Result GetWaveFormat(CodecState* state, int index, CodecWaveFormat* format)
        {
            const Bank& bank = BankOf(state);
            const Sample* found = SampleOf(bank, index);
            if (found == nullptr || format == nullptr)
                return ERR_INVALID_PARAM;
            const Sample& sample = *found;
            *format = CodecWaveFormat{};
            std::memcpy(format->name, sample.name, kNameLength);
            format->format = OutputFormat(bank);
            // A stream's reads are widened to the bank's widest sample.
            format->channels = (bank.openMode & MODE_CREATESTREAM) != 0 ? bank.widest : sample.channels;
            format->frequency = sample.rate;
            // For ADPCM this is the size of a stored block, otherwise the bytes of one output
            // frame. A 16-bit mono sample streamed from a bank whose widest sample has six
            // channels gives 12.
            format->blockAlign = format->format == SOUND_FORMAT_IMAADPCM ? AdpcmBlockBytes(sample) : PCMBytesPerSample(format->format) * unsigned(format->channels);
            format->lengthPCM = sample.lengthPCM;
            // ADPCM reports its stored bytes; the other formats report the size after decoding and
            // widening, not the size in the bank.
            format->lengthBytes = format->format == SOUND_FORMAT_IMAADPCM ? sample.dataLength : sample.lengthPCM * format->blockAlign;
            // A loop of no length stands for the whole sample.
            const unsigned int last = sample.lengthPCM == 0 ? 0 : sample.lengthPCM - 1;
            // The loop end is inclusive. In a sample of 100 frames the last is 99: a loop from 20
            // to 99 is kept, while 20 to 100 or 30 to 30 is replaced by 0 to 99.
            const bool loops = sample.loop && sample.loopEnd > sample.loopStart && sample.loopEnd <= last;
            format->loopStart = loops ? sample.loopStart : 0;
            format->loopEnd = loops ? sample.loopEnd : last;
            format->mode = MODE_SOFTWARE;
            format->channelMask = sample.channelMask;
            return OK;
        }

        // The sample's sync points on its kit sound.
        Result SoundCreate(CodecState* state, int subsound, Sound* sound)
        {
            const Sample* found = SampleOf(BankOf(state), subsound);
            if (found == nullptr || sound == nullptr)
                return ERR_INVALID_PARAM;
            const Sample& sample = *found;
            if (sample.syncPoints == nullptr)
                return OK;
            // Type 4 entries hold a 32-bit frame followed by a name; other types hold the frame
            // alone.
            const uint32_t entryBytes = sample.syncPointType == 4 ? kSyncPointEntryBytes : 4;
            // Bytes left over that do not make a full entry are ignored: 10 bytes of 4-byte
            // entries give two points.
            for (uint32_t at = 0; at + entryBytes <= sample.syncPointBytes; at += entryBytes)
            {
                // One byte longer than what is copied and zeroed, so the name is terminated even
                // when it fills the whole field.
                char name[kNameLength + 1] = {};
                if (sample.syncPointType == 4)
                    std::memcpy(name, sample.syncPoints + at + 4, kNameLength);
                // The first failure ends the loop, and the points added before it stay on the
                // sound.
                const Result added = sound->addSyncPoint(Read32(sample.syncPoints + at), TIMEUNIT_PCM, sample.syncPointType == 4 ? name : nullptr, nullptr);
                if (added != OK)
                    return added;
            }
            return OK;
        }

        Result GetHash(CodecState* state, uint64_t* hash)
        {
            if (hash == nullptr)
                return ERR_INVALID_PARAM;
            *hash = BankOf(state).hash;
            return OK;
        }

        Result GetCodecData(CodecState* state, int subsound, const void** data, unsigned int* size)
        {
            const Sample* sample = SampleOf(BankOf(state), subsound);
            if (sample == nullptr || data == nullptr || size == nullptr)
                return ERR_INVALID_PARAM;
            // Having no codec data is reported as ERR_FORMAT, apart from a bad index or a null
            // pointer. On success the caller gets the bank's own pointer, not a copy, and must not
            // free it.
            if (sample->codecData == nullptr)
                return ERR_FORMAT;
            *data = sample->codecData;
            *size = sample->codecDataBytes;
            return OK;
        }

        Result Reset(CodecState* state)
        {
            // The kit resets before every seek: nothing decoded for the old
            // position may be handed out after it. The MPEG and Vorbis
            // decoders start afresh in their own seeks.
            Bank& bank = BankOf(state);
            bank.bufferedFrames = 0;
            bank.bufferedFrame = 0;
            std::memset(bank.adpcmFrames, 0, sizeof(bank.adpcmFrames));
            return OK;
        }

        Result CanPoint(CodecState* state)
        {
            const Bank& bank = BankOf(state);
            // ADPCM and MPEG are refused whatever mode the bank was opened in, even when ADPCM
            // blocks are handed out as stored.
            return bank.mode == kModeImaAdpcm || bank.mode == kModeMpeg ? ERR_MEMORY_CANTPOINT : OK;
        }

        // Once per reader: the sample table, the header block (counted by
        // each reader that uses it) and the decoders' buffers.
        Result GetMemoryUsed(CodecState* state)
        {
            Bank& bank = BankOf(state);
            // Without a callback the bank is not marked as counted, so a later call that has one
            // still reports it.
            if (bank.memoryCounted || state->trackMemory == nullptr)
                return OK;
            bank.memoryCounted = true;
            unsigned int bytes = unsigned(sizeof(Sample)) * unsigned(bank.count) + Read32(bank.header + 12) + Read32(bank.header + 16);
            if (bank.mode == kModeImaAdpcm)
                bytes += unsigned(sizeof(bank.adpcmBlock) + sizeof(bank.adpcmFrames));
            if (bank.vorbis != nullptr)
                bytes += 6160u * unsigned(bank.widest) + 96u;
            // Counts every entry in the cache, not just this bank's: with three entries alive, 288
            // bytes are added.
            bytes += kCacheEntryBytes * unsigned(Fsb5SampleHeaderCache::GetEntryCount());
            state->trackMemory(state, kCodecMemoryType, bytes);
            return OK;
        }
    }
}

// The description is a function-local static, built on the first call even when threads race for
// it, and each caller gets the same object. The callbacks are listed by position, so their order
// has to follow the fields of CodecDescription.
const AudioKit::CodecDescription& Fsb5CodecDescription()
{
    static const AudioKit::CodecDescription description = {
        "Bank FSB5",
        0x10100,
        0,
        AudioKit::TimeUnit(AudioKit::TIMEUNIT_PCM | AudioKit::TIMEUNIT_PCMBYTES),
        AudioKit::SOUND_TYPE_FSB,
        Fsb5::Open,
        Fsb5::Close,
        Fsb5::Read,
        Fsb5::SetPosition,
        Fsb5::GetPosition,
        Fsb5::SoundCreate,
        Fsb5::GetWaveFormat,
        Fsb5::Reset,
        Fsb5::CanPoint,
        Fsb5::GetMemoryUsed,
        Fsb5::GetHash,
        Fsb5::GetCodecData,
    };
    return description;
}

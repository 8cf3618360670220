// The bank codec beyond plain decoding: MPEG samples, the header blocks
// banks of one header share, streams widened to the widest sample, channel
// masks, sync points, inclusion lists, the hash, codec data, and IMA ADPCM
// kept compressed.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>
#include "Platform/AudioKit/AudioKitMpegFixture.h"
#include "Platform/AudioKit/AudioKitOggFixture.h"
#include "Platform/AudioKit/AudioKitTestSupport.h"
#include "Platform/AudioKit/Channel.h"
#include "Runtime/Audio/Banks/BankTestSupport.h"
#include "Runtime/Audio/Banks/Fsb5Codec.h"
#include "Runtime/Audio/Banks/Fsb5SampleHeaderCache.h"
#include "tools/AudioBanks/BankWriter.h"

namespace
{
    using namespace AudioKit;

    // Samples are interleaved: i / channels is the frame and i % channels the channel, whose
    // number is added to the phase in radians. With two channels, index 5 is frame 2 of channel 1,
    // 0.4 * sin(2 * step + 1). The channels therefore differ, so a swapped or dropped one shows in
    // a comparison, and the peak of 0.4 leaves room below full scale.
    std::vector<float> Wave(int channels, size_t frames, float step)
    {
        std::vector<float> out(frames * size_t(channels));
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = 0.4f * std::sin(step * float(i / size_t(channels)) + float(i % size_t(channels)));
        return out;
    }

    // Sets name, channels and frames; the rate and the rest keep the defaults of BankSample, and a
    // test that needs a speaker map or sync points adds them to the returned value.
    BankSample PCMSample(const char* name, int channels, size_t frames)
    {
        BankSample sample;
        sample.name = name;
        sample.channels = channels;
        sample.frames = Wave(channels, frames, 0.03f);
        return sample;
    }

    // Adds up the 60-byte header, the sample headers (size at byte 12) and the names (size at byte
    // 16), both little-endian words. It holds for banks with the 60-byte header and needs at least
    // 20 bytes to read from.
    size_t DataStart(const std::vector<uint8_t>& bank)
    {
        const auto word = [&bank](size_t at) { return size_t(bank[at]) | size_t(bank[at + 1]) << 8 | size_t(bank[at + 2]) << 16 | size_t(bank[at + 3]) << 24; };
        return 60 + word(12) + word(16);
    }

    // The bank opened through the codec's own callbacks.
    struct OpenedBank
    {
        // The constructor asserts nothing and keeps the outcome in result, so that tests can also
        // expect a failure. The source is a member because the codec reads through its state until
        // the close.
        OpenedBank(std::vector<uint8_t> bank, Mode mode, CreateSoundExInfo* info = nullptr) : source(std::move(bank))
        {
            result = codec.open(&source.state, mode, info);
        }
        // Runs after a failed open too: the codec attaches its bank to the state before anything
        // in it can fail, and the close frees as much as was built.
        ~OpenedBank() { codec.close(&source.state); }
        // The position is in frames, but the amount is in 16-bit values over all channels, so 200
        // values of a stereo sample are 100 frames. The codec counts in bytes, hence the doubling
        // and halving. A short read gives a shorter vector, which callers catch by comparing the
        // size or the contents.
        std::vector<int16_t> Read(int subsound, unsigned int frame, size_t samples)
        {
            std::vector<int16_t> out(samples);
            unsigned int got = 0;
            EXPECT_EQ(OK, codec.setPosition(&source.state, subsound, frame, TIMEUNIT_PCM));
            EXPECT_EQ(OK, codec.read(&source.state, out.data(), unsigned(out.size() * 2), &got));
            out.resize(got / 2);
            return out;
        }
        CodecWaveFormat Format(int subsound)
        {
            CodecWaveFormat format{};
            EXPECT_EQ(OK, codec.getWaveFormat(&source.state, subsound, &format));
            return format;
        }
        const CodecDescription& codec = Fsb5CodecDescription();
        BankMemorySource source;
        Result result = OK;
    };

    // The reference is a decode of the encoded frames, not the wave that went in, because MPEG is
    // lossy and the wave would not come back bit for bit. The samples are compared first as whole
    // sounds through the kit, then by a seek through the codec's callbacks.
    TEST(Fsb5BankFeatures, MpegSamplesDecodeToLibmpg123sDecodeOfTheSameFramesAndSeekExactly)
    {
        const struct
        {
            int channels;
            int rate;
        } cases[] = { { 1, 44100 }, { 2, 48000 } };
        std::vector<BankSample> samples;
        std::vector<std::vector<int16_t>> references;
        for (const auto& c : cases)
        {
            BankSample sample;
            sample.name = "mpeg";
            sample.channels = c.channels;
            sample.rate = c.rate;
            sample.frames = Wave(c.channels, 5000, 0.02f);
            references.push_back(DecodeMpegAudioReference(MakeMpegAudio(c.channels, c.rate, sample.frames)));
            // The decode has to run past the 5000 frames that went in, so the size check further
            // down covers whole MPEG frames and not just the length of the wave.
            ASSERT_GT(references.back().size(), 5000u * unsigned(c.channels));
            samples.push_back(sample);
        }
        BankLayout layout;
        layout.mode = 11;
        const std::vector<uint8_t> bank = WriteSoundBank(layout, samples);
        ScopedSystem system;
        ASSERT_EQ(OK, system->registerCodec(&Fsb5CodecDescription(), nullptr, 100));
        Sound* sound = nullptr;
        ASSERT_EQ(OK, OpenBankSound(system.Get(), bank.data(), bank.size(), &sound));
        for (size_t i = 0; i < samples.size(); ++i)
        {
            Sound* sub = nullptr;
            ASSERT_EQ(OK, sound->getSubSound(int(i), &sub));
            const std::vector<float> frames = SoundTestAccess::Frames(*sub);
            ASSERT_EQ(references[i].size(), frames.size()) << i;
            // Differences are counted and checked once for each sample, so a broken decoder gives
            // one failure and not thousands. Comparing floats with != is exact here: a 16-bit
            // value divided by 32768 has an exact float.
            size_t differing = 0;
            for (size_t f = 0; f < frames.size(); ++f)
                differing += frames[f] != float(references[i][f]) / 32768.0f ? 1 : 0;
            EXPECT_EQ(0u, differing) << i;
        }
        sound->release();
        OpenedBank opened(bank, MODE_CREATESTREAM);
        ASSERT_EQ(OK, opened.result);
        // Frame 3000 of a stereo sample starts at value 6000 of the interleaved reference, and 200
        // values are 100 frames, hence the range 6000 to 6200. The frame lies well inside the
        // stream, so the decoder cannot get there by starting over at zero.
        const std::vector<int16_t> seeked = opened.Read(1, 3000, 200);
        EXPECT_EQ(std::vector<int16_t>(references[1].begin() + 6000, references[1].begin() + 6200), seeked) << "a seek to frame 3000 of the stereo sample";
        EXPECT_EQ(ERR_MEMORY_CANTPOINT, opened.codec.canPoint(&opened.source.state));
    }

    TEST(Fsb5BankFeatures, AnMpegSampleWhoseDataDoesNotOpenReadsAsDamagedAndNeverThroughAHalfOpenDecoder)
    {
        BankSample sample;
        sample.name = "mpeg";
        sample.frames = Wave(1, 5000, 0.02f);
        BankLayout layout;
        layout.mode = 11;
        std::vector<uint8_t> bank = WriteSoundBank(layout, { sample });
        // The sample's frames overwritten: no MPEG frame left in them.
        const size_t dataStart = 60 + size_t(bank[12] | bank[13] << 8) + size_t(bank[16] | bank[17] << 8);
        // The sizes above are put together from their two low bytes, which is enough while each
        // section stays below 65536 bytes. This check makes sure there is sample data left to
        // overwrite.
        ASSERT_LT(dataStart, bank.size());
        // The header and the sample headers stay as written, so the open still succeeds, and the
        // damage shows first when a seek opens the decoder on the data.
        std::fill(bank.begin() + std::ptrdiff_t(dataStart), bank.end(), uint8_t(0));
        // A stream reads on after a failed seek: the read answers, it does
        // not decode through what the failed open left.
        OpenedBank opened(bank, MODE_CREATESTREAM);
        ASSERT_EQ(OK, opened.result);
        EXPECT_EQ(ERR_FILE_BAD, opened.codec.setPosition(&opened.source.state, 0, 0, TIMEUNIT_PCM));
        std::vector<int16_t> out(512);
        unsigned int got = 0;
        EXPECT_EQ(ERR_FILE_BAD, opened.codec.read(&opened.source.state, out.data(), unsigned(out.size() * 2), &got));
        EXPECT_EQ(0u, got);
    }

    TEST(Fsb5BankFeatures, BanksOfOneHeaderWithAGuidShareTheirHeaderBlockAndEitherOutlivesTheOther)
    {
        // The cache is shared by the whole process, so the test compares with the count it found
        // and does not expect it to start at zero.
        const int before = Fsb5SampleHeaderCache::GetEntryCount();
        BankLayout layout;
        for (uint8_t i = 0; i < 16; ++i)
            layout.guid[i] = uint8_t(i + 1);
        const std::vector<uint8_t> bank = WriteSoundBank(layout, { PCMSample("a", 1, 100), PCMSample("b", 2, 50) });
        // Both orders matter: the first opener read the block and handed it to the cache, the
        // second borrowed it. Closing either must leave the block in place for the other.
        for (int closedFirst : { 0, 1 })
        {
            auto first = std::make_unique<OpenedBank>(bank, MODE_CREATESAMPLE);
            auto second = std::make_unique<OpenedBank>(bank, MODE_CREATESAMPLE);
            ASSERT_EQ(OK, first->result);
            ASSERT_EQ(OK, second->result);
            EXPECT_EQ(before + 1, Fsb5SampleHeaderCache::GetEntryCount());
            std::unique_ptr<OpenedBank>& kept = closedFirst == 0 ? second : first;
            (closedFirst == 0 ? first : second).reset();
            // One holder is left, so the entry stays; it goes with the last close, which the count
            // after kept.reset() confirms.
            EXPECT_EQ(before + 1, Fsb5SampleHeaderCache::GetEntryCount());
            CodecWaveFormat format = kept->Format(1);
            EXPECT_EQ(2, format.channels);
            EXPECT_STREQ("b", format.name);
            EXPECT_EQ(100u, kept->Read(1, 0, 100).size()) << "all 50 stereo frames";
            kept.reset();
            EXPECT_EQ(before, Fsb5SampleHeaderCache::GetEntryCount());
        }
        // Without a GUID nothing is shared.
        {
            OpenedBank alone(WriteSoundBank(BankLayout(), { PCMSample("a", 1, 100) }), MODE_CREATESAMPLE);
            EXPECT_EQ(OK, alone.result);
            EXPECT_EQ(before, Fsb5SampleHeaderCache::GetEntryCount());
        }
        // A first open that fails leaves no entry to wait on: the next open
        // of the bank reads it again and fails alike.
        std::vector<uint8_t> damaged = bank;
        // Byte 60 is the first byte of the first sample header. The mask 0x1E clears bits 1 to 4,
        // and 11 << 1 (0x16) puts the code in their place. The cache key is taken from the bank
        // header, which is unchanged, so this relies on the earlier banks being closed: a live
        // entry would supply the undamaged block.
        damaged[60] = uint8_t((damaged[60] & ~0x1E) | (11 << 1));
        // The second attempt is the real check: had the first left its entry in the loading state,
        // this open would wait for a block that nobody delivers.
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            OpenedBank failed(damaged, MODE_CREATESAMPLE);
            EXPECT_EQ(ERR_INTERNAL, failed.result) << "frequency code 11, attempt " << attempt;
        }
        EXPECT_EQ(before, Fsb5SampleHeaderCache::GetEntryCount());
    }

    // A source whose read of the sample headers waits for the test's word
    // (at most 5 s), then comes back short: a first open that fails while
    // another opener of the bank waits for it.
    struct StallingSource : BankMemorySource
    {
        // Swaps the read callback in the state that the base class set up. The callback is static
        // and gets back to this object through Of(), so the downcast in it holds because the
        // callback is installed here alone.
        explicit StallingSource(std::vector<uint8_t> data) : BankMemorySource(std::move(data)) { state.fileRead = &StallingRead; }
        static Result StallingRead(CodecState* s, void* buffer, unsigned int size, unsigned int* got)
        {
            StallingSource& self = static_cast<StallingSource&>(Of(s));
            // The first read fetches the bank header and must succeed, since the codec needs the
            // GUID from it to claim the cache entry. The second is the read of the sample headers,
            // which stalls while that entry is still loading.
            if (++self.reads < 2)
                return Read(s, buffer, size, got);
            // Tells the test thread that the first opener now owns the loading entry. A promise
            // takes one value, so this relies on the codec giving up after the failed read and not
            // reading a third time.
            self.stalled.set_value();
            self.release.get_future().wait_for(std::chrono::seconds(5));
            *got = 0;
            return ERR_FILE_EOF;
        }
        int reads = 0;
        std::promise<void> stalled;
        std::promise<void> release;
    };

    // The first opener claims the cache entry and stalls in its read, the second finds the entry
    // loading and waits, then the first is made to fail. The second must wake up and read the same
    // bank through its own source.
    TEST(Fsb5BankFeatures, AWaiterOnAFirstOpenThatFailsReadsTheBankItselfAndNeverWaitsForGood)
    {
        const int before = Fsb5SampleHeaderCache::GetEntryCount();
        BankLayout layout;
        // One byte other than zero is enough for the codec to take the bank as having a GUID and
        // so to use the cache.
        layout.guid[0] = 0x42;
        const std::vector<uint8_t> bank = WriteSoundBank(layout, { PCMSample("a", 1, 100) });
        StallingSource first(bank);
        std::future<void> stalled = first.stalled.get_future();
        Result firstResult = OK;
        std::thread opener([&] { firstResult = Fsb5CodecDescription().open(&first.state, MODE_CREATESAMPLE, nullptr); });
        ASSERT_EQ(std::future_status::ready, stalled.wait_for(std::chrono::seconds(5)));
        Result secondResult = ERR_INTERNAL;
        BankMemorySource second(bank);
        // A thread's join has no time limit, so the second opener reports through a promise whose
        // future can be waited on for at most five seconds.
        std::promise<void> secondDone;
        std::future<void> secondFinished = secondDone.get_future();
        std::thread waiter([&] {
            secondResult = Fsb5CodecDescription().open(&second.state, MODE_CREATESAMPLE, nullptr);
            secondDone.set_value();
        });
        // Give the second opener time to find the loading entry.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        first.release.set_value();
        opener.join();
        if (secondFinished.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
        {
            // It waits for good: fail the run rather than hang it.
            ADD_FAILURE() << "the second opener still waits";
            // The stuck thread can be neither joined nor stopped, and destroying a joinable
            // std::thread calls std::terminate. _Exit ends the process without running
            // destructors.
            std::_Exit(1);
        }
        // The two results are plain variables written by the threads; reading them after the joins
        // is what makes that correct without a lock.
        waiter.join();
        EXPECT_EQ(ERR_FILE_BAD, firstResult);
        EXPECT_EQ(OK, secondResult);
        CodecWaveFormat format{};
        EXPECT_EQ(OK, Fsb5CodecDescription().getWaveFormat(&second.state, 0, &format));
        EXPECT_STREQ("a", format.name);
        // The failed open is closed as well: its bank still holds a reference to the cache entry,
        // and the count would not come back to its start without this.
        Fsb5CodecDescription().close(&first.state);
        Fsb5CodecDescription().close(&second.state);
        EXPECT_EQ(before, Fsb5SampleHeaderCache::GetEntryCount());
    }

    // Mono is repeated in each output channel, while a stereo sample keeps its two channels and
    // gets silence in the other four. The masks are checked on a bank opened as a sample, where
    // nothing is widened.
    TEST(Fsb5BankFeatures, AStreamWidensEachSampleToTheBanksWidestAndMasksFollowTheChannels)
    {
        const struct
        {
            const char* name;
            std::vector<BankSample> samples;
            int widest;
        } cases[] = {
            { "mono in stereo", { PCMSample("mono", 1, 64), PCMSample("stereo", 2, 64) }, 2 },
            { "stereo in six channels", { PCMSample("stereo", 2, 64), PCMSample("six", 6, 64) }, 6 },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            const std::vector<uint8_t> bank = WriteSoundBank(BankLayout(), c.samples);
            OpenedBank opened(bank, MODE_CREATESTREAM);
            ASSERT_EQ(OK, opened.result);
            const int channels = c.samples[0].channels;
            EXPECT_EQ(c.widest, opened.Format(0).channels);
            // Asks for 64 frames at the widened size: a mono sample in a stereo bank gives 128
            // values although it stores 64.
            const std::vector<int16_t> frames = opened.Read(0, 0, size_t(c.widest) * 64);
            ASSERT_EQ(size_t(c.widest) * 64, frames.size());
            for (size_t f = 0; f < 64; ++f)
                for (int k = 0; k < c.widest; ++k)
                {
                    const float source = c.samples[0].frames[f * size_t(channels) + size_t(channels == 1 ? 0 : k)];
                    const int16_t expected = channels == 1 || k < channels ? int16_t(std::lrint(source * 32767.0f)) : int16_t(0);
                    EXPECT_EQ(expected, frames[f * size_t(c.widest) + size_t(k)]) << "frame " << f << " channel " << k;
                }
        }
        BankSample mapped = PCMSample("mapped", 2, 16);
        mapped.speakerMap = 1;
        OpenedBank masks(WriteSoundBank(BankLayout(), { PCMSample("six", 6, 16), PCMSample("four", 4, 16), mapped, PCMSample("mono", 1, 16) }), MODE_CREATESAMPLE);
        ASSERT_EQ(OK, masks.result);
        // The masks in bank order: six channels set the six low bits, four channels set bits 0, 1,
        // 4 and 5 (0x33), the speaker map gives the stereo sample 0x20000000, and mono has no
        // mask.
        const unsigned int expected[] = { 0x3Fu, 0x33u, 0x20000000u, 0u };
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(expected[i], masks.Format(i).channelMask) << i;
            EXPECT_EQ(i == 0 ? 6 : i == 1 ? 4 : i == 2 ? 2 : 1, masks.Format(i).channels) << "a sample keeps its own channels";
        }
    }

    // One bank serves several checks: sync points through the kit's sounds first, then inclusion
    // lists, hash and codec data through the codec's callbacks. A second bank brings the Vorbis
    // data that a PCM bank lacks.
    TEST(Fsb5BankFeatures, SyncPointsInclusionListsTheHashAndCodecDataReachTheKit)
    {
        BankSample named = PCMSample("named", 1, 100);
        named.syncPoints = { { 10, "start" }, { 20, "end" } };
        BankSample bare = PCMSample("bare", 1, 100);
        bare.syncPoints = { { 5, "" } };
        // Stores the points without names, which takes the codec through its other entry size. The
        // kit is then expected to report an empty name.
        bare.namedSyncPoints = false;
        BankLayout layout;
        layout.hash = 0x1122334455667788ull;
        const std::vector<uint8_t> bank = WriteSoundBank(layout, { named, bare, PCMSample("third", 2, 10) });
        ScopedSystem system;
        ASSERT_EQ(OK, system->registerCodec(&Fsb5CodecDescription(), nullptr, 100));
        Sound* sound = nullptr;
        ASSERT_EQ(OK, OpenBankSound(system.Get(), bank.data(), bank.size(), &sound));
        const struct
        {
            int subsound;
            unsigned int frame;
            const char* name;
        } points[] = { { 0, 10, "start" }, { 0, 20, "end" }, { 1, 5, "" } };
        for (int subsound = 0; subsound < 2; ++subsound)
        {
            Sound* sub = nullptr;
            ASSERT_EQ(OK, sound->getSubSound(subsound, &sub));
            int count = 0;
            EXPECT_EQ(OK, sub->getNumSyncPoints(&count));
            // Serves as the index of the next point and as the number expected. Comparing it with
            // count afterwards also catches points that the kit has and the table lacks.
            int index = 0;
            for (const auto& point : points)
            {
                if (point.subsound != subsound)
                    continue;
                SyncPoint* found = nullptr;
                ASSERT_EQ(OK, sub->getSyncPoint(index++, &found));
                char name[256] = {};
                unsigned int frame = 0;
                EXPECT_EQ(OK, sub->getSyncPointInfo(found, name, sizeof(name), &frame, TIMEUNIT_PCM));
                EXPECT_EQ(point.frame, frame);
                EXPECT_STREQ(point.name, name);
            }
            EXPECT_EQ(index, count) << subsound;
        }
        sound->release();

        // An inclusion list as long as the subsounds asked for takes those
        // samples, in bank order, and is spent.
        int list[] = { 2, 0 };
        CreateSoundExInfo include{};
        include.inclusionlist = list;
        // This and numsubsounds have to be equal for the codec to use the list; with different
        // values it would take all three samples. The list runs backwards, 2 then 0, to show that
        // its order does not carry over.
        include.inclusionlistnum = 2;
        include.numsubsounds = 2;
        OpenedBank included(bank, MODE_CREATESAMPLE, &include);
        ASSERT_EQ(OK, included.result);
        EXPECT_EQ(2, included.source.state.numSubSounds);
        EXPECT_STREQ("named", included.Format(0).name);
        EXPECT_STREQ("third", included.Format(1).name);
        EXPECT_EQ(2, included.Format(1).channels);
        // The codec clears the list in the caller's own struct, so that struct cannot be used for
        // a second open with the same choice.
        EXPECT_EQ(nullptr, include.inclusionlist);
        // The bank has three samples, so index 0 is valid and 5 is not; one bad index refuses the
        // whole open.
        int outside[] = { 0, 5 };
        CreateSoundExInfo badList{};
        badList.inclusionlist = outside;
        badList.inclusionlistnum = 2;
        badList.numsubsounds = 2;
        EXPECT_EQ(ERR_INVALID_PARAM, OpenedBank(bank, MODE_CREATESAMPLE, &badList).result);

        uint64_t hash = 0;
        EXPECT_EQ(OK, included.codec.getHash(&included.source.state, &hash));
        EXPECT_EQ(0x1122334455667788ull, hash);
        const void* data = nullptr;
        unsigned int size = 0;
        EXPECT_EQ(ERR_FORMAT, included.codec.getCodecData(&included.source.state, 0, &data, &size)) << "PCM carries no codec data";
        EXPECT_EQ(OK, included.codec.canPoint(&included.source.state));
        // A Vorbis sample's codec data is its Vorbis chunk.
        BankSample vorbis = EncodeVorbisBankSample("vorbis", 1, 44100, Wave(1, 4410, 0.05f), 0.4f);
        BankLayout vorbisLayout;
        vorbisLayout.mode = 15;
        OpenedBank withSetup(WriteSoundBank(vorbisLayout, { vorbis }), MODE_CREATESAMPLE);
        ASSERT_EQ(OK, withSetup.result);
        ASSERT_EQ(OK, withSetup.codec.getCodecData(&withSetup.source.state, 0, &data, &size));
        // The id is copied from the first four bytes, so the size has to be checked before the
        // memcpy. Copying avoids any demand on the alignment of the pointer that the codec
        // returns.
        ASSERT_GE(size, 8u);
        uint32_t id = 0;
        std::memcpy(&id, data, 4);
        EXPECT_EQ(vorbis.setupId, id);
    }

    TEST(Fsb5BankFeatures, ImaAdpcmKeptCompressedHandsOutItsBlocksAsStored)
    {
        BankLayout layout;
        layout.mode = 7;
        const std::vector<uint8_t> bank = WriteSoundBank(layout, { PCMSample("adpcm", 2, 200) });
        OpenedBank opened(bank, MODE_CREATECOMPRESSEDSAMPLE);
        ASSERT_EQ(OK, opened.result);
        const CodecWaveFormat format = opened.Format(0);
        EXPECT_EQ(SOUND_FORMAT_IMAADPCM, format.format);
        // The block of a stereo sample is 72 bytes, 36 for each channel. Kept compressed, the
        // block and not the frame is the unit of alignment.
        EXPECT_EQ(72u, format.blockAlign);
        // Four blocks hold the 200 frames.
        std::vector<uint8_t> blocks(4 * 72);
        unsigned int got = 0;
        ASSERT_EQ(OK, opened.codec.setPosition(&opened.source.state, 0, 0, TIMEUNIT_PCM));
        ASSERT_EQ(OK, opened.codec.read(&opened.source.state, blocks.data(), unsigned(blocks.size()), &got));
        ASSERT_EQ(blocks.size(), got);
        // The bank has one sample, so its data begins right at the start of the data section and
        // can be compared with the file byte for byte.
        EXPECT_EQ(0, std::memcmp(blocks.data(), bank.data() + DataStart(bank), blocks.size()));
        EXPECT_EQ(ERR_MEMORY_CANTPOINT, opened.codec.canPoint(&opened.source.state));
    }

    // The stream decodes on its own thread through its own copy of the
    // state the bank was opened with: the Vorbis decoder reads through
    // that copy, not the opener's.
    TEST(Fsb5BankFeatures, AStreamedVorbisSampleSoundsThroughTheStreamsOwnState)
    {
        BankLayout layout;
        layout.mode = 15;
        // One second of stereo at 44100 Hz.
        const std::vector<uint8_t> bank = WriteSoundBank(layout, { EncodeVorbisBankSample("tune", 2, 44100, Wave(2, 44100, 0.05f), 0.4f) });
        ScopedSystem system;
        ASSERT_EQ(OK, system->registerCodec(&Fsb5CodecDescription(), nullptr, 100));
        Sound* sound = nullptr;
        ASSERT_EQ(OK, OpenBankSound(system.Get(), bank.data(), bank.size(), &sound, MODE_CREATESTREAM));
        Sound* sample = nullptr;
        ASSERT_EQ(OK, sound->getSubSound(0, &sample));
        Channel* channel = nullptr;
        ASSERT_EQ(OK, PlayWhenReady(system, sample, false, &channel));
        std::vector<float> out(8192);
        float loudest = 0.0f;
        // The stream fills on another thread, so the first blocks may be silent. The loop ends at
        // the first value of 0.1, a quarter of the wave's peak, and gives up after 2000 blocks;
        // the sleep in each pass gives the decoding thread time to run.
        for (int block = 0; block < 2000 && loudest < 0.1f; ++block)
        {
            ASSERT_EQ(OK, system->MixBlocks(1, out.data()));
            for (float value : out)
                loudest = std::max(loudest, std::fabs(value));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_GE(loudest, 0.1f);
        sound->release();
    }
}

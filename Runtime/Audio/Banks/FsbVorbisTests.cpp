/*
 * Checks the bank Vorbis decoder, the setup cache and the setup table against libvorbisfile.
 * BankSample encodes one tune and builds from the same packets both the bank bytes with their seek
 * table and the reference samples, so a difference points at the bank path. A setup has to be
 * registered in the process-wide cache before a decoder can select it, and the tests release what
 * they registered, because the entries outlive a single test. ReadAll drains a decoder, and
 * ExpectSameSamples compares what it got with the reference from a given sample on.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>
#include <vorbis/codec.h>
#include "Platform/AudioKit/AudioKitOggFixture.h"
#include "Runtime/Audio/Banks/BankTestSupport.h"
#include "Runtime/Audio/Banks/FsbVorbisCodec.h"
#include "Runtime/Audio/Banks/FsbVorbisSetupCache.h"
#include "Runtime/Audio/Banks/FsbVorbisSetupTable.h"
#include "Runtime/Core/Utilities/CRC32.h"

namespace
{
    constexpr int kRate = 44100;
    constexpr int kChannels = 2;

    // Appends the low width bytes of value, lowest first: 7000 at width 2 becomes 0x58, 0x1B.
    // Higher bytes are dropped, so the value has to fit the width.
    void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, unsigned int width)
    {
        for (unsigned int i = 0; i < width; ++i)
            out.push_back(uint8_t(value >> (8 * i)));
    }

    // A 4-second stereo tune as bank sample bytes in either layout, with its
    // seek table, the setup's id and what libvorbisfile makes of the same
    // packets in Ogg pages.
    struct BankSample
    {
        BankSample(unsigned int prefixWidth, unsigned int prefixSize) : width(prefixWidth), size(prefixSize)
        {
            std::vector<float> samples(size_t(4 * kRate) * kChannels);
            // The left channel is a 330 Hz sine and the right one 440 Hz, so swapped channels or a
            // start that is off by one sample change the values.
            for (size_t i = 0; i < samples.size() / kChannels; ++i)
                for (int c = 0; c < kChannels; ++c)
                    samples[i * kChannels + size_t(c)] = 0.4f * std::sin(2.0f * 3.14159265f * (330.0f + 110.0f * float(c)) * float(i) / float(kRate));
            packets = AudioKit::EncodeVorbisPackets(kChannels, kRate, samples);
            setup = packets.headers.at(2);
            // The id is the CRC of the whole setup packet. The table test holds its entries to the
            // same rule, which is why this id can be found there.
            id = CRCDone(CRCFeed(CRCBegin(), setup.data(), setup.size()));
            reference = AudioKit::DecodeOggVorbisReference(AudioKit::PageVorbisPackets(packets));
            // Restarting at packet j, output begins where packet j's ends.
            std::vector<uint64_t> starts;
            std::vector<size_t> offsets;
            uint64_t position = 0;
            long previous = -1;
            for (size_t j = 0; j < packets.audio.size(); ++j)
            {
                const long block = packets.blockSizes[j];
                // Two neighbouring blocks overlap, and each pair yields a quarter of their summed
                // sizes in frames: 2048 and 2048 give 1024, 256 and 2048 give 576. The first
                // packet has no predecessor and yields nothing, so starts[0] is 0.
                if (previous >= 0)
                    position += uint64_t(previous + block) / 4;
                previous = block;
                starts.push_back(position);
                offsets.push_back(data.size());
                PutLittleEndian(data, uint32_t(packets.audio[j].size()), width);
                // Fills the prefix up to its full size behind the length field. Width 2 and size 2
                // add nothing; width 4 and size 20 add 16 zero bytes.
                data.resize(data.size() + (size - width), 0);
                data.insert(data.end(), packets.audio[j].begin(), packets.audio[j].end());
            }
            // Entry k: the last packet whose output begins by second k + 1.
            for (uint64_t second = 1; second * kRate < position; ++second)
            {
                size_t j = 0;
                // The starts never decrease, so the walk stops at the last packet that begins at
                // or before the mark. For second 1 that is the last start not above frame 44100.
                while (j + 1 < starts.size() && starts[j + 1] <= second * kRate)
                    ++j;
                // An entry is two 32-bit words, the first frame and then the byte offset of the
                // packet's prefix within the sample. SeekEntries divides by these 8 bytes.
                PutLittleEndian(seekTable, uint32_t(starts[j]), 4);
                PutLittleEndian(seekTable, uint32_t(offsets[j]), 4);
            }
        }

        uint32_t SeekEntries() const { return uint32_t(seekTable.size() / 8); }

        unsigned int width;
        unsigned int size;
        AudioKit::VorbisPackets packets;
        std::vector<uint8_t> setup;
        uint32_t id = 0;
        std::vector<int16_t> reference;
        std::vector<uint8_t> data;
        std::vector<uint8_t> seekTable;
    };

    // Collects samples until the decoder reports zero bytes or an error. Both end the loop alike,
    // so a caller notices an early failure only by the number of samples returned.
    std::vector<int16_t> ReadAll(FsbVorbisDecoder& decoder)
    {
        std::vector<int16_t> out;
        int16_t buffer[4096];
        unsigned int got = 0;
        // got counts bytes, so half of it is the number of 16-bit samples.
        while (decoder.Read(buffer, sizeof(buffer), &got) == AudioKit::OK && got > 0)
            out.insert(out.end(), buffer, buffer + got / 2);
        return out;
    }

    // The decoded samples from `from` on agree with the reference as far as
    // both go (libvorbisfile trims the last packet to the stream's end).
    void ExpectSameSamples(const std::vector<int16_t>& reference, size_t from, const std::vector<int16_t>& decoded, const char* what)
    {
        // An assertion in a helper leaves only the helper. It comes first because the subtractions
        // below would wrap around if from lay past the end of the reference.
        ASSERT_LE(from, reference.size()) << what;
        const size_t count = std::min(reference.size() - from, decoded.size());
        EXPECT_GE(decoded.size(), reference.size() - from) << what;
        // Mismatches are counted and reported once, as one wrong offset could otherwise print a
        // failure for nearly each of the samples.
        size_t differing = 0;
        for (size_t i = 0; i < count; ++i)
            differing += decoded[i] != reference[from + i] ? 1 : 0;
        EXPECT_EQ(0u, differing) << what;
    }

    TEST(FsbVorbis, BothLayoutsDecodeToLibvorbisfilesSamplesAndSeekLikeDecodingAndDiscarding)
    {
        const struct
        {
            unsigned int width;
            unsigned int size;
        } layouts[] = { { 2, 2 }, { 4, 20 } };
        for (const auto& layout : layouts)
        {
            const BankSample sample(layout.width, layout.size);
            ASSERT_FALSE(sample.reference.empty());
            ASSERT_GE(sample.SeekEntries(), 3u);
            ASSERT_EQ(AudioKit::OK, FsbVorbisSetupCache::Register(kChannels, kRate, sample.id, nullptr, 0)) << "the encoder's setup is in the table";
            // Bytes before the sample, so the data start counts.
            std::vector<uint8_t> file(100, 0xEE);
            // The sample begins at byte 100, the start passed to Select, while the seek table's
            // offsets count from the sample. A decoder that mixed up the two would read the 0xEE
            // filler.
            file.insert(file.end(), sample.data.begin(), sample.data.end());
            BankMemorySource source(file);
            FsbVorbisDecoder decoder;
            ASSERT_EQ(AudioKit::OK, decoder.SetPacketPrefix(layout.width, layout.size));
            ASSERT_EQ(AudioKit::OK, decoder.Select(&source.state, kChannels, kRate, sample.id, sample.seekTable.data(), sample.SeekEntries(), 100, unsigned(sample.data.size())));
            ExpectSameSamples(sample.reference, 0, ReadAll(decoder), "from the start");
            // Each seek follows a read to the end, so the decoder has to recover from being
            // drained. Frames 44099 and 44101 lie on either side of the first second, the mark
            // that seek entry 0 is built for.
            for (unsigned int target : { 0u, 1000u, unsigned(kRate - 1), unsigned(kRate + 1), unsigned(2.5 * kRate), unsigned(3.9 * kRate) })
            {
                ASSERT_EQ(AudioKit::OK, decoder.SetPosition(target)) << target;
                ExpectSameSamples(sample.reference, size_t(target) * kChannels, ReadAll(decoder), "after a seek");
            }
            // A seek to 2.5 s starts at seek-table entry 1: what lies before
            // that packet is never read.
            uint32_t entryOffset = 0;
            // Entry 1 starts at byte 8 of the table and its offset word at byte 12. It serves
            // second 2, and frame 110250 lies between seconds 2 and 3, so it is the nearest entry
            // before the target.
            std::memcpy(&entryOffset, sample.seekTable.data() + 12, 4);
            std::fill(source.bytes.begin() + 100, source.bytes.begin() + 100 + entryOffset, 0x00);
            ASSERT_EQ(AudioKit::OK, decoder.SetPosition(unsigned(2.5 * kRate)));
            ExpectSameSamples(sample.reference, size_t(2.5 * kRate) * kChannels, ReadAll(decoder), "from entry 1");
            EXPECT_EQ(AudioKit::OK, FsbVorbisSetupCache::Release(sample.id));
        }
    }

    TEST(FsbVorbis, OneIdIsParsedOnceAndLivesUntilItsLastRelease)
    {
        const BankSample sample(2, 2);
        const uint32_t inlineId = 0x5EED0001u;
        const int before = FsbVorbisSetupCache::GetEntryCount();
        ASSERT_EQ(AudioKit::OK, FsbVorbisSetupCache::Register(kChannels, kRate, inlineId, sample.setup.data(), uint32_t(sample.setup.size())));
        // Neither a packet nor a table entry backs this call, so it can succeed only by finding
        // the setup that the first call left in the cache.
        ASSERT_EQ(AudioKit::OK, FsbVorbisSetupCache::Register(kChannels, kRate, inlineId, nullptr, 0)) << "a second bank naming the id";
        EXPECT_EQ(before + 1, FsbVorbisSetupCache::GetEntryCount());
        // A refused call must not count as a user. If it did, the two releases below would leave
        // the entry behind and the final count would be one too high.
        EXPECT_EQ(AudioKit::ERR_FORMAT, FsbVorbisSetupCache::Register(1, kRate, inlineId, nullptr, 0)) << "parsed for two channels";
        EXPECT_EQ(AudioKit::OK, FsbVorbisSetupCache::Release(inlineId));
        BankMemorySource source(sample.data);
        FsbVorbisDecoder decoder;
        // One of the two users is still registered here, so the setup has to be there and decode
        // as before.
        ASSERT_EQ(AudioKit::OK, decoder.Select(&source.state, kChannels, kRate, inlineId, sample.seekTable.data(), sample.SeekEntries(), 0, unsigned(sample.data.size())));
        ExpectSameSamples(sample.reference, 0, ReadAll(decoder), "after the first release");
        EXPECT_EQ(AudioKit::OK, FsbVorbisSetupCache::Release(inlineId));
        EXPECT_EQ(before, FsbVorbisSetupCache::GetEntryCount());
        EXPECT_EQ(AudioKit::ERR_INTERNAL, decoder.Select(&source.state, kChannels, kRate, inlineId, nullptr, 0, 0, unsigned(sample.data.size())));
        EXPECT_EQ(AudioKit::ERR_INTERNAL, FsbVorbisSetupCache::Release(inlineId));
    }

    TEST(FsbVorbis, BadSetupsAndPacketsAnswerTheirResults)
    {
        const BankSample sample(2, 2);
        std::vector<uint8_t> notSetup = sample.setup;
        // The first byte of a Vorbis header packet is its type: 5 marks a setup and 3 a comment
        // header. The rest stays intact, so the type alone causes the refusal.
        notSetup[0] = 3;
        std::vector<uint8_t> brokenCodebook = sample.setup;
        // The first codebook's sync pattern.
        brokenCodebook[8] ^= 0xFF;
        const struct
        {
            const char* name;
            uint32_t id;
            const std::vector<uint8_t>* packet;
            AudioKit::Result expected;
        } setups[] = {
            { "an id neither inline nor in the table", 0x0BADC0DEu, nullptr, AudioKit::ERR_INTERNAL },
            { "a packet that is not a setup", 0x5EED0002u, &notSetup, AudioKit::ERR_FORMAT },
            { "a broken codebook", 0x5EED0003u, &brokenCodebook, AudioKit::ERR_FILE_BAD },
        };
        for (const auto& c : setups)
        {
            const uint8_t* bytes = c.packet != nullptr ? c.packet->data() : nullptr;
            EXPECT_EQ(c.expected, FsbVorbisSetupCache::Register(kChannels, kRate, c.id, bytes, c.packet != nullptr ? uint32_t(c.packet->size()) : 0)) << c.name;
            // A failed registration must leave no entry, and so there is nothing to release.
            EXPECT_EQ(AudioKit::ERR_INTERNAL, FsbVorbisSetupCache::Release(c.id)) << c.name << ": nothing was kept";
        }
        ASSERT_EQ(AudioKit::OK, FsbVorbisSetupCache::Register(kChannels, kRate, sample.id, nullptr, 0));
        // A packet longer than any a bank may hold.
        std::vector<uint8_t> tooLong = { 0x58, 0x1B };
        // The prefix reads 0x1B58, which is 7000, and 7000 bytes do follow. The data is therefore
        // not cut short, and the length itself is what Read has to refuse.
        tooLong.resize(2 + 7000, 0);
        BankMemorySource longSource(tooLong);
        FsbVorbisDecoder decoder;
        // Selecting succeeds because the packet's length comes to light only when Read reaches it.
        ASSERT_EQ(AudioKit::OK, decoder.Select(&longSource.state, kChannels, kRate, sample.id, nullptr, 0, 0, unsigned(tooLong.size())));
        int16_t buffer[256];
        unsigned int got = 0;
        EXPECT_EQ(AudioKit::ERR_INTERNAL, decoder.Read(buffer, sizeof(buffer), &got));
        EXPECT_EQ(AudioKit::ERR_INTERNAL, decoder.SetPacketPrefix(5, 20));
        // Cut every 997 bytes: the samples end where the packets end.
        for (size_t cut = 0; cut < sample.data.size(); cut += 997)
        {
            // The first cut is 0, an empty sample, which has to be selectable too. The seek table
            // is that of the full sample, so its later offsets can point past the cut.
            BankMemorySource cutSource(std::vector<uint8_t>(sample.data.begin(), sample.data.begin() + cut));
            ASSERT_EQ(AudioKit::OK, decoder.Select(&cutSource.state, kChannels, kRate, sample.id, sample.seekTable.data(), sample.SeekEntries(), 0, unsigned(cut)));
            // The allowance of 2048 frames covers the tail that libvorbisfile trims from the
            // reference but the bank decoder still delivers.
            EXPECT_LE(ReadAll(decoder).size(), sample.reference.size() + 2048u * kChannels) << cut;
            EXPECT_NE(AudioKit::OK, decoder.SetPosition(unsigned(5 * kRate))) << "past the seek table";
        }
        EXPECT_EQ(AudioKit::OK, FsbVorbisSetupCache::Release(sample.id));
    }

    TEST(FsbVorbisSetupTable, IdsAreUniqueAndEveryPacketRebuildsToItsIdAndParses)
    {
        ASSERT_GT(kFsbVorbisSetupTableCount, 0u);
        std::set<uint32_t> ids;
        std::vector<uint8_t> scratch(kFsbVorbisSetupTableLongest);
        for (size_t i = 0; i < kFsbVorbisSetupTableCount; ++i)
        {
            const FsbVorbisSetupTableEntry& entry = kFsbVorbisSetupTableEntries[i];
            EXPECT_TRUE(ids.insert(entry.id).second) << i;
            // The search returns the first match, so a repeated id would lead to the earlier entry
            // and fail here as well.
            EXPECT_EQ(&entry, FindFsbVorbisSetup(entry.id));
            if (entry.base != nullptr)
            {
                EXPECT_GE(entry.patchLength, 1u) << i;
                EXPECT_LE(entry.patchLength, 33u) << i;
            }
            const uint8_t* packet = GetFsbVorbisSetupPacket(entry, scratch.data(), scratch.size());
            ASSERT_NE(nullptr, packet) << i;
            // The checksum runs over the rebuilt packet, so a patch put at the wrong offset or
            // onto the wrong base shows up as a different id.
            EXPECT_EQ(entry.id, CRCDone(CRCFeed(CRCBegin(), packet, entry.length))) << i;
            // A setup parses for the channel count it was made for.
            const bool mono = FsbVorbisSetupCache::Register(1, kRate, entry.id, nullptr, 0) == AudioKit::OK;
            // Each success is released at once. Otherwise the entry would stay in the cache,
            // parsed for one channel, and later tests would find it there.
            if (mono)
            {
                EXPECT_EQ(AudioKit::OK, FsbVorbisSetupCache::Release(entry.id));
            }
            // Two channels are tried only after one was refused, and one of the two has to work.
            const bool stereo = !mono && FsbVorbisSetupCache::Register(2, kRate, entry.id, nullptr, 0) == AudioKit::OK;
            if (stereo)
            {
                EXPECT_EQ(AudioKit::OK, FsbVorbisSetupCache::Release(entry.id));
            }
            EXPECT_TRUE(mono || stereo) << i;
        }
    }
}

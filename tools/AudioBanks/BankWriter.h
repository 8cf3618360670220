#pragma once
// Writes FSB5 sound banks for the data builder and the tests (never used by
// the product): version 1 headers (or version 0 in either header layout),
// samples of 8-bit, 16-bit or float PCM in either byte order, or Vorbis in
// the compact or the extended layout with seek tables and, in the extended
// one, inline setups, or IMA ADPCM, or MPEG audio from the machine's MPEG
// encoder; frequency and channel chunks for what the header word cannot
// say, loop, sync-point and speaker-map chunks, a name table, the GUID and
// the hash.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct BankSample
{
    std::string name;
    int channels = 1;
    int rate = 44100;
    // PCM: the frames as floats, interleaved.
    std::vector<float> frames;
    // Vorbis: the audio packets, their setup's id (and packet, when inline)
    // and the block size of every packet, for the seek table.
    std::vector<std::vector<uint8_t>> packets;
    std::vector<long> blockSizes;
    uint32_t setupId = 0;
    std::vector<uint8_t> inlineSetup;
    // PCM samples per channel the header word claims (0: the real count).
    uint32_t claimedLength = 0;
    bool loop = false;
    uint32_t loopStart = 0;
    uint32_t loopEnd = 0;
    // Sync points (frame, name): with their names (chunk type 4) or
    // without (type 5).
    std::vector<std::pair<uint32_t, std::string>> syncPoints;
    bool namedSyncPoints = true;
    // The speaker map chunk's value; none when negative.
    int speakerMap = -1;
};

struct BankLayout
{
    // The sample format of every sample: 1 PCM8, 2 PCM16, 5 float, 7 IMA
    // ADPCM (our encoder, 36-byte blocks of 64 frames a channel), 11 MPEG
    // (128 kbit/s, the length what the MPEG decoder makes of it), 15 Vorbis.
    uint32_t mode = 2;
    uint32_t version = 1;
    // Version 0: the 64-byte header layout (hash at 40, GUID at 48).
    bool longHeader = false;
    bool bigEndian = false;
    // Vorbis: the compact layout (2-byte packet prefixes) or the extended.
    bool compactVorbis = true;
    uint8_t guid[16] = {};
    uint64_t hash = 0;
};

std::vector<uint8_t> WriteSoundBank(const BankLayout& layout, const std::vector<BankSample>& samples);

// A Vorbis sample of `interleaved` frames encoded by this machine's Vorbis
// encoder at a quality of -0.1 .. 1: its packets, their block sizes and its
// setup's id (the CRC-32 of the setup packet, which `setup` receives). No
// packets when the encoder refuses the settings.
BankSample EncodeVorbisBankSample(const std::string& name, int channels, int rate, const std::vector<float>& interleaved, float quality, std::vector<uint8_t>* setup = nullptr);

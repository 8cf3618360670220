// A 10-second stereo 44.1 kHz Vorbis sample decoded through the bank
// decoder (packets behind 2-byte prefixes, the setup from the built-in
// table), beside libvorbisfile decoding the same packets in Ogg pages. The
// decoder underneath is the same; only the framing differs. Both print
// their real-time factor.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>
#include <vorbis/vorbisfile.h>

#include "Platform/AudioKit/AudioKitOggFixture.h"
#include "Runtime/Audio/Banks/FsbVorbisCodec.h"
#include "Runtime/Audio/Banks/FsbVorbisSetupCache.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "bench/Support/BenchmarkProgram.h"

namespace
{
// Encodes one synthetic signal to Vorbis packets and times two decoders over them.
// GetBankBenchmarkData wraps the same packets twice, as length-prefixed records for
// FsbVorbisDecoder and as Ogg pages for libvorbisfile. Both read from memory through callbacks
// that share the BankMemory cursor, and both decode the full stream to 16-bit samples in every
// iteration. The bank decoder also needs its setup registered under the setup ID before it starts.
constexpr int kBankRate = 44100;
constexpr int kBankChannels = 2;
constexpr double kBankSeconds = 10.0;

struct BankBenchmarkData
{
    std::vector<unsigned char> ogg;
    std::vector<uint8_t> sample;
    // CRC of the stream's setup header; the key under which the bank decoder finds its setup.
    uint32_t setupId = 0;
};

BankBenchmarkData& GetBankBenchmarkData()
{
    // Built on the first call and kept for the process. Both benchmarks call this before their
    // timed loop, so the encoding is never measured.
    static BankBenchmarkData data = [] {
        BankBenchmarkData made;
        // 441000 frames of two interleaved channels, 882000 floats in all.
        std::vector<float> samples(size_t(kBankSeconds * kBankRate) * kBankChannels);
        // Channel 0 gets a sine of about 140 Hz and channel 1 one of twice that, with a weaker
        // tone near 2176 Hz in both. The amplitudes add up to at most 0.4, so nothing clips.
        for (size_t i = 0; i < samples.size() / kBankChannels; ++i)
            for (int c = 0; c < kBankChannels; ++c)
                samples[i * kBankChannels + size_t(c)] = 0.3f * std::sin(0.02f * float(i) * float(c + 1)) + 0.1f * std::sin(0.31f * float(i));
        const AudioKit::VorbisPackets packets = AudioKit::EncodeVorbisPackets(kBankChannels, kBankRate, samples);
        made.ogg = AudioKit::PageVorbisPackets(packets);
        // A Vorbis stream has three header packets: identification, comment and setup. Index 2 is
        // the setup.
        made.setupId = CRCDone(CRCFeed(CRCBegin(), packets.headers[2].data(), packets.headers[2].size()));
        for (const std::vector<unsigned char>& packet : packets.audio)
        {
            // The length goes in low byte first: a packet of 300 bytes, 0x012C, is preceded by 2C
            // 01. Two bytes can describe at most 65535.
            made.sample.push_back(uint8_t(packet.size() & 0xFF));
            made.sample.push_back(uint8_t(packet.size() >> 8));
            made.sample.insert(made.sample.end(), packet.begin(), packet.end());
        }
        return made;
    }();
    return data;
}

// A view of bytes it does not own, with a read position. The callbacks keep at no greater than
// size, so size - at cannot wrap around.
struct BankMemory
{
    const uint8_t* bytes;
    size_t size;
    size_t at;
};

AudioKit::Result BankRead(AudioKit::CodecState* state, void* buffer, unsigned int size, unsigned int* got)
{
    BankMemory& memory = *static_cast<BankMemory*>(state->source);
    *got = unsigned(std::min<size_t>(size, memory.size - memory.at));
    std::memcpy(buffer, memory.bytes + memory.at, *got);
    memory.at += *got;
    // A short read still delivers its bytes: with 100 left and 256 asked for, got is 100 and the
    // result is ERR_FILE_EOF. A read that ends exactly at the end returns OK, and the next one
    // reports the end with 0 bytes.
    return *got < size ? AudioKit::ERR_FILE_EOF : AudioKit::OK;
}

AudioKit::Result BankSeek(AudioKit::CodecState* state, unsigned int position, AudioKit::CodecSeekOrigin)
{
    BankMemory& memory = *static_cast<BankMemory*>(state->source);
    // Positions are taken as absolute, whatever origin is passed. Clamping to the size keeps the
    // subtraction in BankRead valid.
    memory.at = std::min<size_t>(position, memory.size);
    return AudioKit::OK;
}

void SetBankRealTimeFactor(benchmark::State& state)
{
    // Seconds of audio decoded per second of work: 5 iterations in 0.25 s give 5 * 10 / 0.25 =
    // 200. Without UseRealTime the rate is based on CPU time.
    state.counters["realtime_factor"] = benchmark::Counter(double(state.iterations()) * kBankSeconds, benchmark::Counter::kIsRate);
}

void BM_BankVorbisDecode(benchmark::State& state)
{
    const BankBenchmarkData& data = GetBankBenchmarkData();
    // No setup data is passed, only the ID, so this works only for a setup that the table already
    // holds. Release after the loop pairs with this call.
    if (FsbVorbisSetupCache::Register(kBankChannels, kBankRate, data.setupId, nullptr, 0) != AudioKit::OK)
    {
        state.SkipWithError("the setup is not in the table");
        return;
    }
    std::vector<int16_t> buffer(8192);
    for (auto _ : state)
    {
        // Starts at position 0 in each iteration, so the whole sample is decoded every time.
        BankMemory memory{ data.sample.data(), data.sample.size(), 0 };
        AudioKit::CodecState source{};
        source.fileRead = &BankRead;
        source.fileSeek = &BankSeek;
        source.source = &memory;
        FsbVorbisDecoder decoder;
        decoder.Select(&source, kBankChannels, kBankRate, data.setupId, nullptr, 0, 0, unsigned(data.sample.size()));
        unsigned int got = 0;
        // Read takes the capacity in bytes: 8192 samples of 2 bytes are 16384, the same as the
        // reference's buffer. The loop stops on a result other than OK or when no bytes come back.
        while (decoder.Read(buffer.data(), unsigned(buffer.size() * 2), &got) == AudioKit::OK && got > 0)
            benchmark::DoNotOptimize(buffer.data());
    }
    FsbVorbisSetupCache::Release(data.setupId);
    SetBankRealTimeFactor(state);
}

void BM_VorbisfileReference(benchmark::State& state)
{
    const BankBenchmarkData& data = GetBankBenchmarkData();
    std::vector<char> buffer(16384);
    for (auto _ : state)
    {
        BankMemory memory{ data.ogg.data(), data.ogg.size(), 0 };
        // Only the read callback is set. Without a seek callback libvorbisfile treats the source
        // as a plain stream and does not scan it for its length, and without a close callback
        // ov_clear leaves the memory alone.
        ov_callbacks callbacks{};
        // Follows fread: sizes come as size * count, and the return value is the number of whole
        // items, with 0 at the end.
        callbacks.read_func = [](void* out, size_t size, size_t count, void* source) -> size_t {
            BankMemory& m = *static_cast<BankMemory*>(source);
            const size_t bytes = std::min(size * count, m.size - m.at);
            std::memcpy(out, m.bytes + m.at, bytes);
            m.at += bytes;
            return bytes / size;
        };
        OggVorbis_File file;
        if (ov_open_callbacks(&memory, &file, nullptr, 0, callbacks) != 0)
        {
            state.SkipWithError("libvorbisfile refused the stream");
            return;
        }
        int link = 0;
        // The arguments ask for little-endian, 2-byte, signed samples, matching the bank decoder's
        // int16_t output. Zero marks the end of the stream and negative values are errors; both
        // end the loop.
        while (ov_read(&file, buffer.data(), int(buffer.size()), 0, 2, 1, &link) > 0)
            benchmark::DoNotOptimize(buffer.data());
        // Frees the decoder state that ov_open_callbacks set up, once per iteration.
        ov_clear(&file);
    }
    SetBankRealTimeFactor(state);
}
}

TARVO_BENCHMARK_PROGRAM(AudioBankBenchmarks)
{
    // The thread ID and the main thread's allocators are set up before the benchmarks run.
    SetMainThreadID(GetCurrentThreadID());
    MemoryManager::InitializeMainThreadAllocators();
    BENCHMARK(BM_BankVorbisDecode)->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_VorbisfileReference)->Unit(benchmark::kMillisecond);
    return RunRegisteredBenchmarks(argc, argv);
}

#pragma once
// Test-only LZMA encoders over liblzma: blocks as archives store them (5
// property bytes, then the raw data, with or without an end marker) and the
// 5 + 8-byte-length layout of the old web archives.
#include <cstdint>
#include <lzma.h>
#include <vector>

inline std::vector<uint8_t> RunLzmaEncoder(lzma_stream& stream, const std::vector<uint8_t>& data, std::vector<uint8_t> output)
{
    const size_t start = output.size();
    output.resize(start + data.size() + data.size() / 2 + 1024);
    stream.next_in = data.data();
    stream.avail_in = data.size();
    stream.next_out = output.data() + start;
    stream.avail_out = output.size() - start;
    const lzma_ret result = lzma_code(&stream, LZMA_FINISH);
    output.resize(result == LZMA_STREAM_END ? start + stream.total_out : 0);
    lzma_end(&stream);
    return output;
}

// Empty on failure (lc + lp > 4 is refused by the library's encoder too).
inline std::vector<uint8_t> EncodeLzmaBlock(const std::vector<uint8_t>& data, bool endMarker, uint32_t lc = 3, uint32_t lp = 0, uint32_t pb = 2)
{
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 6);
    options.lc = lc;
    options.lp = lp;
    options.pb = pb;
    options.ext_flags = endMarker ? LZMA_LZMA1EXT_ALLOW_EOPM : 0;
    lzma_filter filters[2] = { { LZMA_FILTER_LZMA1EXT, &options }, { LZMA_VLI_UNKNOWN, nullptr } };
    std::vector<uint8_t> output(5);
    lzma_filter propertiesFilter = { LZMA_FILTER_LZMA1, &options };
    if (lzma_properties_encode(&propertiesFilter, output.data()) != LZMA_OK)
        return {};
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&stream, filters) != LZMA_OK)
        return {};
    return RunLzmaEncoder(stream, data, output);
}

// Properties, 8-byte uncompressed length, data (with an end marker).
inline std::vector<uint8_t> EncodeLzmaAlone(const std::vector<uint8_t>& data)
{
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 6);
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_alone_encoder(&stream, &options) != LZMA_OK)
        return {};
    return RunLzmaEncoder(stream, data, {});
}

// A property byte for lc, lp, pb written by hand: the library refuses to
// encode lc + lp > 4, but a file may still carry it.
inline uint8_t LzmaPropertiesByte(uint32_t lc, uint32_t lp, uint32_t pb)
{
    return uint8_t((pb * 5 + lp) * 9 + lc);
}

/*
 * Encodes float samples to an MPEG audio file in memory, and decodes such a file to 16-bit samples
 * with a second library, so that a decoder under test has an independent answer to be compared
 * with. Encoding goes through settings, one encode call and a flush, all collected in one byte
 * vector. Decoding feeds the complete file at once, then reads until the library has nothing more
 * to give.
 */
#pragma once
// For tests and fuzz seeds: MPEG audio files encoded in memory by LAME,
// and the same bytes decoded by libmpg123 on its own.
#include <cstdint>
#include <cstring>
#include <vector>
#include <lame/lame.h>
#include <mpg123.h>

namespace AudioKit
{
    // `interleaved` frames of 1 or 2 channels at `rate`, constant bit rate;
    // empty when the encoder refuses the settings.
    inline std::vector<unsigned char> MakeMpegAudio(int channels, int rate, const std::vector<float>& interleaved, int kbps = 128)
    {
        std::vector<unsigned char> out;
        lame_t lame = lame_init();
        lame_set_num_channels(lame, channels);
        lame_set_in_samplerate(lame, rate);
        lame_set_out_samplerate(lame, rate);
        lame_set_brate(lame, kbps);
        lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
        lame_set_quality(lame, 5);
        if (lame_init_params(lame) < 0)
        {
            lame_close(lame);
            return out;
        }
        const int frames = int(interleaved.size() / size_t(channels));
        // LAME's stated worst case is 1.25 bytes a sample plus 7200: 1152 frames give 1440 + 7200
        // = 8640 bytes.
        std::vector<unsigned char> buffer(size_t(frames) * 5 / 4 + 7200);
        std::vector<float> left(static_cast<size_t>(frames));
        std::vector<float> right(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i)
        {
            left[size_t(i)] = interleaved[size_t(i) * size_t(channels)];
            // For mono, channels - 1 is 0 and both sides get the same sample; for stereo it is 1,
            // the second of each pair.
            right[size_t(i)] = interleaved[size_t(i) * size_t(channels) + size_t(channels - 1)];
        }
        const int encoded = lame_encode_buffer_ieee_float(lame, left.data(), right.data(), frames, buffer.data(), int(buffer.size()));
        if (encoded >= 0)
            out.assign(buffer.begin(), buffer.begin() + encoded);
        // The encoder holds samples back until it can fill a frame, so without the flush the end
        // of the sound would be missing. The buffer can be reused because its earlier bytes are
        // already in out.
        const int flushed = lame_encode_flush(lame, buffer.data(), int(buffer.size()));
        if (flushed > 0)
            out.insert(out.end(), buffer.begin(), buffer.begin() + flushed);
        lame_close(lame);
        return out;
    }

    // The file's 16-bit samples as libmpg123 gives them, interleaved.
    inline std::vector<int16_t> DecodeMpegAudioReference(const std::vector<unsigned char>& file)
    {
        std::vector<int16_t> samples;
        mpg123_init();
        mpg123_handle* handle = mpg123_new(nullptr, nullptr);
        mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
        // Clearing the defaults first leaves signed 16-bit as the only encoding the decoder may
        // choose, at whatever rate the file has.
        mpg123_format_none(handle);
        const long* rates = nullptr;
        size_t rateCount = 0;
        mpg123_rates(&rates, &rateCount);
        for (size_t i = 0; i < rateCount; ++i)
            mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        mpg123_open_feed(handle);
        mpg123_feed(handle, file.data(), file.size());
        unsigned char buffer[8192];
        for (;;)
        {
            size_t done = 0;
            const int result = mpg123_read(handle, buffer, sizeof(buffer), &done);
            const size_t at = samples.size();
            samples.resize(at + done / 2);
            std::memcpy(samples.data() + at, buffer, done / 2 * 2);
            // A new format is news, not an end, and usually comes with the first read. Any other
            // result, such as a call for more input, stops the loop after its last bytes are
            // stored.
            if (result != MPG123_OK && result != MPG123_NEW_FORMAT)
                break;
        }
        mpg123_delete(handle);
        return samples;
    }
}

/*
 * Builds Ogg Vorbis files in memory in two stages and decodes them again for reference. The first
 * stage encodes float samples to bare packets, which a test can also use without any container;
 * the second wraps those packets in Ogg pages. The packets carry their granule positions along,
 * because the paging stage has to write them into the stream. A refused encode shows as an empty
 * header list and becomes an empty file. The decoder reads the file through a callback over the
 * byte vector, so nothing touches the disk.
 */
#pragma once
// For tests and fuzz seeds: Ogg Vorbis files encoded in memory by libvorbis,
// and the same bytes decoded by libvorbisfile on its own.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

namespace AudioKit
{
    // What the encoder made: the three header packets and the audio packets
    // with their granule positions and block sizes.
    struct VorbisPackets
    {
        std::vector<std::vector<unsigned char>> headers;
        // This and the two vectors below run in parallel: entry i of each describes the same audio
        // packet, so they must stay equally long.
        std::vector<std::vector<unsigned char>> audio;
        // Counted in frames from the start of the stream, as Vorbis defines the granule position.
        std::vector<int64_t> granules;
        std::vector<long> blockSizes;
    };

    // `interleaved` frames of `channels` channels at `rate`, at a quality of
    // -0.1 .. 1; no headers when the encoder refuses the settings.
    inline VorbisPackets EncodeVorbisPackets(int channels, int rate, const std::vector<float>& interleaved, float quality = 0.4f)
    {
        VorbisPackets out;
        vorbis_info info;
        vorbis_info_init(&info);
        if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0)
        {
            vorbis_info_clear(&info);
            return out;
        }
        vorbis_comment comment;
        vorbis_comment_init(&comment);
        vorbis_dsp_state dsp;
        vorbis_block block;
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_packet headers[3];
        vorbis_analysis_headerout(&dsp, &comment, &headers[0], &headers[1], &headers[2]);
        // The header bytes belong to the encoder and go away with it, so they are copied here.
        for (const ogg_packet& header : headers)
            out.headers.emplace_back(header.packet, header.packet + header.bytes);
        const size_t frames = interleaved.size() / size_t(channels);
        // Chunks of 1024 frames, then the empty write that ends the stream.
        for (size_t at = 0, count = 0; at <= frames; at += std::max<size_t>(count, 1))
        {
            count = std::min<size_t>(1024, frames - at);
            if (count > 0)
            {
                // The encoder wants one array per channel, so the interleaved samples are split up
                // on the way in.
                float** buffer = vorbis_analysis_buffer(&dsp, int(count));
                for (size_t i = 0; i < count; ++i)
                    for (int c = 0; c < channels; ++c)
                        buffer[c][i] = interleaved[(at + i) * size_t(channels) + size_t(c)];
            }
            // A count of 0 tells libvorbis that the input is over, which lets it release the
            // blocks it still holds and mark the last packet.
            vorbis_analysis_wrote(&dsp, int(count));
            // One chunk may complete no block or several, since the encoder chooses its block
            // sizes and needs to look ahead.
            while (vorbis_analysis_blockout(&dsp, &block) == 1)
            {
                // No packet is asked for here because the bitrate manager hands the packets out in
                // the inner loop.
                vorbis_analysis(&block, nullptr);
                vorbis_bitrate_addblock(&block);
                ogg_packet packet;
                while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1)
                {
                    // The packet points into encoder memory that the next block reuses, so its
                    // bytes are copied at once.
                    out.audio.emplace_back(packet.packet, packet.packet + packet.bytes);
                    out.granules.push_back(packet.granulepos);
                    out.blockSizes.push_back(vorbis_packet_blocksize(&info, &packet));
                }
            }
        }
        // Taken down in reverse order of set-up: the block depends on the dsp state, and that
        // depends on info.
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
        return out;
    }

    // The packets in Ogg pages: a file libvorbisfile reads.
    inline std::vector<unsigned char> PageVorbisPackets(const VorbisPackets& packets)
    {
        std::vector<unsigned char> out;
        ogg_stream_state stream;
        // The serial number only has to be unique within a file, and this file has a single
        // stream. A fixed one keeps the page bytes repeatable.
        ogg_stream_init(&stream, 1);
        ogg_page page;
        // Without flush, pages come out only once libogg considers them full; with flush, whatever
        // is waiting goes out. The page points into the stream's own storage, so it is copied
        // before the next libogg call.
        auto writePages = [&](bool flush) {
            while (flush ? ogg_stream_flush(&stream, &page) != 0 : ogg_stream_pageout(&stream, &page) != 0)
            {
                out.insert(out.end(), page.header, page.header + page.header_len);
                out.insert(out.end(), page.body, page.body + page.body_len);
            }
        };
        int64_t number = 0;
        for (const std::vector<unsigned char>& header : packets.headers)
        {
            ogg_packet packet{};
            // The cast only satisfies the C interface: libogg copies the bytes in and does not
            // write to them.
            packet.packet = const_cast<unsigned char*>(header.data());
            packet.bytes = long(header.size());
            // Only the very first packet opens the stream. Numbering goes on from the headers into
            // the audio, so the first audio packet after three headers is number 3.
            packet.b_o_s = number == 0 ? 1 : 0;
            packet.packetno = number++;
            ogg_stream_packetin(&stream, &packet);
        }
        // Vorbis requires audio to start on a fresh page. The flush loops because libogg puts the
        // first header on a page of its own, and the other headers follow on later pages.
        writePages(true);
        for (size_t i = 0; i < packets.audio.size(); ++i)
        {
            ogg_packet packet{};
            packet.packet = const_cast<unsigned char*>(packets.audio[i].data());
            packet.bytes = long(packets.audio[i].size());
            packet.granulepos = packets.granules[i];
            // The last audio packet closes the stream; i + 1 avoids the wrap that size() - 1 would
            // have on an empty list.
            packet.e_o_s = i + 1 == packets.audio.size() ? 1 : 0;
            packet.packetno = number++;
            ogg_stream_packetin(&stream, &packet);
            writePages(false);
        }
        writePages(true);
        ogg_stream_clear(&stream);
        return out;
    }

    // `interleaved` frames as an Ogg Vorbis file; empty when the encoder
    // refuses the settings.
    inline std::vector<unsigned char> MakeOggVorbis(int channels, int rate, const std::vector<float>& interleaved, float quality = 0.4f)
    {
        const VorbisPackets packets = EncodeVorbisPackets(channels, rate, interleaved, quality);
        return packets.headers.empty() ? std::vector<unsigned char>() : PageVorbisPackets(packets);
    }

    // The file's 16-bit samples as libvorbisfile gives them, interleaved.
    inline std::vector<int16_t> DecodeOggVorbisReference(const std::vector<unsigned char>& file)
    {
        struct Memory
        {
            const std::vector<unsigned char>* bytes;
            size_t at;
        } memory{ &file, 0 };
        // Seek, close and tell stay null, so libvorbisfile treats the source as a plain forward
        // stream and leaves the memory alone when it is cleared.
        ov_callbacks callbacks{};
        callbacks.read_func = [](void* buffer, size_t size, size_t count, void* source) -> size_t {
            Memory& m = *static_cast<Memory*>(source);
            // Cut to what is left in the file; once at reaches the end this gives 0, which
            // libvorbisfile takes as the end of the data.
            const size_t bytes = std::min(size * count, m.bytes->size() - m.at);
            std::memcpy(buffer, m.bytes->data() + m.at, bytes);
            m.at += bytes;
            return bytes / size;
        };
        std::vector<int16_t> samples;
        OggVorbis_File vf;
        if (ov_open_callbacks(&memory, &vf, nullptr, 0, callbacks) != 0)
            return samples;
        char buffer[4096];
        int link = 0;
        // The arguments 0, 2, 1 ask for little-endian, two-byte, signed samples. The result is a
        // byte count, 0 at the end, so a full buffer of 4096 bytes adds 2048 samples.
        for (long got = 0; (got = ov_read(&vf, buffer, sizeof(buffer), 0, 2, 1, &link)) != 0;)
        {
            // A negative result reports a gap or damaged data in the stream; reading goes on with
            // what follows it.
            if (got < 0)
                continue;
            const size_t at = samples.size();
            samples.resize(at + size_t(got) / 2);
            std::memcpy(samples.data() + at, buffer, size_t(got));
        }
        ov_clear(&vf);
        return samples;
    }
}

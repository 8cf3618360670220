// Writes the seed corpus of the image fuzz target: PNGs of every colour type
// and several bit depths (one interlaced, one with a palette and its
// transparency), and JPEGs from the engine's encoder. Usage: <output folder>.
#include <zlib.h>
#include <cstdio>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/Image/Image.h"
#include "Runtime/GfxDevice/Image/ImageEncoders.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "fuzz/FuzzCoreStartup.h"

namespace
{
void AppendBigEndian(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(uint8_t(value >> shift));
}

void AppendChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data)
{
    AppendBigEndian(png, uint32_t(data.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    AppendBigEndian(png, uint32_t(crc32(0, png.data() + start, uInt(png.size() - start))));
}

// A side x side PNG of the colour type and bit depth; every row (of each
// pass when interlaced) filtered with filter (row + 1) % 5, its bytes a ramp. Palette images carry four
// entries and their transparency.
std::vector<uint8_t> MakePng(uint32_t side, uint8_t colorType, uint8_t bitDepth, bool interlaced)
{
    const int channels[7] = { 1, 0, 3, 1, 2, 0, 4 };
    // The seven Adam7 passes (start and step of columns and rows), or the
    // whole image as one.
    struct Pass
    {
        uint32_t x0, y0, dx, dy;
    };
    const Pass adam7[7] = { { 0, 0, 8, 8 }, { 4, 0, 8, 8 }, { 0, 4, 4, 8 }, { 2, 0, 4, 4 }, { 0, 2, 2, 4 }, { 1, 0, 2, 2 }, { 0, 1, 1, 2 } };
    const Pass whole[1] = { { 0, 0, 1, 1 } };
    const Pass* passes = interlaced ? adam7 : whole;
    std::vector<uint8_t> raw;
    for (int p = 0; p < (interlaced ? 7 : 1); ++p)
    {
        const uint32_t columns = (side - passes[p].x0 + passes[p].dx - 1) / passes[p].dx;
        const uint32_t rows = (side - passes[p].y0 + passes[p].dy - 1) / passes[p].dy;
        const size_t rowBytes = (size_t(columns) * size_t(channels[colorType]) * bitDepth + 7) / 8;
        for (uint32_t row = 0; row < rows; ++row)
        {
            raw.push_back(uint8_t((row + 1) % 5));
            for (size_t i = 0; i < rowBytes; ++i)
                raw.push_back(uint8_t(row * 7 + i * 13));
        }
    }
    std::vector<uint8_t> packed(compressBound(uLong(raw.size())));
    uLongf packedSize = uLongf(packed.size());
    compress(packed.data(), &packedSize, raw.data(), uLong(raw.size()));
    packed.resize(packedSize);

    std::vector<uint8_t> png = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    std::vector<uint8_t> header;
    AppendBigEndian(header, side);
    AppendBigEndian(header, side);
    header.insert(header.end(), { bitDepth, colorType, 0, 0, uint8_t(interlaced ? 1 : 0) });
    AppendChunk(png, "IHDR", header);
    if (colorType == 3)
    {
        AppendChunk(png, "PLTE", { 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255 });
        AppendChunk(png, "tRNS", { 0, 128, 255 });
    }
    AppendChunk(png, "gAMA", { 0, 0, 0xB1, 0x8F });
    AppendChunk(png, "IDAT", packed);
    AppendChunk(png, "IEND", {});
    return png;
}

bool Write(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = fopen(path.c_str(), "wb");
    const bool written = file != nullptr && fwrite(data, 1, size, file) == size;
    if (file != nullptr && fclose(file) != 0)
        return false;
    printf("%s%s\n", path.c_str(), written ? "" : ": failed");
    return written;
}
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "Usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    StartCoreForFuzzing();
    const std::string folder = argv[1];
    bool written = true;
    struct Png
    {
        const char* name;
        uint8_t colorType, bitDepth;
        bool interlaced;
    };
    const Png pngs[] = { { "gray1", 0, 1, false }, { "gray16", 0, 16, false }, { "rgb8", 2, 8, false }, { "rgb16-interlaced", 2, 16, true },
        { "palette4", 3, 4, false }, { "gray-alpha8", 4, 8, false }, { "rgba8-interlaced", 6, 8, true }, { "rgba16", 6, 16, false } };
    for (const Png& png : pngs)
    {
        const std::vector<uint8_t> bytes = MakePng(8, png.colorType, png.bitDepth, png.interlaced);
        written = Write(folder + "/" + png.name + ".png", bytes.data(), bytes.size()) && written;
    }

    // The engine's own encoders: what the player writes, it reads.
    Image rgba(8, 6, kTexFormatRGBA32);
    for (int32_t i = 0; i < 8 * 6 * 4; ++i)
        rgba.GetImageData()[i] = uint8_t(i * 11);
    dynamic_array<uint8_t> encoded;
    written = EncodeImageToPNG(rgba, encoded) && Write(folder + "/encoded-rgba.png", encoded.data(), encoded.size()) && written;
    Image rgb(16, 16, kTexFormatRGB24);
    for (int32_t i = 0; i < 16 * 16 * 3; ++i)
        rgb.GetImageData()[i] = uint8_t(i * 5);
    for (const int quality : { 30, 95 })
    {
        encoded.clear();
        written = EncodeImageToJPG(rgb, encoded, quality) && Write(folder + "/encoded-q" + std::to_string(quality) + ".jpg", encoded.data(), encoded.size()) && written;
    }
    return written ? 0 : 1;
}

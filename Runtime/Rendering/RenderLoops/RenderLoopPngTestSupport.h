#pragma once
// Writes a test's RGBA pixels (bottom row first, as GL reads them) to a
// PNG file beside the other test output, so a failing picture can be seen.
#include <png.h>
#include <unistd.h>
#include <cstdint>
#include <string>
#include <vector>
#include <gtest/gtest.h>

// The test output folder's path for a picture: the process id keeps runs
// of the same test in parallel from writing one file.
inline std::string TestPngPath(const char* name)
{
    return testing::TempDir() + name + "_" + std::to_string(getpid()) + ".png";
}

// True when the file was written; the path is returned.
inline bool WriteTestPng(const std::string& path, const std::vector<uint8_t>& pixels, int32_t width, int32_t height)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // A negative stride writes the last row first: top of the picture up.
    const png_int_32 stride = -static_cast<png_int_32>(width * 4);
    return png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), stride, nullptr) != 0;
}

// The size of a PNG file, 0 × 0 when it cannot be read.
inline void ReadTestPngSize(const std::string& path, int32_t& width, int32_t& height)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    width = height = 0;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return;
    width = static_cast<int32_t>(image.width);
    height = static_cast<int32_t>(image.height);
    png_image_free(&image);
}

#pragma once
// Writes a test's RGBA pixels (bottom row first, as GL reads them) to a
// PNG file beside the other test output, so a failing picture can be seen.
#include <png.h>
#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <string>
#include <vector>
#include <gtest/gtest.h>

// The pictures of one test process, in a folder of its own under the test
// output folder (the process id keeps runs in parallel apart): removed when
// the process ends, kept when a test failed, so that its pictures can be
// seen.
class TestPngFolder
{
public:
    static const std::string& Path()
    {
        static TestPngFolder s_Folder;
        return s_Folder.m_Path;
    }
    ~TestPngFolder()
    {
        std::error_code ignored;
        if (!testing::UnitTest::GetInstance()->Failed())
            std::filesystem::remove_all(m_Path, ignored);
    }

private:
    TestPngFolder() : m_Path(testing::TempDir() + "tarvo-pictures-" + std::to_string(getpid()) + "/")
    {
        // The test framework's record is complete before the folder is, so
        // it outlives the folder.
        testing::UnitTest::GetInstance();
        std::error_code ignored;
        std::filesystem::create_directories(m_Path, ignored);
    }

    std::string m_Path;
};

// A picture's path in that folder.
inline std::string TestPngPath(const char* name)
{
    return TestPngFolder::Path() + name + ".png";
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

#pragma once
// Writes a test's RGBA pixels (bottom row first, as GL reads them) to a
// PNG file in the process's picture folder, so a failing picture can be seen.
#include <png.h>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Files/FileTestSupport.h"

// The pictures of one test process go into a folder of its own, so runs in
// parallel never share a file; it is removed at exit when every test passed
// and kept, with its path printed, when one failed so its pictures can be seen.
class TestPictureFolder
{
public:
    static const std::string& Path()
    {
        static TestPictureFolder s_Folder;
        return s_Folder.m_Folder.Path();
    }

private:
    TestPictureFolder() : m_Folder("TarvoTestPictures") {}
    ~TestPictureFolder()
    {
        if (m_Folder.Path().empty() || testing::UnitTest::GetInstance()->Passed())
            return;
        fprintf(stderr, "Test pictures kept in %s\n", m_Folder.Path().c_str());
        m_Folder.Keep();
    }
    TemporaryFolder m_Folder;
};

// The path for a test's picture of that name.
inline std::string TestPngPath(const char* name)
{
    return TestPictureFolder::Path() + "/" + name + ".png";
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

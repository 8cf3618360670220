/*
 * Calls the callbacks directly, without the kit in between. One test covers the choice of label
 * and a block's life from allocation through growth to free; the other takes a real temporary file
 * through open, seek, read and close, then tries null handles.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include "Runtime/Audio/AudioKitCallbacks.h"

namespace
{
    TEST(AudioKitCallbacksTest, KitMemoryTypesTakeTheKitsLabels)
    {
        struct Case
        {
            unsigned int type;
            MemoryLabel label;
        };
        // The last row holds the bits of both 1 and 2 but equals neither, which shows that types
        // are matched as whole values and not bit by bit.
        const Case cases[] = {
            { AudioKit::MEMORY_NORMAL, kMemFMOD },
            { AudioKit::MEMORY_STREAM_FILE, kMemFMODStream },
            { AudioKit::MEMORY_STREAM_DECODE, kMemFMODStream },
            { AudioKit::MEMORY_SAMPLEDATA, kMemFMODSample },
            { AudioKit::MEMORY_DSP_BUFFER, kMemFMODExtraDSP },
            { 0x10004u, kMemFMODSample }, // only the low 16 bits count
            { 3, kMemFMOD },
        };
        // The type is printed on failure so that the failing row can be told from the others.
        for (const Case& c : cases)
            EXPECT_EQ(c.label, AudioKitCallbacks::LabelOf(AudioKit::MemoryType(c.type))) << c.type;
        void* block = AudioKitCallbacks::Allocate(100, AudioKit::MEMORY_SAMPLEDATA, "");
        ASSERT_NE(nullptr, block);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % 16);
        // Growing a block may move it, so the returned pointer replaces the old one, which must
        // not be used again.
        block = AudioKitCallbacks::Reallocate(block, 5000, AudioKit::MEMORY_SAMPLEDATA, "");
        ASSERT_NE(nullptr, block);
        AudioKitCallbacks::Free(block, AudioKit::MEMORY_SAMPLEDATA, "");
    }

    TEST(AudioKitCallbacksTest, KitFilesOpenReadAndSeekThroughTheFileSystemAndAnswerTheKitsErrors)
    {
        const std::string path = ::testing::TempDir() + "AudioKitCallbacksTest.bin";
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(nullptr, file);
        // Each byte is the digit of its own offset, so the text read back shows where the read
        // began.
        std::fwrite("0123456789", 1, 10, file);
        std::fclose(file);

        unsigned int size = 0;
        void* handle = nullptr;
        EXPECT_EQ(AudioKit::ERR_FILE_NOTFOUND, AudioKitCallbacks::FileOpen((path + ".missing").c_str(), &size, &handle, nullptr));
        ASSERT_EQ(AudioKit::OK, AudioKitCallbacks::FileOpen(path.c_str(), &size, &handle, nullptr));
        EXPECT_EQ(10u, size);
        char buffer[20] = {};
        unsigned int got = 0;
        // Seeking to 6 and reading 2 gives "67" and leaves the position at 8. Only "89" remains,
        // so the next read of 20 answers ERR_FILE_EOF with a count of 2.
        EXPECT_EQ(AudioKit::OK, AudioKitCallbacks::FileSeek(handle, 6, nullptr));
        EXPECT_EQ(AudioKit::OK, AudioKitCallbacks::FileRead(handle, buffer, 2, &got, nullptr));
        EXPECT_EQ(std::string("67"), std::string(buffer, got));
        EXPECT_EQ(AudioKit::ERR_FILE_EOF, AudioKitCallbacks::FileRead(handle, buffer, 20, &got, nullptr));
        EXPECT_EQ(2u, got);
        EXPECT_EQ(AudioKit::OK, AudioKitCallbacks::FileClose(handle, nullptr));

        // A null handle is ERR_INTERNAL for read and seek but ERR_FILE_BAD for close.
        EXPECT_EQ(AudioKit::ERR_INTERNAL, AudioKitCallbacks::FileRead(nullptr, buffer, 1, &got, nullptr));
        EXPECT_EQ(AudioKit::ERR_INTERNAL, AudioKitCallbacks::FileSeek(nullptr, 0, nullptr));
        EXPECT_EQ(AudioKit::ERR_FILE_BAD, AudioKitCallbacks::FileClose(nullptr, nullptr));
        // Comes after the close, since some systems refuse to delete a file that is still open.
        std::remove(path.c_str());
    }
}

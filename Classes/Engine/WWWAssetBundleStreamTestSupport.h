#pragma once
// The bundle archive a download delivers in the stream tests: one LZ4 block
// holding the file under one node.
#include <cstdint>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Files/Archive/ArchiveTestSupport.h"
#include "Runtime/Files/Compression/Compression.h"

inline std::vector<uint8_t> BuildTestBundleArchive(const std::vector<uint8_t>& file, uint32_t nodeFlags)
{
    TemporaryFolder folder;
    const std::string path = folder / "bundle";
    EXPECT_TRUE(WriteTestArchive(path, { { file, kCompressionLz4, 0x20000, false } }, { { "CAB-7ea1", 0, file.size(), nodeFlags } }, true));
    return ReadRawBytes(path);
}

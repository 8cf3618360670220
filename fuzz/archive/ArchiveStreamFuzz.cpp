// The archive stream converter under an arbitrary download: the input is
// fed in pieces to an unthreaded converter whose listener writes the output
// under "mem:", copying or recompressing as the input's length chooses, and
// the conversion is finished; the output file is removed again.
#include <cstddef>
#include <cstdint>
#include "Runtime/Files/Archive/ArchiveStorageConverter.h"
#include "Runtime/Files/Compression/Compression.h"
#include "Runtime/Files/FileUtilities.h"
#include "fuzz/FuzzCoreStartup.h"

namespace
{
const char kOutput[] = "mem:/fuzz-stream.tarvo";
const size_t kPieceSize = 32768;
const uint32_t kBlockSize = 0x20000;

struct Listener : IArchiveStorageConverterListener
{
    uint32_t type = kCompressionLz4;
    bool OnHeaderRead(ArchiveStorageConverter& converter, ArchiveStorageReader&) override
    {
        return converter.SetupOutput(core::string(kOutput), type, kBlockSize);
    }
    bool OnDirectoryRead(ArchiveStorageConverter&, ArchiveStorageReader&) override { return true; }
};
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartCoreForFuzzing();
    StartFileSystemForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Listener listener;
    listener.type = size % 2 == 0 ? kCompressionLz4 : kCompressionNone;
    {
        ArchiveStorageConverter converter(&listener, false);
        for (size_t at = 0; at < size; at += kPieceSize)
        {
            if (converter.Feed(data + at, size - at < kPieceSize ? size - at : kPieceSize) < 0)
                break;
        }
        converter.Finish(nullptr);
    }
    DeletePathIfExists(core::string(kOutput), false);
    return 0;
}

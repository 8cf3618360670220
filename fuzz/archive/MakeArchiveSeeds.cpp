// Writes the seed corpus of the archive fuzz target: one small archive per
// format, block-info compression, block kind and flag. Usage: <output folder>.
#include <cstdio>
#include <string>
#include "Runtime/Files/Archive/ArchiveTestBuilders.h"
#include "fuzz/FuzzCoreStartup.h"

namespace
{
// Hands the result back unchanged, so that a write can be reported and added to the overall result
// in one expression.
bool Report(const std::string& path, bool written)
{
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
    StartFileSystemForFuzzing();
    const std::string folder = argv[1];
    const std::vector<uint8_t> text = CompressibleBytes(3000);
    const std::vector<uint8_t> noise = NoiseBytes(600);
    // The offsets run over the joined contents of the blocks: "level0" covers bytes 0 to 2999, the
    // text, and "dir/level0.resS" bytes 3000 to 3599, the noise. "dir" is empty. A change to
    // either length above must be repeated here.
    const std::vector<TestArchiveNode> nodes = { { "level0", 0, 3000, 4 }, { "dir", 0, 0, 1 }, { "dir/level0.resS", 3000, 600, 0 } };
    bool written = true;

    // The write comes before "&& written", so one failure doesn't keep the remaining seeds from
    // being made.
    written = Report(folder + "/current-direct.tarvo", WriteTestArchive(folder + "/current-direct.tarvo",
        { { text, kCompressionLz4, 1024, false }, { noise, kCompressionLz4, 1024, false } }, nodes)) && written;
    written = Report(folder + "/current-temporary.tarvo", WriteTestArchive(folder + "/current-temporary.tarvo",
        { { text, kCompressionLz4, 2048, false }, { noise, kCompressionNone, 0xFFFFFFFF, true } }, nodes, true)) && written;

    // Each row becomes one archive. All rows share the node list, so their blocks must unpack to
    // the text followed by the noise, however they are packed.
    struct Current { const char* name; std::vector<RawTestBlock> blocks; uint32_t infoType; uint32_t flags; bool web6; };
    const Current currents[] = {
        { "current-lzma-info", { LzmaBlock(text, false), StoredBlock(noise) }, kCompressionLzma, 0x40, false },
        { "current-lz4-info-at-end", { Lz4Block(text), StoredBlock(noise) }, kCompressionLz4, 0xC0, false },
        { "current-lzma-streamed", { LzmaBlock(text, true), LzmaBlock(noise, true) }, kCompressionNone, 0x40, false },
        { "current-no-directory", { Lz4Block(text), StoredBlock(noise) }, kCompressionNone, 0x00, false },
        { "web-version6", { Lz4Block(text), StoredBlock(noise) }, kCompressionNone, 0x40, true },
    };
    for (const Current& current : currents)
    {
        CurrentArchiveOptions options;
        options.infoType = current.infoType;
        options.flags = current.flags;
        options.webVersion6 = current.web6;
        const std::string path = folder + "/" + current.name + ".tarvo";
        written = Report(path, WriteRawBytes(path, BuildCurrentArchive(current.blocks, nodes, options))) && written;
    }
    // The legacy web formats take named files instead of blocks and nodes. Both archives below
    // wrap this same payload and differ only in signature and version.
    const std::vector<uint8_t> payload = BuildLegacyPayload({ { "level0", text }, { "level0.resS", noise } });
    written = Report(folder + "/web-version3.tarvo", WriteRawBytes(folder + "/web-version3.tarvo", BuildLegacyWebArchive(kArchiveSignatureWeb, 3, payload))) && written;
    written = Report(folder + "/raw-version4.tarvo", WriteRawBytes(folder + "/raw-version4.tarvo", BuildLegacyWebArchive(kArchiveSignatureRaw, 4, payload))) && written;
    // Unlike the two before it, this legacy format is built from blocks and the shared node list.
    written = Report(folder + "/block-archive.tarvo", WriteRawBytes(folder + "/block-archive.tarvo",
        BuildLegacyBlockArchive(5, { LzmaBlock(text, false), StoredBlock(noise) }, nodes))) && written;
    return written ? 0 : 1;
}

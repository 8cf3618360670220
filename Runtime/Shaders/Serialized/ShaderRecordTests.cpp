/*
 * Tests that shader records read back the same through the streamed, byte-swapped and safe
 * readers, that the type tree describes their layout, and that inconsistent program data counts as
 * missing. Records are built from a fixture form plus one block per platform, and each block
 * carries its platform id as a marker, so the unpacked bytes show which block was chosen. That
 * choice depends on the global current device, which DeviceScope sets and clears. Helpers turn
 * shaders into bytes and back so that whole records can be compared at once.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Files/Compression/Compression.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Serialization/Remapping/GenerateIDFunctor.h"
#include "Runtime/Serialization/Remapping/PPtrRemapper.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Runtime/Shaders/Serialized/SerializedShader.h"
#include "Runtime/Shaders/Serialized/Shader.h"
#include "Tests/Support/LogSink.h"
#include "tools/SerializedFileWriter/ObjectDataByteSwap.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
// A shader made outside the object registry, freed on scope exit.
struct ShaderScope
{
    ShaderScope() : shader(NewWithLabel<Shader>(kMemShader, kMemShader, kCreateObjectDefault)) {}
    ~ShaderScope() { DeleteWithLabel(shader, kMemShader); }
    Shader* operator->() { return shader; }
    Shader& operator*() { return *shader; }
    // Public so that a test can loop over the shaders of several scopes.
    Shader* shader;
};

// Makes a device of that renderer current for the scope; without one, none.
class DeviceScope
{
public:
    // The renderer is set before the device becomes current.
    explicit DeviceScope(GfxRendererID renderer, bool present = true)
    {
        m_Device.SetRenderer(renderer);
        SetGfxDevice(present ? &m_Device : nullptr);
    }
    // Leaves no device current instead of restoring an earlier one, so scopes must not be nested.
    // The member is destroyed after this body, when it is no longer the current device.
    ~DeviceScope() { SetGfxDevice(nullptr); }

private:
    RecordingGfxDevice m_Device;
};

Bytes ToTestBytes(const FixtureBytes& data)
{
    return Bytes(data.begin(), data.end());
}

Bytes WriteShader(Shader& shader)
{
    return WriteWith([&](StreamedWriter& writer) { shader.SerializeStreamedWrite(writer); });
}

void ReadShader(const Bytes& bytes, Shader& shader)
{
    // Comparing the sizes catches a reader that stops early or runs past the record, even if the
    // fields look right.
    EXPECT_EQ(bytes.size(), ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) { shader.SerializeStreamedRead(reader); }));
}

void GenerateShaderTree(Shader& shader, TypeTree& tree)
{
    TypeTreeGenerator generator(tree, 0, &shader, sizeof(Shader));
    generator.TransferWithTypeName(shader, "Base", "Shader");
}

// Builds two entries, with the marker as the program type of the second. Tests call it again to
// get the expected bytes, so equal markers have to give equal data.
FixtureBytes UnpackedData(uint32_t marker)
{
    ShaderRecordList<FixtureBytes> entries;
    entries.push_back(WriteProgramEntry(MakeFixtureProgramEntry(37)));
    ProgramEntry second = MakeFixtureProgramEntry(8);
    second.gpuProgramType = marker;
    entries.push_back(WriteProgramEntry(second));
    return WriteProgramData(entries);
}

// A fixture record whose blocks are the unpacked data of each platform,
// marked by the platform id.
Bytes FixtureRecord(const std::vector<uint32_t>& platforms, SerializedShader& form)
{
    ShaderProgramBlocks blocks;
    for (uint32_t platform : platforms)
        EXPECT_TRUE(AddProgramBlock(blocks, platform, UnpackedData(platform)));
    dynamic_array<ShaderReference> dependencies(kMemTempAlloc);
    // Instance ID 0 refers to no shader.
    dependencies.push_back(ShaderReference{ 0 });
    return ToTestBytes(WriteShaderRecord("Fixture", form, blocks, dependencies, false));
}

Bytes ProgramDataOf(Shader& shader)
{
    return Bytes(shader.GetProgramData().begin(), shader.GetProgramData().end());
}

// The record comes from the fixture writer and the comparison bytes from the shader's own writer,
// so the two are checked against each other through each reader.
TEST(ShaderRecord, ComesBackEqualFromEveryReadKind)
{
    ShaderScope source;
    BuildFixtureShaderForm(source->GetParsedForm());
    source->SetName("Fixture");
    source->GetDependencies().push_back(ShaderReference{ 0 });
    // The shader's writer stores no program blocks, so these bytes cover the rest of the record;
    // the program data is compared separately.
    const Bytes rewritten = WriteShader(*source);
    const Bytes record = FixtureRecord({ 5, 14 }, source->GetParsedForm());
    // No device is set up here, and without one the first block, platform 5, is unpacked.
    const Bytes expectedData = ToTestBytes(UnpackedData(5));
    TypeTree tree;
    GenerateShaderTree(*source, tree);

    ShaderScope streamed;
    ReadShader(record, *streamed);

    dynamic_array<uint8_t> swapped = ToArray(record);
    // The swap needs the type tree to know where each value starts and how wide it is.
    ASSERT_TRUE(SwapObjectDataToBigEndian(tree, swapped.data(), swapped.size()));
    ShaderScope swappedCopy;
    EXPECT_EQ(record.size(), ReadWith<SwappedStreamedReader>(ToBytes(swapped),
        [&](SwappedStreamedReader& reader) { swappedCopy->SerializeStreamedReadSwapped(reader); }, kTransferSwapEndianess));

    ShaderScope safe;
    SafeReadObject(tree, record, *safe, "Shader");

    for (Shader* copy : { streamed.shader, swappedCopy.shader, safe.shader })
    {
        EXPECT_STREQ("Fixture", copy->GetName());
        EXPECT_EQ(expectedData, ProgramDataOf(*copy));
        // The flag has to come from the record, since the shader's own writer marks its output as
        // baked.
        EXPECT_FALSE(copy->IsShaderBaked());
        // One comparison covers the whole parsed form, because any field read differently changes
        // the written bytes.
        EXPECT_EQ(rewritten, WriteShader(*copy));
        // A field that the writer dropped would be missing on both sides of the comparison above,
        // so a deeply nested name and a keyword are also checked by value.
        const SerializedSubProgram& program = copy->GetParsedForm().m_SubShaders[0].m_Passes[0].m_Programs[1].m_SubPrograms[1];
        EXPECT_EQ("tarvo_WorldToObject", std::string(program.m_ConstantBuffers[0].m_MatrixParams[0].m_Name.c_str()));
        EXPECT_TRUE(program.m_KeywordSet.IsEnabled(GetKeywordIndex("LIGHTMAP_ON")));
    }
}

TEST(ShaderRecord, TypeTreeCarriesVersionsAndAlignment)
{
    ShaderScope shader;
    BuildFixtureShaderForm(shader->GetParsedForm());
    TypeTree tree;
    GenerateShaderTree(*shader, tree);
    // What the first node with this name and type must carry.
    struct Row
    {
        const char* name;
        const char* type;
        int16_t version;
        bool aligned;
    };
    // The first node of each name and type, depth first.
    const Row rows[] = {
        { "Base", "Shader", 1, false },
        { "m_ParsedForm", "SerializedShader", 1, false },
        { "m_State", "SerializedShaderState", 2, false },
        { "data", "SerializedSubProgram", 2, false },
        { "m_KeywordIndices", "vector", 1, false },
        { "m_GpuProgramType", "SInt8", 1, true },
        { "rtSeparateBlend", "bool", 1, true },
        { "compressedBlob", "vector", 1, false },
        { "m_Dependencies", "vector", 1, false },
        { "m_ShaderIsBaked", "bool", 1, true },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        size_t i = 0;
        // Both name and type have to match, since a name like "data" alone does not identify a
        // node. The search stops at the end of the tree, and the assertion below keeps a failed
        // search from indexing past it.
        while (i < tree.m_Nodes.size() && !(std::strcmp(TypeTreeIterator(&tree, i).Name(), row.name) == 0 && std::strcmp(TypeTreeIterator(&tree, i).Type(), row.type) == 0))
            ++i;
        ASSERT_LT(i, tree.m_Nodes.size());
        EXPECT_EQ(row.version, tree.m_Nodes[i].m_Version);
        EXPECT_EQ(row.aligned, (tree.m_Nodes[i].m_MetaFlag & kMetaAlignBytes) != 0);
    }
    // The blob's array is aligned after; a string's array carries flag 1 too.
    for (size_t i = 0; i + 1 < tree.m_Nodes.size(); ++i)
    {
        if (std::strcmp(TypeTreeIterator(&tree, i).Name(), "m_FallbackName") != 0 && std::strcmp(TypeTreeIterator(&tree, i).Name(), "compressedBlob") != 0)
            continue;
        // In depth-first order the next node is the field's array. The flag sits there, which is
        // why the row above expects the compressedBlob node itself to be unaligned.
        const uint32_t meta = tree.m_Nodes[i + 1].m_MetaFlag;
        EXPECT_NE(0u, meta & kMetaAlignBytes) << TypeTreeIterator(&tree, i).Name();
    }
}

TEST(ShaderRecord, PlatformChoiceFollowsTheRunningDevice)
{
    struct Case
    {
        GfxRendererID renderer;
        bool device;
        std::vector<uint32_t> platforms;
        uint32_t unpacked;  // marker of the block unpacked, 0 for none
        bool error;
    };
    // Metal maps to platform 14, so the second block is taken. OpenGL ES 2.0 maps to 5, which is
    // not listed, so the first block is taken and an error logged. The null device and no device
    // take the first block silently, and an empty list unpacks nothing. Renderer 40 maps to 20,
    // which is listed, so no error follows.
    const Case cases[] = {
        { kGfxRendererMetal, true, { 9, 14 }, 14, false },
        { kGfxRendererOpenGLES20, true, { 9, 14 }, 9, true },
        { kGfxRendererNull, true, { 9, 14 }, 9, false },
        { kGfxRendererMetal, false, { 9, 14 }, 9, false },
        { kGfxRendererMetal, true, {}, 0, false },
        // Renderer ids outside the table have no compiler platform.
        { GfxRendererID(40), true, { 20, 14 }, 20, false },
    };
    SerializedShader form;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.renderer << " device " << c.device);
        // Has to be in place before the read, because the block is chosen and unpacked while the
        // record is read.
        DeviceScope device(c.renderer, c.device);
        LogCapture log(LogCapture::kAllowErrors);
        ShaderScope shader;
        ReadShader(FixtureRecord(c.platforms, form), *shader);
        EXPECT_EQ(c.unpacked == 0 ? Bytes() : ToTestBytes(UnpackedData(c.unpacked)), ProgramDataOf(*shader));
        if (c.error)
            log.ExpectMessage("Desired shader compiler platform 5 is not available in shader blob", kLogTypeError);
        // Counting the messages also proves that the other cases log nothing.
        EXPECT_EQ(c.error ? 1u : 0u, log.GetMessages().size());
    }
}

TEST(ShaderRecord, WriterStoresNoBlocksAndMarksBaked)
{
    ShaderScope shader;
    // The shader starts unbaked and with program data, so the output shows that the writer takes
    // neither from it.
    shader->SetShaderBaked(false);
    shader->GetProgramData().push_back(42);
    const Bytes bytes = WriteShader(*shader);
    StreamBytes tail;
    // Five zero lengths for the block arrays and the blob, one for the dependencies, then the
    // baked flag, whose single byte is padded to four and so reads as 1.
    tail.Int(0).Int(0).Int(0).Int(0).Int(0).Int(0).Int(1);
    ASSERT_GE(bytes.size(), tail.bytes.size());
    // Only the end is compared, so the test does not depend on the size of the parsed form before
    // it.
    EXPECT_EQ(tail.bytes, Bytes(bytes.end() - tail.bytes.size(), bytes.end()));
    // Only the written record is marked; the shader itself keeps its flag.
    EXPECT_FALSE(shader->IsShaderBaked());

    ReadShader(bytes, *shader);
    // The record has no platforms, so the read leaves the byte from before in place.
    EXPECT_EQ(Bytes(1, 42), ProgramDataOf(*shader));
    EXPECT_TRUE(shader->IsShaderBaked());
}

// Notes the IDs in the order of the visits and returns changed ones, so a test can check both the
// visiting and the writing back.
class RecordingIDs : public GenerateIDFunctor
{
public:
    int32_t MapInstanceID(int32_t instanceID, uint32_t) override
    {
        seen.push_back(instanceID);
        return instanceID + 100;
    }
    std::vector<int32_t> seen;
};

TEST(ShaderRecord, RemappingVisitsOnlyTheDependencies)
{
    ShaderScope shader;
    BuildFixtureShaderForm(shader->GetParsedForm());
    shader->GetDependencies().push_back(ShaderReference{ 5 });
    shader->GetDependencies().push_back(ShaderReference{ 9 });
    RecordingIDs ids;
    PPtrRemapper remapper(0, true);
    remapper.SetGenerateIDFunctor(&ids);
    shader->SerializeRemapPPtrs(remapper);
    // The parsed form is filled, so an exact match shows that nothing in it is visited as a
    // reference.
    EXPECT_EQ((std::vector<int32_t>{ 5, 9 }), ids.seen);
    // The new ID replaces the old one in place: 5 + 100 = 105.
    EXPECT_EQ(105, shader->GetDependencies()[0].instanceID);
    EXPECT_EQ(109, shader->GetDependencies()[1].instanceID);
}

// Packs a single block, which starts at offset 0 and fills the blob, so packedLength is also the
// blob's size. The platform id is irrelevant because callers unpack the block directly.
dynamic_array<uint8_t> CompressedBlob(const FixtureBytes& unpacked, uint32_t& packedLength)
{
    ShaderProgramBlocks blocks;
    EXPECT_TRUE(AddProgramBlock(blocks, 0, unpacked));
    packedLength = blocks.compressedLengths[0];
    return blocks.compressedBlob;
}

TEST(ShaderProgramData, InconsistentBlocksAreMissingData)
{
    FixtureBytes unpacked = UnpackedData(3);
    uint32_t packed = 0;
    dynamic_array<uint8_t> blob = CompressedBlob(unpacked, packed);
    const uint32_t size = uint32_t(unpacked.size());
    dynamic_array<uint8_t> corrupt = blob;
    // In LZ4 a first token of 0xFF followed by 0xFF announces at least 15 + 255 = 270 literal
    // bytes, so the decoder runs out of input.
    corrupt[0] = 0xFF;
    corrupt[1] = 0xFF;
    // kKept means the block was refused before the output was touched; kEmptied means the output
    // was already resized when decoding failed, and was then cleared.
    enum Outcome { kUnpacked, kKept, kEmptied };
    struct Case
    {
        const char* what;
        const dynamic_array<uint8_t>* blob;
        uint32_t decompressed, compressed, offset;
        Outcome outcome;
    };
    // The rows sit right at the limits: offset packed is the first one outside the blob, offset 1
    // makes the range end one byte too late, and packed * 255 + 1 is one byte more than LZ4 can
    // produce. Asking for size + 1 passes these checks, but the decoder delivers only size bytes.
    const Case cases[] = {
        { "consistent", &blob, size, packed, 0, kUnpacked },
        { "no compressed bytes", &blob, size, 0, 0, kKept },
        { "no unpacked bytes", &blob, 0, packed, 0, kKept },
        { "offset past the blob", &blob, size, packed, packed, kKept },
        { "range leaves the blob", &blob, size, packed, 1, kKept },
        { "range wraps 32 bits", &blob, size, 0xFFFFFFFFu, 1, kKept },
        { "more than LZ4 can produce", &blob, packed * 255 + 1, packed, 0, kKept },
        { "short decode", &blob, size + 1, packed, 0, kEmptied },
        { "failed decode", &corrupt, size, packed, 0, kEmptied },
    };
    IDecompressor* decompressor = CreateDecompressor(kCompressionLz4HC, kMemTempAlloc);
    ASSERT_NE(nullptr, decompressor);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ShaderProgramData data(kMemTempAlloc);
        // An earlier byte, which tells an untouched output from an emptied one.
        data.push_back(7);
        UnpackPlatformProgramData(*decompressor, *c.blob, data, c.decompressed, c.compressed, c.offset);
        const Bytes expected = c.outcome == kUnpacked ? ToTestBytes(unpacked) : c.outcome == kKept ? Bytes(1, 7) : Bytes();
        EXPECT_EQ(expected, Bytes(data.begin(), data.end()));
    }
    DestroyDecompressor(decompressor, kMemTempAlloc);

    // A block index outside one of the arrays unpacks nothing.
    DeviceScope device(kGfxRendererMetal);
    ShaderProgramBlocks blocks;
    ASSERT_TRUE(AddProgramBlock(blocks, 5, unpacked));
    ASSERT_TRUE(AddProgramBlock(blocks, 14, unpacked));
    // Metal selects platform 14 at index 1, but only one offset is left, so that index is outside
    // the array.
    blocks.offsets.pop_back();
    ShaderProgramData data(kMemTempAlloc);
    blocks.UnpackInto(data);
    EXPECT_TRUE(data.empty());
}

TEST(ShaderProgramData, EntryTableCountsOnlyWhatFits)
{
    struct Case
    {
        std::vector<uint32_t> words;
        uint32_t count;
        bool entryOneFound;
    };
    // The first row is a count of 2, the pairs (20, 4) and (24, 4), and two payload words, 28
    // bytes in all. In the second, 24 + 5 = 29 leaves the data. In the third, 0xFFFFFFFC + 8 would
    // wrap to 4 in 32 bits. In the fourth, four rows need 36 bytes, so the whole table is dropped.
    const Case cases[] = {
        { { 2, 20, 4, 24, 4, 0, 0 }, 2, true },
        { { 2, 20, 4, 24, 5, 0, 0 }, 2, false },
        { { 2, 20, 4, 0xFFFFFFFCu, 8, 0, 0 }, 2, false },
        { { 4, 20, 4, 24, 4, 0, 0 }, 0, false },
        { {}, 0, false },
    };
    for (const Case& c : cases)
    {
        ShaderProgramData data(kMemTempAlloc);
        // Written low byte first by hand, so the data is the same whatever the host's byte order.
        for (uint32_t word : c.words)
            for (int i = 0; i < 4; ++i)
                data.push_back(uint8_t(word >> (8 * i)));
        EXPECT_EQ(c.count, GetProgramDataEntryCount(data));
        const uint8_t* begin = nullptr;
        const uint8_t* end = nullptr;
        EXPECT_EQ(c.entryOneFound, FindProgramDataEntry(data, 1, begin, end));
        // Index 2 is the first one past a table of two.
        EXPECT_FALSE(FindProgramDataEntry(data, 2, begin, end));
    }
}
}

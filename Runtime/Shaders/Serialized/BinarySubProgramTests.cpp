/*
 * Checks the binary sub-program reader against entries built by the fixture writer: a fixture is
 * altered where a case needs it, written to bytes, read back, and the record compared with the
 * expected values. Cases that must fail cut the bytes short or change the magic and expect a null
 * record. Small helpers own the input block and the returned record, so both are released when an
 * assertion leaves a test early.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Shaders/Serialized/BinarySubProgram.h"
#include "Runtime/Shaders/Serialized/SerializedProgram.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
// The bytes in an allocation of exactly their size, so a sanitizer build
// catches any read past the end.
struct ExactBytes
{
    // An empty input still gets a one-byte block, so begin is a real pointer and the reader's
    // length check is what rejects it, not its null check.
    explicit ExactBytes(const uint8_t* data, size_t size)
        : begin(static_cast<uint8_t*>(MallocWithLabel(size == 0 ? 1 : size, 4, kMemTempAlloc))), end(begin + size)
    {
        if (size != 0)
            memcpy(begin, data, size);
    }
    ~ExactBytes() { FreeWithLabel(begin, kMemTempAlloc); }
    // Must stay declared before end: members are initialised in declaration order, and end is
    // computed from begin.
    uint8_t* begin;
    uint8_t* end;
};

// Frees the record also when a failed ASSERT returns from the test early.
struct ProgramScope
{
    explicit ProgramScope(SerializedSubProgram* record) : program(record) {}
    ~ProgramScope() { DeleteWithLabel(program, kMemShader); }
    SerializedSubProgram* program;
};

// Built from pointer and size, so a NUL kept inside a name survives the conversion and makes the
// comparison fail.
std::string Text(const core::string& text)
{
    return std::string(text.c_str(), text.size());
}

TEST(BinarySubProgram, ReadsEveryPartOfAnEntry)
{
    const ProgramEntry entry = MakeFixtureProgramEntry(5);
    const FixtureBytes bytes = WriteProgramEntry(entry);
    ExactBytes exact(bytes.data(), bytes.size());
    EXPECT_EQ(23, ReadBinarySubProgramGpuType(exact.begin, exact.end));
    ProgramScope scope(ReadBinarySubProgram(exact.begin, exact.end));
    ASSERT_NE(nullptr, scope.program);
    const SerializedSubProgram& program = *scope.program;

    EXPECT_EQ(23, program.m_GpuProgramType);
    EXPECT_EQ(kNoProgramBlobIndex, program.m_BlobIndex);
    EXPECT_EQ(kAllShaderHardwareTiers, program.m_ShaderHardwareTier);
    ShaderKeywordSet keywords;
    keywords.Enable(GetKeywordIndex("SHADOWS_SCREEN"));
    keywords.Enable(GetKeywordIndex("FOG_LINEAR"));
    EXPECT_EQ(keywords, program.m_KeywordSet);
    // The five code bytes occupy eight in the entry; the three padding bytes must not reach the
    // record.
    EXPECT_EQ("abcde", std::string(program.m_ProgramCode.begin(), program.m_ProgramCode.end()));
    ASSERT_EQ(2u, program.m_Channels.m_Channels.size());
    EXPECT_EQ(2, program.m_Channels.m_Channels[1].source);
    EXPECT_EQ(14, program.m_Channels.m_Channels[1].target);
    EXPECT_EQ(0x10 | 1 | 4, program.m_Channels.m_SourceMap);

    // Group 0 fills the record's own lists; group 1 becomes a buffer.
    ASSERT_EQ(1u, program.m_VectorParams.size());
    EXPECT_EQ("_Color", Text(program.m_VectorParams[0].m_Name));
    EXPECT_EQ(4, program.m_VectorParams[0].m_Dim);
    ASSERT_EQ(1u, program.m_MatrixParams.size());
    EXPECT_EQ(16, program.m_MatrixParams[0].m_Index);
    EXPECT_EQ(4, program.m_MatrixParams[0].m_RowCount);
    ASSERT_EQ(1u, program.m_ConstantBuffers.size());
    EXPECT_EQ("TarvoPerDraw", Text(program.m_ConstantBuffers[0].m_Name));
    EXPECT_EQ(128, program.m_ConstantBuffers[0].m_Size);
    EXPECT_EQ(-1, program.m_ConstantBuffers[0].m_NameIndex);
    ASSERT_EQ(1u, program.m_ConstantBuffers[0].m_MatrixParams.size());
    EXPECT_TRUE(program.m_ConstantBuffers[0].m_VectorParams.empty());

    // Bindings by kind; kind 7 is skipped.
    ASSERT_EQ(2u, program.m_TextureParams.size());
    // Sampler and dimension share one word: 3 and 4 are packed as 0x304, where 0x304 >> 8 = 3 and
    // 0x304 & 0xFF = 4. The second texture's word is 0xFFFFFF02, whose sampler field 0xFFFFFF
    // becomes -1.
    EXPECT_EQ(3, program.m_TextureParams[0].m_SamplerIndex);
    EXPECT_EQ(4, program.m_TextureParams[0].m_Dim);
    EXPECT_EQ("_ShadowMap", Text(program.m_TextureParams[1].m_Name));
    EXPECT_EQ(-1, program.m_TextureParams[1].m_SamplerIndex);
    EXPECT_EQ(2, program.m_TextureParams[1].m_Dim);
    ASSERT_EQ(1u, program.m_ConstantBufferBindings.size());
    EXPECT_EQ(1, program.m_ConstantBufferBindings[0].m_Index);
    ASSERT_EQ(1u, program.m_BufferParams.size());
    EXPECT_EQ(2, program.m_BufferParams[0].m_Index);
    ASSERT_EQ(1u, program.m_UAVParams.size());
    EXPECT_EQ(5, program.m_UAVParams[0].m_OriginalIndex);
    for (const TextureParameter& param : program.m_TextureParams)
        EXPECT_EQ(-1, param.m_NameIndex);
}

TEST(BinarySubProgram, OneGroupAddsNoConstantBuffer)
{
    ProgramEntry entry = MakeFixtureProgramEntry(0);
    // Leaves only the group of loose uniforms, so the parameters stay in the record's own lists.
    entry.bufferGroups.pop_back();
    const FixtureBytes bytes = WriteProgramEntry(entry);
    ProgramScope scope(ReadBinarySubProgram(bytes.begin(), bytes.end()));
    ASSERT_NE(nullptr, scope.program);
    EXPECT_TRUE(scope.program->m_ConstantBuffers.empty());
    EXPECT_EQ(1u, scope.program->m_VectorParams.size());
    EXPECT_EQ(1u, scope.program->m_MatrixParams.size());
}

// Names are C texts: one with a NUL inside ends there, in buffers,
// parameters and bindings alike; a name too long for a short text is
// kept whole.
TEST(BinarySubProgram, NamesEndAtTheirFirstNul)
{
    ProgramEntry entry = MakeFixtureProgramEntry(0);
    // The explicit length counts the bytes after the NUL too, 3 + 1 + 4 = 8; without it the text
    // would end at the NUL before it was written.
    entry.bufferGroups[1].name = core::string("Per\0Draw", 8);
    entry.bufferGroups[1].parameters[0].name = core::string("tarvo_ObjectToWorldMatrix\0tail", 30);
    entry.bindings[0].name = core::string("\0_MainTex", 9);
    const FixtureBytes bytes = WriteProgramEntry(entry);
    ProgramScope scope(ReadBinarySubProgram(bytes.begin(), bytes.end()));
    ASSERT_NE(nullptr, scope.program);
    ASSERT_EQ(1u, scope.program->m_ConstantBuffers.size());
    const ConstantBuffer& buffer = scope.program->m_ConstantBuffers[0];
    EXPECT_EQ("Per", Text(buffer.m_Name));
    ASSERT_EQ(1u, buffer.m_MatrixParams.size());
    EXPECT_EQ("tarvo_ObjectToWorldMatrix", Text(buffer.m_MatrixParams[0].m_Name));
    ASSERT_EQ(2u, scope.program->m_TextureParams.size());
    // A name cut to nothing still adds its record, so the next texture stays at index 1.
    EXPECT_EQ("", Text(scope.program->m_TextureParams[0].m_Name));
    EXPECT_EQ("_ShadowMap", Text(scope.program->m_TextureParams[1].m_Name));
}

TEST(BinarySubProgram, RejectsShortOrForeignEntriesAndEveryTruncation)
{
    ProgramEntry foreign = MakeFixtureProgramEntry(3);
    foreign.magic = 0x0C044F33;
    const FixtureBytes wrongMagic = WriteProgramEntry(foreign);
    const FixtureBytes valid = WriteProgramEntry(MakeFixtureProgramEntry(6));
    struct Case
    {
        const FixtureBytes* bytes;
        size_t size;
    };
    // Seven bytes are one short of the magic and type words; the foreign entry has its full length
    // and differs only in its magic.
    const Case cases[] = { { &valid, 7 }, { &valid, 0 }, { &wrongMagic, wrongMagic.size() } };
    for (const Case& c : cases)
    {
        ExactBytes exact(c.bytes->data(), c.size);
        EXPECT_EQ(0, ReadBinarySubProgramGpuType(exact.begin, exact.end));
        EXPECT_EQ(nullptr, ReadBinarySubProgram(exact.begin, exact.end));
    }
    // A cut at any length must be noticed, since the reader needs the entry's last word too.
    for (size_t size = 0; size < valid.size(); ++size)
    {
        ExactBytes exact(valid.data(), size);
        SerializedSubProgram* program = ReadBinarySubProgram(exact.begin, exact.end);
        EXPECT_EQ(nullptr, program) << size;
        DeleteWithLabel(program, kMemShader);
    }
}

TEST(BinarySubProgram, EntryStringFailuresLeaveTheCursorWhereTheyStopped)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        bool ok;
        size_t cursorAfter;
        const char* text;
    };
    // Length 3 rounds up to 4, so the cursor ends at 4 + 4 = 8. Length 5 rounds up to 8, but only
    // 7 bytes follow. Length 0xFFFFFFFF rounds up to 0x100000000 in 64 bits and is refused; in 32
    // bits it would wrap to 0 and appear to fit.
    const Case cases[] = {
        { { 3, 0, 0, 0, 'a', 'b', 'c', 0 }, true, 8, "abc" },
        { { 0, 0, 0, 0 }, true, 4, "" },
        { { 3, 0, 0 }, false, 0, "" },
        { { 5, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 0, 0 }, false, 4, "" },
        { { 0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c', 'd' }, false, 4, "" },
    };
    for (const Case& c : cases)
    {
        ExactBytes exact(c.bytes.data(), c.bytes.size());
        const uint8_t* cursor = exact.begin;
        core::string text(kMemTempAlloc);
        EXPECT_EQ(c.ok, ReadBinaryEntryString(cursor, exact.end, text));
        EXPECT_EQ(c.cursorAfter, size_t(cursor - exact.begin));
        // The text is assigned only after the checks pass, so on failure it is still empty.
        EXPECT_EQ(c.text, Text(text));
    }
}
}

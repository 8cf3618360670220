/*
 * Checks the stored form of the shader records and the name handling around it. Most tests build
 * the expected bytes by hand with StreamBytes, then compare them with what a write produces or
 * feed them to a streamed read, so they pin field order, padding and defaults. The version test
 * goes through a type tree and the safe reader instead, because only that path matches fields by
 * name. The pass tests call RestoreNames and BuildNameIndices directly, and the last one also
 * sends a whole pass through a write and a read.
 */
#include <gtest/gtest.h>
#include <climits>
#include <cstring>
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Serialized/SerializedShader.h"

namespace
{
ShaderTag Tag(const char* text)
{
    return Varnith::GetShaderTagID(core::string(text));
}

// Takes a mutable reference because Transfer is one non-const function for both directions, and
// writing a pass renumbers its names.
template<class T>
Bytes WriteShaderData(T& value)
{
    return WriteValue(value);
}

// Describes the layout of the value's fields in a tree; the safe reader needs it together with
// bytes written from the same type.
template<class T>
void GenerateTree(T& value, TypeTree& tree)
{
    TypeTreeGenerator generator(tree, 0, &value, sizeof(value));
    generator.Transfer(value, "Base");
}

TEST(SerializedTagMap, ReadsTextsAsIdPairsAndWritesTheTextsBack)
{
    StreamBytes stored;
    // Three pairs with Queue given twice. The first value, Geometry, is expected to stay and
    // Overlay to be dropped, which leaves two tags.
    stored.Int(3).String("Queue").String("Geometry").String("RenderType").String("Opaque").String("Queue").String("Overlay");
    SerializedTagMap map;
    // The read returns how many bytes it consumed, so this also shows that the dropped pair was
    // read past.
    EXPECT_EQ(stored.bytes.size(), ReadValue<StreamedReader>(stored.bytes, map));
    ASSERT_EQ(2u, map.tags.size());
    EXPECT_EQ(Tag("Geometry"), map.tags[Tag("Queue")]);
    EXPECT_EQ(Tag("Opaque"), map.tags[Tag("RenderType")]);

    // Tags ignore case: each id is written with the table's spelling of it
    // (the well-known queue tag is interned as "QUEUE").
    StreamBytes written;
    written.Int(2).String(Varnith::GetShaderTagName(Tag("Queue")).c_str()).String("Geometry").String("RenderType").String("Opaque");
    EXPECT_EQ(written.bytes, WriteShaderData(map));
    SerializedTagMap copy;
    ReadValue<StreamedReader>(written.bytes, copy);
    EXPECT_EQ(map.tags, copy.tags);

    // An empty text is the empty tag, 0.
    StreamBytes empty;
    // The map still holds the two tags from above; a size of 1 afterwards shows that a read
    // replaces the contents and does not add to them.
    empty.Int(1).String("").String("");
    ReadValue<StreamedReader>(empty.bytes, map);
    ASSERT_EQ(1u, map.tags.size());
    EXPECT_EQ(0, map.tags.begin()->first);
    EXPECT_EQ(0, map.tags.begin()->second);
}

TEST(SerializedShaderFloatValue, NoninitIsNoPropertyButTheEmptyNameIsAName)
{
    struct Case
    {
        const char* stored;
        int32_t expectedName;
    };
    // The expected ids are obtained by interning, since their numbers depend on what was interned
    // before.
    const Case cases[] = {
        { "<noninit>", -1 },
        { "", Varnith::MakeFastPropertyName("") },
        { "_ZWrite", Varnith::MakeFastPropertyName("_ZWrite") },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        StreamBytes stored;
        stored.Float(3.5f).String(c.stored);
        SerializedShaderFloatValue value;
        // Starts from another property's id, so a read that left the name alone would fail, above
        // all in the "<noninit>" case.
        value.name = Varnith::MakeFastPropertyName("_Stale");
        ReadValue<StreamedReader>(stored.bytes, value);
        EXPECT_EQ(3.5f, value.val);
        EXPECT_EQ(c.expectedName, value.name);
        // Writing back has to give the same text, so -1 becomes "<noninit>" again.
        EXPECT_EQ(stored.bytes, WriteShaderData(value));
    }
}

// The layout a state had at version 1: one blend state among its own fields.
struct StateVersion1
{
    // The values differ from the defaults of SerializedShaderState (5 against 1, 10 against 0, 3
    // against 15, 7 against -1), so a field that was not carried over shows up.
    core::string m_Name = core::string("OLD");
    // Deliberately true: the version 1 branch has to turn it off.
    bool rtSeparateBlend = true;
    SerializedShaderFloatValue srcBlend{ 5.0f };
    SerializedShaderFloatValue destBlend{ 10.0f };
    SerializedShaderFloatValue colMask{ 3.0f };
    int32_t gpuProgramID = 7;

    // Gives the current type's name, so the tree looks like an older SerializedShaderState and not
    // like a different type.
    static const char* GetTypeString() { return "SerializedShaderState"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Ends up in the generated tree, where the safe reader finds that the data is old.
        transfer.SetVersion(1);
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(rtSeparateBlend, "rtSeparateBlend");
        transfer.Align();
        transfer.Transfer(srcBlend, "srcBlend");
        transfer.Transfer(destBlend, "destBlend");
        transfer.Transfer(colMask, "colMask");
        transfer.Transfer(gpuProgramID, "gpuProgramID");
    }
};

TEST(SerializedShaderState, NewStateDefaultsAndVersion1BlendFields)
{
    const SerializedShaderState fresh;
    EXPECT_EQ(15.0f, fresh.rtBlend[5].colMask.val);
    EXPECT_EQ(1.0f, fresh.rtBlend[0].srcBlend.val);
    EXPECT_EQ(0.0f, fresh.rtBlend[0].destBlend.val);
    EXPECT_EQ(-1, fresh.fogMode);
    EXPECT_EQ(-1, fresh.gpuProgramID);
    EXPECT_EQ(-1, fresh.zTest.name);

    StateVersion1 old;
    TypeTree tree;
    GenerateTree(old, tree);
    const Bytes bytes = WriteShaderData(old);
    SerializedShaderState state;
    // The old data holds just three of the seven blend settings; the others are not in the tree.
    SafeReadObject(tree, bytes, state, "SerializedShaderState");
    EXPECT_EQ("OLD", std::string(state.m_Name.c_str()));
    EXPECT_EQ(5.0f, state.rtBlend[0].srcBlend.val);
    EXPECT_EQ(10.0f, state.rtBlend[0].destBlend.val);
    EXPECT_EQ(3.0f, state.rtBlend[0].colMask.val);
    EXPECT_FALSE(state.rtSeparateBlend);
    // Only target 0 receives the old blend fields; the others keep the defaults of a new state, 1
    // for the source factor and 15 for the colour mask.
    EXPECT_EQ(1.0f, state.rtBlend[1].srcBlend.val);
    EXPECT_EQ(15.0f, state.rtBlend[1].colMask.val);
    EXPECT_EQ(7, state.gpuProgramID);

    // A version-2 tree is read as it is: the separate flag stays.
    SerializedShaderState current;
    current.rtSeparateBlend = true;
    current.rtBlend[2].destBlend.val = 6.0f;
    TypeTree currentTree;
    GenerateTree(current, currentTree);
    // Node 0 is the root, which carries the version given to SetVersion.
    EXPECT_EQ(2, currentTree.m_Nodes[0].m_Version);
    SerializedShaderState copy;
    SafeReadObject(currentTree, WriteShaderData(current), copy, "SerializedShaderState");
    EXPECT_TRUE(copy.rtSeparateBlend);
    EXPECT_EQ(6.0f, copy.rtBlend[2].destBlend.val);
}

TEST(ParserBindChannels, BindReplacesTheSourceOfATargetAndMarksEverySource)
{
    struct Bound
    {
        int32_t source;
        int32_t target;
    };
    struct Case
    {
        Bound binds[2];
        size_t channelCount;
        Bound firstChannel;
        int32_t sourceMap;
    };
    // In turn: a second bind to target 14 replaces source 3 by 5, yet both source bits stay set;
    // two targets give two channels; target -1 adds no channel but still marks its source; sources
    // outside 0 to 31 wrap to their low five bits, so -1 sets bit 31 and 33 sets bit 1, while the
    // channel keeps the source as given.
    const Case cases[] = {
        { { { 3, 14 }, { 5, 14 } }, 1, { 5, 14 }, (1 << 3) | (1 << 5) },
        { { { 3, 14 }, { 5, 15 } }, 2, { 3, 14 }, (1 << 3) | (1 << 5) },
        { { { 6, -1 }, { 6, -1 } }, 0, { 0, 0 }, 1 << 6 },
        { { { -1, 12 }, { 33, 13 } }, 2, { -1, 12 }, int32_t(0x80000000u | 2u) },
    };
    for (const Case& c : cases)
    {
        ParserBindChannels channels;
        for (const Bound& bind : c.binds)
            channels.Bind(bind.source, bind.target);
        ASSERT_EQ(c.channelCount, channels.m_Channels.size());
        // With no channels there is no first element to look at, and firstChannel in that case is
        // a filler.
        if (c.channelCount != 0)
        {
            EXPECT_EQ(c.firstChannel.source, channels.m_Channels[0].source);
            EXPECT_EQ(c.firstChannel.target, channels.m_Channels[0].target);
        }
        EXPECT_EQ(c.sourceMap, channels.m_SourceMap);
    }
}

// One stored parameter is 16 bytes: three integers, the type byte, a last byte and two zero bytes.
// The last byte is the dimension for a vector and the row count for a matrix.
void AppendParameterBytes(StreamBytes& bytes, int32_t nameIndex, int32_t index, uint8_t type, uint8_t last)
{
    bytes.Int(nameIndex).Int(index).Int(0);
    bytes.bytes.push_back(type);
    bytes.bytes.push_back(last);
    bytes.bytes.push_back(0);
    bytes.bytes.push_back(0);
}

TEST(SerializedSubProgram, TierAndTypeFollowTheKeywordIndicesWithPaddingByPosition)
{
    // The two counts end at different offsets. Four integers take 16 bytes; 2 keywords bring that
    // to 20, tier and type to 22, and two padding bytes follow. With 3 keywords it is 22, then 24,
    // and no padding is needed. An alignment between the keywords and the tier would break the
    // first case.
    for (size_t keywordCount : { size_t(2), size_t(3) })
    {
        SCOPED_TRACE(keywordCount);
        SerializedSubProgram program;
        program.m_BlobIndex = 9;
        program.m_ShaderHardwareTier = 1;
        program.m_GpuProgramType = 24;
        for (size_t i = 0; i < keywordCount; ++i)
            program.m_KeywordIndices.push_back(uint16_t(i + 1));
        StreamBytes expected;
        expected.Int(9).Int(0).Int(0).Int(int32_t(keywordCount));
        for (size_t i = 0; i < keywordCount; ++i)
        {
            // Keyword indices are 16 bits wide, low byte first.
            expected.bytes.push_back(uint8_t(i + 1));
            expected.bytes.push_back(0);
        }
        expected.bytes.push_back(1);
        expected.bytes.push_back(24);
        while (expected.bytes.size() % 4 != 0)
            expected.bytes.push_back(0);
        // What follows in a sub-program without parameters is 28 zero bytes, so both cases come to
        // 52 bytes.
        for (int i = 0; i < 7; ++i)
            expected.Int(0);
        EXPECT_EQ(expected.bytes, WriteShaderData(program));
        SerializedSubProgram copy;
        EXPECT_EQ(expected.bytes.size(), ReadValue<StreamedReader>(expected.bytes, copy));
        EXPECT_EQ(24, copy.m_GpuProgramType);
        EXPECT_EQ(1, copy.m_ShaderHardwareTier);
        EXPECT_EQ(keywordCount, copy.m_KeywordIndices.size());
    }
}

TEST(ConstantBuffer, HoldsMatricesBeforeVectors)
{
    ConstantBuffer buffer;
    buffer.m_NameIndex = 4;
    buffer.m_Size = 100;
    // The vector is added before the matrix on purpose: the stored order must come from the
    // buffer's Transfer and not from the order of filling.
    buffer.m_VectorParams.emplace_back();
    buffer.m_VectorParams[0].m_NameIndex = 1;
    buffer.m_VectorParams[0].m_Dim = 3;
    buffer.m_MatrixParams.emplace_back();
    buffer.m_MatrixParams[0].m_NameIndex = 2;
    buffer.m_MatrixParams[0].m_RowCount = 4;
    StreamBytes expected;
    // Name index, then one matrix, then one vector, with the size at the very end: 4 + 4 + 16 + 4
    // + 16 + 4 = 48 bytes.
    expected.Int(4).Int(1);
    AppendParameterBytes(expected, 2, 0, 0, 4);
    expected.Int(1);
    AppendParameterBytes(expected, 1, 0, 0, 3);
    expected.Int(100);
    EXPECT_EQ(expected.bytes, WriteShaderData(buffer));
}

TEST(SerializedPass, RestoreNamesFillsNamesAndKeywordsFromTheTable)
{
    SerializedPass pass;
    pass.m_NameIndices.emplace(core::string("_MainTex"), 0);
    pass.m_NameIndices.emplace(core::string("FOG_LINEAR"), 1);
    // Left out of the lookup: the table's reserved key.
    pass.m_NameIndices.emplace(core::string("_Reserved"), INT32_MIN);
    pass.m_ProgramMask = 1u << 2;
    pass.m_Programs[2].m_SubPrograms.resize(1);
    // The reference stays valid because the list is not resized again after this point.
    SerializedSubProgram& program = pass.m_Programs[2].m_SubPrograms[0];
    program.m_TextureParams.resize(3);
    program.m_TextureParams[0].m_NameIndex = 0;
    // The table has no index 7, so this parameter must keep the name it is given next.
    program.m_TextureParams[1].m_NameIndex = 7;
    program.m_TextureParams[1].m_Name = "_Kept";
    program.m_TextureParams[2].m_NameIndex = INT32_MIN;
    program.m_KeywordIndices.push_back(1);
    // Another index missing from the table; it must add no keyword.
    program.m_KeywordIndices.push_back(0x7FFF);
    // A leftover keyword that has to disappear, since the set is rebuilt from the indices and not
    // added to.
    program.m_KeywordSet.Enable(3);
    // A slot the mask does not mark is left alone.
    pass.m_Programs[1].m_SubPrograms.resize(1);
    pass.m_Programs[1].m_SubPrograms[0].m_VectorParams.resize(1);
    pass.m_Programs[1].m_SubPrograms[0].m_VectorParams[0].m_NameIndex = 0;

    pass.RestoreNames();
    EXPECT_EQ("_MainTex", std::string(program.m_TextureParams[0].m_Name.c_str()));
    EXPECT_EQ("_Kept", std::string(program.m_TextureParams[1].m_Name.c_str()));
    // The table does hold a name for INT32_MIN, but the lookup must not find it, so the name stays
    // empty.
    EXPECT_EQ("", std::string(program.m_TextureParams[2].m_Name.c_str()));
    ShaderKeywordSet expected;
    expected.Enable(GetKeywordIndex("FOG_LINEAR"));
    EXPECT_EQ(expected, program.m_KeywordSet);
    EXPECT_EQ("", std::string(pass.m_Programs[1].m_SubPrograms[0].m_VectorParams[0].m_Name.c_str()));
}

TEST(SerializedPass, BuildNameIndicesNumbersNamesInVisitingOrderAndComesBack)
{
    SerializedPass pass;
    // Must be gone afterwards: the table is rebuilt from the names in use, which the size check
    // below confirms.
    pass.m_NameIndices.emplace(core::string("_Stale"), 0);
    pass.m_ProgramMask = (1u << 1) | (1u << 3);
    pass.m_Programs[1].m_SubPrograms.resize(1);
    SerializedSubProgram& program = pass.m_Programs[1].m_SubPrograms[0];
    // The calls are made in a different order from the one expected below, so the numbers can only
    // come from the order in which BuildNameIndices visits the lists.
    program.AddBufferParam("", 0);
    program.AddConstantBufferBinding("CB", 1);
    program.AddVectorParam("b", 0, 0, 0, 4);
    program.AddMatrixParam("a", 0, 0, 0, 4);
    program.AddTextureParam("b", 0, 0, 2);
    program.AddUAVParam("u", 0, 0);
    // Parameters added from here on go into this buffer, which is why "m" is later found in
    // m_ConstantBuffers[0] and "a" in the sub-program's own list.
    program.AddConstantBuffer("CB", 64);
    program.AddMatrixParam("m", 0, 0, 0, 4);
    program.AddVectorParam("v", 0, 0, 0, 4);
    program.EnableKeyword("FOG_LINEAR");
    pass.m_Programs[3].m_SubPrograms.resize(1);
    // Uses a name that slot 1 also has; the table belongs to the whole pass, so both places must
    // share one index.
    pass.m_Programs[3].m_SubPrograms[0].AddTextureParam("a", 0, 0, 2);

    pass.BuildNameIndices();
    // Loose vectors come first (b), then matrices (a); the texture "b" reuses 0. The UAV takes 2,
    // the constant buffer CB 3 with its vector before its matrix (4 and 5), the unnamed buffer 6
    // and the keyword 7. Inside a constant buffer this is the reverse of the stored order, where
    // matrices precede vectors.
    const std::pair<const char*, int32_t> expected[] = {
        { "b", 0 }, { "a", 1 }, { "u", 2 }, { "CB", 3 }, { "v", 4 }, { "m", 5 }, { "", 6 }, { "FOG_LINEAR", 7 }
    };
    ASSERT_EQ(sizeof(expected) / sizeof(expected[0]), pass.m_NameIndices.size());
    for (const auto& entry : expected)
    {
        SCOPED_TRACE(entry.first);
        // Checked first because operator[] on the next line would insert a missing name with index
        // 0.
        ASSERT_EQ(1u, pass.m_NameIndices.count(core::string(entry.first)));
        EXPECT_EQ(entry.second, pass.m_NameIndices[core::string(entry.first)]);
    }
    EXPECT_EQ(1, program.m_MatrixParams[0].m_NameIndex);
    EXPECT_EQ(3, program.m_ConstantBufferBindings[0].m_NameIndex);
    EXPECT_EQ(5, program.m_ConstantBuffers[0].m_MatrixParams[0].m_NameIndex);
    ASSERT_EQ(1u, program.m_KeywordIndices.size());
    EXPECT_EQ(7, program.m_KeywordIndices[0]);
    EXPECT_EQ(1, pass.m_Programs[3].m_SubPrograms[0].m_TextureParams[0].m_NameIndex);

    // A written pass reads back with the same names and keywords.
    const Bytes bytes = WriteShaderData(pass);
    SerializedPass copy;
    // Consuming exactly the written bytes shows that both directions agree on the layout; the
    // names compared below come from RestoreNames at the end of the read.
    EXPECT_EQ(bytes.size(), ReadValue<StreamedReader>(bytes, copy));
    const SerializedSubProgram& read = copy.m_Programs[1].m_SubPrograms[0];
    EXPECT_EQ(program.m_KeywordSet, read.m_KeywordSet);
    EXPECT_EQ("CB", std::string(read.m_ConstantBuffers[0].m_Name.c_str()));
    EXPECT_EQ("v", std::string(read.m_ConstantBuffers[0].m_VectorParams[0].m_Name.c_str()));
    EXPECT_EQ("u", std::string(read.m_UAVParams[0].m_Name.c_str()));
    EXPECT_EQ("a", std::string(copy.m_Programs[3].m_SubPrograms[0].m_TextureParams[0].m_Name.c_str()));
}
}

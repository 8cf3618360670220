/*
 * Checks the property sheet's serialization from several sides: round trips through the streamed,
 * byte-swapped and safe reads, literal expected bytes, hand-built or trimmed type trees, and a
 * remapper that records its calls. Most tests fill a sheet, write it with WriteSheet and compare
 * the result through ExpectSameSheet. Targets are often given stale entries first, to tell a map
 * that was replaced from one that was left alone. Keys are made from names at run time, because
 * ids are not fixed between runs.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Serialization/Remapping/GenerateIDFunctor.h"
#include "Runtime/Serialization/Remapping/PPtrRemapper.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheets/TarvoPropertySheet.h"
#include "Tests/Support/LogSink.h"
#include "tools/SerializedFileWriter/ObjectDataByteSwap.h"

using Varnith::MakeFastPropertyName;

namespace
{
const uint32_t kVectorMeta = 0x200000;

int32_t PropertyId(const char* name)
{
    return MakeFastPropertyName(name);
}

// The y components are derived from x so that the two always differ and a swapped pair shows up.
// TexEnv(7, 2.0f, 0.5f) gives scale (2, 3) and offset (0.5, -0.5).
TarvoTexEnv TexEnv(int32_t texture, float scale, float offset)
{
    TarvoTexEnv env;
    env.m_Texture = texture;
    env.m_Scale = Vector2f(scale, scale + 1.0f);
    env.m_Offset = Vector2f(offset, offset - 1.0f);
    return env;
}

// Sizes are compared first; with equal sizes, finding every expected key proves that the key sets
// match, so no reverse lookup is needed. A failing ASSERT leaves only this helper, and the calling
// test goes on.
void ExpectSameSheet(const TarvoPropertySheet& expected, const TarvoPropertySheet& actual)
{
    ASSERT_EQ(expected.m_TexEnvs.size(), actual.m_TexEnvs.size());
    for (const auto& entry : expected.m_TexEnvs)
    {
        const TarvoTexEnv* found = actual.FindTexEnv(entry.first);
        ASSERT_NE(nullptr, found) << Varnith::FastPropertyName(entry.first).GetName();
        EXPECT_EQ(entry.second.m_Texture, found->m_Texture);
        // Compares the bits, so even 0 and -0 would count as different.
        EXPECT_EQ(0, std::memcmp(&entry.second.m_Scale, &found->m_Scale, sizeof(Vector2f)));
        EXPECT_EQ(0, std::memcmp(&entry.second.m_Offset, &found->m_Offset, sizeof(Vector2f)));
    }
    ASSERT_EQ(expected.m_Floats.size(), actual.m_Floats.size());
    for (const auto& entry : expected.m_Floats)
    {
        ASSERT_NE(nullptr, actual.FindFloat(entry.first));
        EXPECT_EQ(entry.second, *actual.FindFloat(entry.first));
    }
    ASSERT_EQ(expected.m_Colors.size(), actual.m_Colors.size());
    for (const auto& entry : expected.m_Colors)
    {
        ASSERT_NE(nullptr, actual.FindColor(entry.first));
        EXPECT_EQ(0, std::memcmp(&entry.second, actual.FindColor(entry.first), sizeof(ColorRGBAf)));
    }
}

// Gathers the edge cases in one sheet: a null texture, the id -1 and an empty property name, next
// to ordinary entries.
TarvoPropertySheet FixtureSheet()
{
    TarvoPropertySheet sheet;
    sheet.m_TexEnvs[PropertyId("_MainTex")] = TexEnv(7, 2.0f, 0.5f);
    sheet.m_TexEnvs[PropertyId("_BumpMap")] = TexEnv(0, 1.0f, 0.0f);
    // An id without a real name, which is stored as "<noninit>" and has to come back as -1.
    sheet.m_TexEnvs[-1] = TexEnv(9, 3.0f, 0.25f);
    sheet.m_Floats[PropertyId("_Glossiness")] = 0.75f;
    // The empty string is a valid name with an id of its own, distinct from -1.
    sheet.m_Floats[PropertyId("")] = -2.0f;
    sheet.m_Colors[PropertyId("_Color")] = ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f);
    sheet.m_Colors[PropertyId("_EmissionColor")] = ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f);
    return sheet;
}

Bytes WriteSheet(TarvoPropertySheet& sheet)
{
    return WriteWith([&](StreamedWriter& writer) { sheet.SerializeStreamedWrite(writer); });
}

void Generate(TarvoPropertySheet& sheet, TypeTree& tree)
{
    // The generator enters the sheet through its Transfer overload, which forwards to
    // SerializeTypeTree. "Base" becomes the root node at depth 0.
    TypeTreeGenerator generator(tree, 0, &sheet, sizeof(sheet));
    generator.Transfer(sheet, "Base");
}

TEST(TarvoPropertySheet, ComesBackEqualFromEveryReadKind)
{
    TarvoPropertySheet source = FixtureSheet();
    const Bytes bytes = WriteSheet(source);
    TypeTree tree;
    Generate(source, tree);

    TarvoPropertySheet streamed;
    // ReadWith gives the number of bytes consumed. Matching it against the full size shows that
    // the read neither stopped early nor ran past the end.
    EXPECT_EQ(bytes.size(), ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) { streamed.SerializeStreamedRead(reader); }));
    ExpectSameSheet(source, streamed);

    dynamic_array<uint8_t> swapped = ToArray(bytes);
    // The swap needs the type tree to know where each number starts and how wide it is, so the
    // tree has to be generated before this point.
    ASSERT_TRUE(SwapObjectDataToBigEndian(tree, swapped.data(), swapped.size()));
    TarvoPropertySheet swappedCopy;
    EXPECT_EQ(bytes.size(), ReadWith<SwappedStreamedReader>(ToBytes(swapped),
        [&](SwappedStreamedReader& reader) { swappedCopy.SerializeStreamedReadSwapped(reader); }, kTransferSwapEndianess));
    ExpectSameSheet(source, swappedCopy);

    TarvoPropertySheet safe;
    // Must be gone afterwards, since ExpectSameSheet would see three floats instead of two.
    safe.m_Floats[PropertyId("_Stale")] = 1.0f;
    SafeReadObject(tree, bytes, safe, "TarvoPropertySheet");
    ExpectSameSheet(source, safe);
}

TEST(TarvoPropertySheet, TypeTreeIsTheRecordsSubtreeDepthFirst)
{
    struct Row
    {
        int depth;
        const char* name;
        const char* type;
        // The vector flag, which the members inherit.
        bool vectorMeta;
    };
    // One row for each node in depth-first order. A string expands to an array of char and a map
    // to an array of pairs, which is why the same inner rows return under each map.
    const Row rows[] = {
        { 0, "Base", "TarvoPropertySheet", false },
        { 1, "m_TexEnvs", "map", false }, { 2, "Array", "Array", false }, { 3, "size", "int", false },
        { 3, "data", "pair", false }, { 4, "first", "string", false }, { 5, "Array", "Array", false },
        { 6, "size", "int", false }, { 6, "data", "char", false },
        { 4, "second", "TarvoTexEnv", false }, { 5, "m_Texture", "PPtr<Texture>", false },
        { 6, "m_FileID", "int", false }, { 6, "m_PathID", "SInt64", false },
        { 5, "m_Scale", "Vector2f", true }, { 6, "x", "float", true }, { 6, "y", "float", true },
        { 5, "m_Offset", "Vector2f", true }, { 6, "x", "float", true }, { 6, "y", "float", true },
        { 1, "m_Floats", "map", false }, { 2, "Array", "Array", false }, { 3, "size", "int", false },
        { 3, "data", "pair", false }, { 4, "first", "string", false }, { 5, "Array", "Array", false },
        { 6, "size", "int", false }, { 6, "data", "char", false }, { 4, "second", "float", false },
        { 1, "m_Colors", "map", false }, { 2, "Array", "Array", false }, { 3, "size", "int", false },
        { 3, "data", "pair", false }, { 4, "first", "string", false }, { 5, "Array", "Array", false },
        { 6, "size", "int", false }, { 6, "data", "char", false },
        { 4, "second", "ColorRGBA", true }, { 5, "r", "float", true }, { 5, "g", "float", true },
        { 5, "b", "float", true }, { 5, "a", "float", true },
    };
    // Left empty on purpose: the tree must come out complete without any entries.
    TarvoPropertySheet sheet;
    TypeTree tree;
    Generate(sheet, tree);
    // Has to be an ASSERT, because the loop below indexes rows by node and would run past its end
    // if the tree had more nodes.
    ASSERT_EQ(sizeof(rows) / sizeof(rows[0]), tree.m_Nodes.size());
    // The root carries the version that the safe read later compares to pick the key form.
    EXPECT_EQ(3, tree.m_Nodes[0].m_Version);
    for (size_t i = 0; i < tree.m_Nodes.size(); ++i)
    {
        SCOPED_TRACE(i);
        const TypeTreeIterator node(&tree, i);
        EXPECT_EQ(rows[i].depth, node.GetNode().m_Depth);
        EXPECT_STREQ(rows[i].name, node.Name());
        EXPECT_STREQ(rows[i].type, node.Type());
        EXPECT_EQ(rows[i].vectorMeta, (node.GetNode().m_MetaFlag & kVectorMeta) != 0);
        if (std::strcmp(node.Type(), "float") == 0)
        {
            EXPECT_EQ(4, node.GetNode().m_ByteSize);
        }
    }
}

TEST(TarvoPropertySheet, WritesEachMapSortedByName)
{
    TarvoPropertySheet sheet;
    // Inserted in an order that is not alphabetical, so the expected bytes can only come from
    // sorting by name.
    sheet.m_Floats[PropertyId("_MainTex")] = 1.0f;
    sheet.m_Floats[PropertyId("_AlphaTex")] = 2.0f;
    sheet.m_Floats[PropertyId("_Color")] = 3.0f;
    sheet.m_Colors[-1] = ColorRGBAf(1.0f, 2.0f, 3.0f, 4.0f);
    StreamBytes expected;
    // The leading 0 is the count of the empty texture map. Three floats follow, with "_AlphaTex"
    // before "_Color" before "_MainTex".
    expected.Int(0).Int(3).String("_AlphaTex").Float(2.0f).String("_Color").Float(3.0f).String("_MainTex").Float(1.0f);
    expected.Int(1).String("<noninit>").Float(1.0f).Float(2.0f).Float(3.0f).Float(4.0f);
    EXPECT_EQ(expected.bytes, WriteSheet(sheet));

    TarvoPropertySheet empty;
    // Three empty maps write three 4-byte zero counts, 12 bytes in all.
    EXPECT_EQ(Bytes(12, 0), WriteSheet(empty));
}

TEST(TarvoPropertySheet, StreamedReadKeepsTheFirstOfEqualNamesAndMapsNoninitToMinusOne)
{
    StreamBytes stored;
    // One texture entry: the name, then m_FileID 5, the 64-bit m_PathID as two zero ints, scale
    // (2, 3) and offset (4, 5). The file id is what comes back as the instance ID.
    stored.Int(1).String("<noninit>").Int(5).Int(0).Int(0).Float(2.0f).Float(3.0f).Float(4.0f).Float(5.0f);
    stored.Int(2).String("_Twice").Float(1.0f).String("_Twice").Float(9.0f);
    stored.Int(0);
    TarvoPropertySheet sheet;
    // The stored colour count is 0, so this entry has to disappear.
    sheet.m_Colors[PropertyId("_Color")] = ColorRGBAf();
    EXPECT_EQ(stored.bytes.size(), ReadWith<StreamedReader>(stored.bytes, [&](StreamedReader& reader) { sheet.SerializeStreamedRead(reader); }));
    ASSERT_EQ(1u, sheet.m_TexEnvs.size());
    ASSERT_NE(nullptr, sheet.FindTexEnv(-1));
    EXPECT_EQ(5, sheet.FindTexEnv(-1)->m_Texture);
    EXPECT_EQ(4.0f, sheet.FindTexEnv(-1)->m_Offset.x);
    ASSERT_EQ(1u, sheet.m_Floats.size());
    EXPECT_EQ(1.0f, *sheet.FindFloat(PropertyId("_Twice")));
    EXPECT_TRUE(sheet.m_Colors.empty());
}

TEST(TarvoPropertySheet, StreamedReadRefusesACountTheDataCannotHold)
{
    StreamBytes stored;
    // The count claims 0x10000000 floats. At no less than 8 bytes each they would need 2 GiB,
    // while a single entry follows.
    stored.Int(0).Int(0x10000000).String("_A").Float(1.0f);
    TarvoPropertySheet sheet;
    sheet.m_Floats[PropertyId("_Old")] = 1.0f;
    // The refusal logs an error, which has to be allowed here and is then checked for below.
    LogCapture log(LogCapture::kAllowErrors);
    ReadWith<StreamedReader>(stored.bytes, [&](StreamedReader& reader) { sheet.SerializeStreamedRead(reader); });
    // The old entry is gone as well, because the map is emptied before the count is refused.
    EXPECT_TRUE(sheet.m_Floats.empty());
    EXPECT_FALSE(log.GetMessages().empty());
}

// A float map alone, under the given key form and with or without "Array",
// "first" and "second".
void BuildFloatMapTree(TypeTree& tree, int16_t version, bool nameRecordKeys, bool withFirst = true, bool withSecond = true)
{
    std::vector<TypeTreeTestNode> rows = {
        { 0, "TarvoPropertySheet", "Base", -1, 0, false, version },
        { 1, "map", "m_Floats", -1 },
        { 2, "Array", "Array", -1, 0, true },
        { 3, "int", "size", 4 },
        { 3, "pair", "data", -1 },
    };
    // The older key wraps its string in a record, so the string node sits at depth 5 under "name".
    // In the newer form the string itself is "first" at depth 4.
    if (withFirst && nameRecordKeys)
    {
        rows.push_back({ 4, "FastPropertyName", "first", -1 });
        rows.push_back({ 5, "string", "name", -1 });
        rows.push_back({ 6, "Array", "Array", -1, 1, true });
        rows.push_back({ 7, "int", "size", 4 });
        rows.push_back({ 7, "char", "data", 1 });
    }
    else if (withFirst)
    {
        rows.push_back({ 4, "string", "first", -1 });
        rows.push_back({ 5, "Array", "Array", -1, 1, true });
        rows.push_back({ 6, "int", "size", 4 });
        rows.push_back({ 6, "char", "data", 1 });
    }
    if (withSecond)
        rows.push_back({ 4, "float", "second", 4 });
    // Runs after either key form has been added, so the string node is flagged at whichever depth
    // it ended up.
    for (TypeTreeTestNode& row : rows)
        if (std::strcmp(row.type, "string") == 0)
            row.metaFlag |= 0x4000;
    BuildTestTypeTree(tree, rows);
}

TEST(TarvoPropertySheet, SafeReadOfOlderKeysAndMissingFields)
{
    StreamBytes full;
    // Serves both versions, since the name record adds a level to the tree but no bytes to the
    // data.
    full.Int(2).String("_Alpha").Float(1.5f).String("_Beta").Float(2.5f);
    struct Case
    {
        const char* label;
        int16_t version;
        bool nameRecordKeys;
        bool withFirst;
        bool withSecond;
        Bytes bytes;
        std::vector<std::pair<int32_t, float> > expected;
    };
    // Each case pairs a tree with bytes laid out for exactly that tree. In the last one the value
    // is never read, so the scratch value keeps its initial 0 for both keys.
    const Case cases[] = {
        { "version 3", 3, false, true, true, full.bytes, { { PropertyId("_Alpha"), 1.5f }, { PropertyId("_Beta"), 2.5f } } },
        { "version 2 name records", 2, true, true, true, full.bytes, { { PropertyId("_Alpha"), 1.5f }, { PropertyId("_Beta"), 2.5f } } },
        // Every element lacks its key: all take the scratch key -1, the first wins.
        { "no first", 3, false, false, true, StreamBytes().Int(2).Float(1.5f).Float(2.5f).bytes, { { -1, 1.5f } } },
        { "no second", 3, false, true, false, StreamBytes().Int(2).String("_Alpha").String("_Beta").bytes, { { PropertyId("_Alpha"), 0.0f }, { PropertyId("_Beta"), 0.0f } } },
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.label);
        TypeTree tree;
        BuildFloatMapTree(tree, test.version, test.nameRecordKeys, test.withFirst, test.withSecond);
        TarvoPropertySheet sheet;
        // The stored record does have m_Floats, so this entry must be replaced. The colour set
        // next has no stored field and must stay.
        sheet.m_Floats[PropertyId("_Stale")] = 7.0f;
        sheet.m_Colors[PropertyId("_Kept")] = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
        SafeReadObject(tree, test.bytes, sheet, "TarvoPropertySheet");
        ASSERT_EQ(test.expected.size(), sheet.m_Floats.size());
        for (const auto& entry : test.expected)
        {
            ASSERT_NE(nullptr, sheet.FindFloat(entry.first));
            EXPECT_EQ(entry.second, *sheet.FindFloat(entry.first));
        }
        // Fields the stored record lacks keep what the sheet held.
        EXPECT_EQ(1u, sheet.m_Colors.size());
    }
}

TEST(TarvoPropertySheet, SafeReadOfAFloatMapWithoutArrayKeepsTheFloatsAndReplacesTheOthers)
{
    TarvoPropertySheet source = FixtureSheet();
    TypeTree tree;
    Generate(source, tree);
    // Drop m_Floats' "Array" subtree (its stored data is then empty too).
    size_t floats = 0;
    // The loop has no bound and relies on the generated tree containing the field.
    while (std::strcmp(TypeTreeIterator(&tree, floats).Name(), "m_Floats") != 0)
        ++floats;
    size_t colors = floats + 1;
    while (std::strcmp(TypeTreeIterator(&tree, colors).Name(), "m_Colors") != 0)
        ++colors;
    // Counts the nodes strictly between the two fields. In the tree listed above m_Floats is node
    // 19 and m_Colors node 28, so nodes 20 to 27 go, 8 in all.
    const size_t dropped = colors - (floats + 1);
    // Copies from higher to lower positions in ascending order, so no node is overwritten before
    // it has been moved.
    for (size_t i = floats + 1; i + dropped < tree.m_Nodes.size(); ++i)
        tree.m_Nodes[i] = tree.m_Nodes[i + dropped];
    tree.m_Nodes.resize_uninitialized(tree.m_Nodes.size() - dropped);
    // The moved nodes still carry their old index, which must match the new position.
    for (size_t i = 0; i < tree.m_Nodes.size(); ++i)
        tree.m_Nodes[i].m_Index = int32_t(i);

    TarvoPropertySheet withoutFloats = source;
    withoutFloats.m_Floats.clear();
    Bytes stored = WriteSheet(withoutFloats);
    // Written only to measure where the float count starts: its bytes are the texture map followed
    // by two empty 4-byte counts, hence the 8 taken off its size.
    TarvoPropertySheet texEnvsOnly = source;
    texEnvsOnly.m_Floats.clear();
    texEnvsOnly.m_Colors.clear();
    // Remove the float count (4 bytes after the texture map).
    const size_t floatCountAt = WriteSheet(texEnvsOnly).size() - 8;
    // The trimmed tree has no size node for m_Floats, so a count left in the data would be read as
    // the start of m_Colors.
    stored.erase(stored.begin() + floatCountAt, stored.begin() + floatCountAt + 4);

    TarvoPropertySheet target;
    target.m_TexEnvs[PropertyId("_Stale")] = TexEnv(1, 1.0f, 1.0f);
    // With no array in the stored field nothing resizes the map, so this entry has to survive
    // while both stale ones are replaced.
    target.m_Floats[PropertyId("_Kept")] = 4.0f;
    target.m_Colors[PropertyId("_Stale")] = ColorRGBAf();
    // Equal sizes show that the trimmed field consumed nothing and that m_Colors was read from the
    // right place.
    EXPECT_EQ(stored.size(), SafeReadObject(tree, stored, target, "TarvoPropertySheet"));
    TarvoPropertySheet expected = source;
    expected.m_Floats.clear();
    expected.m_Floats[PropertyId("_Kept")] = 4.0f;
    ExpectSameSheet(expected, target);
}

// Shifts each id by 100, so a changed reference is easy to tell from an untouched one, and notes
// the flags in force at each call.
class RecordingFunctor : public GenerateIDFunctor
{
public:
    int32_t MapInstanceID(int32_t instanceID, uint32_t metaFlags) override
    {
        seen.push_back({ instanceID, metaFlags });
        return instanceID + 100;
    }
    std::vector<std::pair<int32_t, uint32_t> > seen;
};

TEST(TarvoPropertySheet, RemappingChangesOnlyTexturesUnderTheCallersFlags)
{
    TarvoPropertySheet sheet = FixtureSheet();
    const TarvoPropertySheet before = sheet;
    RecordingFunctor functor;
    PPtrRemapper remapper(0, true);
    remapper.SetGenerateIDFunctor(&functor);
    // Pushed by the caller before the sheet adds its own flags, to show that the sheet's flags
    // join these rather than replace them.
    remapper.PushMetaFlag(0x1);
    sheet.SerializeRemapPPtrs(remapper, 0x40);
    // The depth starts at 1 and the push above makes it 2. Still being 2 here means that the sheet
    // popped everything it pushed.
    EXPECT_EQ(2u, remapper.GetMetaFlagDepth());
    EXPECT_EQ(0x1u, remapper.GetCurrentMetaFlags());

    // The null texture is passed on as well, so there are three calls and its id 0 becomes 100.
    ASSERT_EQ(3u, functor.seen.size());
    // Map order: -1 first.
    EXPECT_EQ(9, functor.seen[0].first);
    // 0x1 from the caller and 0x40 from the argument combine to 0x41. The mask ignores any further
    // bits.
    for (const auto& call : functor.seen)
        EXPECT_EQ(0x41u, call.second & 0x41u);
    // Only the texture ids are shifted in the expected copy, so the comparison also proves that
    // keys, scales, offsets, floats and colours did not change.
    TarvoPropertySheet expected = before;
    for (auto& entry : expected.m_TexEnvs)
        entry.second.m_Texture += 100;
    ExpectSameSheet(expected, sheet);
}
}

/*
 * Checks how a bundle is serialized, its place in the type system and the path rules of bundle
 * naming. The serialization tests fill a bundle, or lay out bytes by hand, read them back through
 * the different readers and compare the results as lists of text. Older data is imitated by a
 * hand-built type tree or by changing the version on the root node. Expected errors are caught by
 * a log capture, which must exist before the call that logs.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleNaming.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Serialization/Remapping/GenerateIDFunctor.h"
#include "Runtime/Serialization/Remapping/PPtrRemapper.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/ObjectBufferSerialization.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Tests/Support/LogSink.h"
#include "tools/SerializedFileWriter/ObjectDataByteSwap.h"

namespace
{
// Owns a bundle that never gets an instance ID, so it is deleted directly and not through object
// destruction. Copying a holder would delete the bundle twice.
struct BundleHolder
{
    BundleHolder() : bundle(NewWithLabel<AssetBundle>(kMemBaseObject, kMemBaseObject, kCreateObjectDefault)) {}
    ~BundleHolder() { DeleteWithLabel(bundle, kMemBaseObject); }
    AssetBundle* operator->() const { return bundle; }
    AssetBundle* bundle;
};

AssetInfo Info(int32_t index, int32_t size, int32_t asset)
{
    AssetInfo info;
    info.preloadIndex = index;
    info.preloadSize = size;
    info.asset.SetInstanceID(asset);
    return info;
}

// The slices overlap on purpose: asset 10 needs {100, 101}, asset 11 needs {101} and asset 20
// needs {102, 103}. The keys are inserted out of order, so comparisons also cover the container's
// sorting. Asset 10 is the main asset too, but with a slice of size 1.
void FillBundle(AssetBundle& bundle)
{
    bundle.SetName("bundle object");
    for (int32_t id : { 100, 101, 102, 103 })
        bundle.m_PreloadTable.push_back(PPtr<Object>(id));
    bundle.m_Container.insert(std::make_pair(core::string("b/second"), Info(2, 2, 20)));
    bundle.m_Container.insert(std::make_pair(core::string("a/first"), Info(0, 2, 10)));
    bundle.m_Container.insert(std::make_pair(core::string("a/first"), Info(1, 1, 11)));
    bundle.m_MainAsset = Info(0, 1, 10);
    bundle.m_RuntimeCompatibility = 1;
    bundle.SetAssetBundleName("named");
    bundle.m_Dependencies.resize(2);
    bundle.m_Dependencies[0].assign("dep-one", kMemString);
    bundle.m_Dependencies[1].assign("dep-two", kMemString);
    bundle.m_IsStreamedSceneAssetBundle = true;
    bundle.RebuildAssetLookup();
}

typedef std::vector<std::string> Texts;

// Everything serialized, as text, for comparisons.
Texts DescribeBundle(const AssetBundle& bundle)
{
    // Fields of one kind carry a label such as "preload" or "main", so a failed comparison shows
    // which one differs. Container rows read "key index size asset", for example "a/first 0 2 10".
    Texts out{ bundle.GetName(), bundle.GetAssetBundleName(), std::to_string(bundle.m_RuntimeCompatibility),
        bundle.m_IsStreamedSceneAssetBundle ? "scene" : "assets" };
    for (const PPtr<Object>& p : bundle.m_PreloadTable)
        out.push_back("preload " + std::to_string(p.GetInstanceID()));
    for (const auto& entry : bundle.m_Container)
        out.push_back(std::string(entry.first.c_str()) + " " + std::to_string(entry.second.preloadIndex) + " "
            + std::to_string(entry.second.preloadSize) + " " + std::to_string(entry.second.asset.GetInstanceID()));
    out.push_back("main " + std::to_string(bundle.m_MainAsset.preloadIndex) + " " + std::to_string(bundle.m_MainAsset.preloadSize)
        + " " + std::to_string(bundle.m_MainAsset.asset.GetInstanceID()));
    for (const ConstantString& dependency : bundle.m_Dependencies)
        out.push_back(std::string("dependency ") + dependency.c_str());
    return out;
}

// Shifts each ID by a fixed amount, so that a reference missed by the remapping is easy to see:
// 100 has to become 1100.
class AddThousandToBundleIDs : public GenerateIDFunctor
{
public:
    int32_t MapInstanceID(int32_t instanceID, uint32_t) override { return instanceID + 1000; }
};

// Writes one bundle and reads it back in three ways: plainly, guided by the type tree, and from
// byte-swapped data. Each copy must match the source and answer preload queries at once, which
// shows that reading rebuilds the lookup. Last, the source itself is remapped.
TEST(AssetBundle, EveryKindRoundTripsAndRebuildsTheLookup)
{
    BundleHolder source;
    FillBundle(*source.bundle);
    const Texts expected = DescribeBundle(*source.bundle);
    dynamic_array<uint8_t> buffer;
    WriteObjectToBuffer(*source.bundle, buffer, 0);
    TypeTree tree;
    GenerateTypeTree(*source.bundle, tree, 0);

    BundleHolder streamed;
    ReadWith<StreamedReader>(ToBytes(buffer), [&](StreamedReader& reader) { streamed->SerializeStreamedRead(reader); });
    EXPECT_EQ(expected, DescribeBundle(*streamed.bundle));
    BundleHolder safe;
    SafeReadWith(tree, ToBytes(buffer), [&](SafeReader& reader) { safe->SerializeSafeRead(reader); });
    EXPECT_EQ(expected, DescribeBundle(*safe.bundle));
    // The swap works in place, so it gets its own copy of the buffer. It needs the type tree to
    // know the width of each value.
    dynamic_array<uint8_t> swapped = buffer;
    ASSERT_TRUE(SwapObjectDataToBigEndian(tree, swapped.data(), swapped.size()));
    BundleHolder swappedRead;
    ReadWith<SwappedStreamedReader>(ToBytes(swapped), [&](SwappedStreamedReader& reader) { swappedRead->SerializeStreamedReadSwapped(reader); });
    EXPECT_EQ(expected, DescribeBundle(*swappedRead.bundle));
    for (AssetBundle* read : { streamed.bundle, safe.bundle, swappedRead.bundle })
    {
        dynamic_array<int32_t> preload;
        // The main asset's slice (0, 1) would give only {100}; the result {100, 101} shows that
        // the container entry answers.
        ASSERT_TRUE(read->GetPreloadData(10, preload)); // the first of the two entries naming 10
        EXPECT_EQ((std::vector<int32_t>{ 100, 101 }), std::vector<int32_t>(preload.begin(), preload.end()));
    }

    AddThousandToBundleIDs functor;
    PPtrRemapper remapper(0, true);
    remapper.SetGenerateIDFunctor(&functor);
    // The lookup has to follow the new IDs. Asset 10 is now 1010 and is no longer found under 10,
    // while asset 20 is found as 1020 with its slice remapped to {1102, 1103}.
    source->SerializeRemapPPtrs(remapper);
    EXPECT_EQ(1100, source->m_PreloadTable[0].GetInstanceID());
    EXPECT_EQ(1010, source->m_Container.begin()->second.asset.GetInstanceID());
    EXPECT_EQ(1010, source->m_MainAsset.asset.GetInstanceID());
    dynamic_array<int32_t> preload;
    EXPECT_FALSE(source->GetPreloadData(10, preload));
    EXPECT_TRUE(source->GetPreloadData(1020, preload));
    EXPECT_EQ((std::vector<int32_t>{ 1102, 1103 }), std::vector<int32_t>(preload.begin(), preload.end()));
}

// Appends the four bytes in the machine's own order, which is what a reader without swapping
// expects.
void AppendInt(Bytes& bytes, int32_t value)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + 4);
}

// Writes the length, the characters and zero bytes up to a multiple of four, as the align flag on
// the string's array node demands. "old bundle" takes 4 + 10 bytes and two of padding, 16 in all.
// The padding counts from the start of the buffer.
void AppendString(Bytes& bytes, const std::string& text)
{
    AppendInt(bytes, (int32_t)text.size());
    bytes.insert(bytes.end(), text.begin(), text.end());
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
}

// Outside a serialized file a reference is its instance ID in m_FileID.
void AppendPPtr(Bytes& bytes, int32_t instanceID)
{
    // Twelve bytes in all, matching the size in the type tree: four for m_FileID, then the eight
    // of m_PathID as two zero integers.
    AppendInt(bytes, instanceID);
    AppendInt(bytes, 0);
    AppendInt(bytes, 0);
}

// In version one a container entry holds a bare reference, without a preload slice, and several
// later fields are absent. Reading such data must replace what it contains and leave the other
// fields as they were, except for the compatibility number, which becomes 0.
TEST(AssetBundle, SafeReadOfVersionOneDataKeepsTheNewerFields)
{
    TypeTree tree;
    // A row gives depth, type, name and byte size, with -1 for a variable size, followed by the
    // flags, the array mark and the version. The 1 that ends the first row makes this version one
    // data.
    BuildTestTypeTree(tree, {
        { 0, "AssetBundle", "Base", -1, kMetaAnyChildAligned, false, 1 },
        { 1, "string", "m_Name", -1, kMetaAnyChildAligned },
        { 2, "Array", "Array", -1, kMetaAlignBytes, true },
        { 3, "int", "size", 4 },
        { 3, "char", "data", 1 },
        { 1, "map", "m_Container", -1, kMetaAnyChildAligned },
        { 2, "Array", "Array", -1, 0, true },
        { 3, "int", "size", 4 },
        { 3, "pair", "data", -1, kMetaAnyChildAligned },
        { 4, "string", "first", -1, kMetaAnyChildAligned },
        { 5, "Array", "Array", -1, kMetaAlignBytes, true },
        { 6, "int", "size", 4 },
        { 6, "char", "data", 1 },
        { 4, "PPtr<Object>", "second", 12 },
        { 5, "int", "m_FileID", 4, kMetaInternalField },
        { 5, "SInt64", "m_PathID", 8, kMetaInternalField },
        { 1, "PPtr<Object>", "m_MainAsset", 12 },
        { 2, "int", "m_FileID", 4, kMetaInternalField },
        { 2, "SInt64", "m_PathID", 8, kMetaInternalField },
    });
    // The bytes follow the order of the tree: the name, the entry count 2, two pairs of key and
    // reference, then the main asset.
    Bytes data;
    AppendString(data, "old bundle");
    AppendInt(data, 2);
    AppendString(data, "z/later");
    AppendPPtr(data, 7);
    AppendString(data, "a/earlier");
    AppendPPtr(data, 8);
    AppendPPtr(data, 7);

    BundleHolder bundle;
    // Filled beforehand, so that fields missing from the data have visible values to keep.
    FillBundle(*bundle.bundle);
    SafeReadWith(tree, data, [&](SafeReader& reader) { bundle->SerializeSafeRead(reader); });
    // "named", "scene", the preload table and the dependencies survive from the earlier filling.
    // The compatibility falls from 1 to 0, and the entries come out sorted with the empty slice 0
    // 0.
    const Texts expected{ "old bundle", "named", "0", "scene", "preload 100", "preload 101", "preload 102", "preload 103",
        "a/earlier 0 0 8", "z/later 0 0 7", "main 0 0 7", "dependency dep-one", "dependency dep-two" };
    EXPECT_EQ(expected, DescribeBundle(*bundle.bundle));
    dynamic_array<int32_t> preload;
    // The asset is found, but its empty slice yields nothing, although the preload table still
    // holds four IDs.
    EXPECT_TRUE(bundle->GetPreloadData(8, preload));
    EXPECT_TRUE(preload.empty());
}

// The bytes stay the same and only the version on the root node changes. Under version 2 the
// stored compatibility of 1 is not kept and reads as 0; under version 3 it comes through. The
// bundle name is read in both cases.
TEST(AssetBundle, SafeReadOfVersionTwoDataLeavesCompatibilityZero)
{
    BundleHolder source;
    FillBundle(*source.bundle);
    dynamic_array<uint8_t> buffer;
    WriteObjectToBuffer(*source.bundle, buffer, 0);
    TypeTree tree;
    GenerateTypeTree(*source.bundle, tree, 0);
    for (int16_t version : { 2, 3 })
    {
        tree.m_Nodes[0].m_Version = version;
        BundleHolder read;
        SafeReadWith(tree, ToBytes(buffer), [&](SafeReader& reader) { read->SerializeSafeRead(reader); });
        EXPECT_EQ(version == 2 ? 0u : 1u, read->m_RuntimeCompatibility) << version;
        EXPECT_STREQ("named", read->GetAssetBundleName());
    }
}

TEST(AssetBundle, IsOutsideEveryRegisteredClassAndCannotBeDestroyedDirectly)
{
    BundleHolder holder;
    EXPECT_EQ(AssetBundle::GetStaticTypeRecord(), holder->GetTypeRecord());
    EXPECT_FALSE(holder->IsDerivedFrom(&TypeRecords::NamedObject));
    // Even the bundle's own type record fails this test, so a bundle is recognised by comparing
    // type records and not by derivation.
    EXPECT_FALSE(holder->IsDerivedFrom(AssetBundle::GetStaticTypeRecord()));
    EXPECT_TRUE(holder->ShouldIgnoreInUnusedAssetScan());
    EXPECT_EQ(1u, holder->m_RuntimeCompatibility);

    // Made without a holder, because it receives an instance ID and has to leave through
    // DestroySingleObject.
    AssetBundle* bundle = NewWithLabel<AssetBundle>(kMemBaseObject, kMemBaseObject, kCreateObjectDefault);
    Object::AllocateAndAssignInstanceID(bundle);
    const int32_t id = bundle->GetInstanceID();
    {
        LogCapture log;
        // The call is refused with an error and the object stays findable by its ID.
        // DestroySingleObject below is the path that does destroy it.
        DestroyObjectImmediate(bundle);
        log.ExpectMessage("Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy an AssetBundle.", kLogTypeError);
    }
    EXPECT_EQ(bundle, FindObjectInMemory(id));
    DestroySingleObject(bundle);
}

TEST(AssetBundleNaming, MountPrefixesAndPathPrefixes)
{
    const std::pair<const char*, const char*> prefixes[] = {
        { "CAB-0123", "CAB-0123/" },
        { "CustomAssetBundle-9", "CustomAssetBundle-9/" },
        { "BuildPlayer-Level1.sharedAssets", "BuildPlayer-Level1/" },
        { "cab-lower", "" },
        { "Other", "" },
    };
    for (const auto& c : prefixes)
    {
        EXPECT_STREQ(c.second, GetArchiveMountPrefix(c.first).c_str()) << c.first;
        EXPECT_EQ(std::string("archive:/") + c.second, GetArchiveMountPoint(c.first).c_str());
    }
    struct Case
    {
        const char* path;
        const char* prefix;
        bool expected;
    };
    // The comparison ignores case but the match must end at a path boundary: "assets" fits
    // "Assets/Scenes/A.tarvo", "Assets" does not fit "AssetsMore/A.tarvo". A prefix longer than
    // the path fails, and an empty one fits everything.
    const Case cases[] = {
        { "Assets/Scenes/A.tarvo", "assets", true },
        { "Assets/Scenes/A.tarvo", "Assets/", true },
        { "AssetsMore/A.tarvo", "Assets", false },
        { "Assets", "ASSETS", true },
        { "Ass", "Assets", false },
        { "anything", "", true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, StartsWithPathNoCase(c.path, c.prefix)) << c.path << " " << c.prefix;
}

// The refusal has to come before any file access, since the path can name a real folder on the
// machine that runs the test.
TEST(AssetBundleNaming, OnlyMemoryArchiveFoldersAreDeleted)
{
    LogCapture log;
    EXPECT_FALSE(DeleteMemoryArchiveFolder("/tmp"));
    log.ExpectMessage("Refusing to delete the archive folder '/tmp': it is not a memory folder.", kLogTypeError);
}
}

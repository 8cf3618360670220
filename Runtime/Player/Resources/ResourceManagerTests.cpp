// The resource manager: its stored form in every read kind, the path lookup
// and the two-pass preload of dependencies.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Types/TestFactorySupport.h"
#include "Runtime/Player/Resources/ResourceManager.h"
#include "Runtime/Serialization/PersistentManager/FilePersistentManager.h"
#include "Runtime/Serialization/PersistentManager/ObjectLoadingTestClasses.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerTestSupport.h"
#include "Runtime/Serialization/Remapping/GenerateIDFunctor.h"
#include "Runtime/Serialization/Remapping/PPtrRemapper.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/ObjectBufferSerialization.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "tools/SerializedFileWriter/ObjectDataByteSwap.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
typedef std::vector<std::string> Texts;

// Owns one manager for the length of a scope. Pass it by reference, as a copy would destroy the
// same manager a second time.
struct ManagerHolder
{
    // Produced through the type record, so the class's factory must be registered before a test
    // starts.
    ManagerHolder() : manager(static_cast<ResourceManager*>(Object::Produce(&TypeRecords::ResourceManager, 0, kMemBaseObject, kCreateObjectDefault))) {}
    ~ManagerHolder() { DestroySingleObject(manager); }
    ResourceManager* operator->() const { return manager; }
    ResourceManager* manager;
};

// Builds a record from plain instance IDs; nothing has to exist under them, because a PPtr is made
// from the number alone.
ResourceManager_Dependency DependencyRecord(int32_t object, std::vector<int32_t> dependencies)
{
    ResourceManager_Dependency record;
    record.m_Object = PPtr<Object>(object);
    for (int32_t id : dependencies)
        record.m_Dependencies.push_back(PPtr<Object>(id));
    return record;
}

// Turns both tables into lines, paths first and then records, each in container order, so that one
// vector comparison checks content and order together. A path gives "a 4", a record "record 10: 2
// 3", and a record without dependencies ends at the colon.
Texts DescribeResources(const ResourceManager& manager)
{
    Texts out;
    for (const auto& entry : manager.GetContainer())
        out.push_back(std::string(entry.first.c_str()) + " " + std::to_string(entry.second.GetInstanceID()));
    for (const ResourceManager_Dependency& record : manager.GetDependentAssets())
    {
        std::string line = "record " + std::to_string(record.m_Object.GetInstanceID()) + ":";
        for (const PPtr<Object>& dependency : record.m_Dependencies)
            line += " " + std::to_string(dependency.GetInstanceID());
        out.push_back(line);
    }
    return out;
}

// Shifts each ID by a fixed amount, so a reference that was missed or mapped twice shows: 5 has to
// become 1005, not 5 or 2005.
class AddThousandToResourceIDs : public GenerateIDFunctor
{
public:
    int32_t MapInstanceID(int32_t instanceID, uint32_t) override { return instanceID + 1000; }
};

TEST(ResourceManager, EveryReadKindKeepsTheOrderOfOneKeyAndSortsTheRecords)
{
    ManagerHolder source;
    source->AddPath(core::string("b/sprite"), PPtr<Object>(1));
    // The IDs are neither ascending nor descending, so the expected 5, 3, 9 can come only from the
    // order of insertion.
    for (int32_t id : { 5, 3, 9 })
        source->AddPath(core::string("a/x"), PPtr<Object>(id));
    source->AddPath(core::string("a"), PPtr<Object>(4));
    // Stored unsorted, and object 10 twice: the first record stays first.
    for (const ResourceManager_Dependency& record : { DependencyRecord(30, { 1 }), DependencyRecord(10, { 2, 3 }), DependencyRecord(20, {}), DependencyRecord(10, { 4 }) })
        source->AddDependency(record);
    // "a" precedes "a/x" because the shorter path wins a tie. The records 30, 10, 20, 10 become
    // 10, 10, 20, 30, with the two for object 10 in their stored order.
    const Texts expected{ "a 4", "a/x 5", "a/x 3", "a/x 9", "b/sprite 1", "record 10: 2 3", "record 10: 4", "record 20:", "record 30: 1" };

    dynamic_array<uint8_t> buffer;
    // The source was filled by hand and never read, so its records go into the buffer unsorted and
    // each reader has to sort them.
    WriteObjectToBuffer(*source.manager, buffer, 0);
    TypeTree tree;
    GenerateTypeTree(*source.manager, tree, 0);
    const TypeTreeIterator container = tree.Root().FindChild("m_Container");
    ASSERT_NE(TypeTreeIterator(), container);
    EXPECT_STREQ("map", container.Type());
    // The first child of the field has the element's description as its second child; the same
    // steps lead to the record type below.
    EXPECT_STREQ("pair", container.Children().Children().Next().Type());
    const TypeTreeIterator records = tree.Root().FindChild("m_DependentAssets");
    ASSERT_NE(TypeTreeIterator(), records);
    EXPECT_STREQ("ResourceManager_Dependency", records.Children().Children().Next().Type());
    // The version that Transfer sets.
    EXPECT_EQ(1, tree.Root().GetNode().m_Version);

    // Every reader replaces what the manager held.
    auto stale = [] (ManagerHolder& holder) {
        holder->AddPath(core::string("a/x"), PPtr<Object>(77));
        holder->AddDependency(DependencyRecord(5, { 6 }));
    };
    ManagerHolder streamed;
    stale(streamed);
    ReadWith<StreamedReader>(ToBytes(buffer), [&](StreamedReader& reader) { streamed->SerializeStreamedRead(reader); });
    EXPECT_EQ(expected, DescribeResources(*streamed.manager));
    ManagerHolder safe;
    stale(safe);
    // This reader also gets the type tree, which describes the fields as they were stored.
    SafeReadWith(tree, ToBytes(buffer), [&](SafeReader& reader) { safe->SerializeSafeRead(reader); });
    EXPECT_EQ(expected, DescribeResources(*safe.manager));
    dynamic_array<uint8_t> swapped = buffer;
    // The swap works from the type tree, so the tree has to match the written bytes for the read
    // below to give the same tables.
    ASSERT_TRUE(SwapObjectDataToBigEndian(tree, swapped.data(), swapped.size()));
    ManagerHolder swappedRead;
    stale(swappedRead);
    ReadWith<SwappedStreamedReader>(ToBytes(swapped), [&](SwappedStreamedReader& reader) { swappedRead->SerializeStreamedReadSwapped(reader); });
    EXPECT_EQ(expected, DescribeResources(*swappedRead.manager));

    AddThousandToResourceIDs functor;
    PPtrRemapper remapper(0, true);
    remapper.SetGenerateIDFunctor(&functor);
    // Runs on the manager that was just read, so its records are already sorted. Adding the same
    // amount to each ID keeps them so, and the paths do not change.
    streamed->SerializeRemapPPtrs(remapper);
    EXPECT_EQ((Texts{ "a 1004", "a/x 1005", "a/x 1003", "a/x 1009", "b/sprite 1001", "record 1010: 1002 1003", "record 1010: 1004", "record 1020:",
                  "record 1030: 1001" }),
        DescribeResources(*streamed.manager));
    EXPECT_TRUE(source->ShouldIgnoreInUnusedAssetScan());
}

// A query and the IDs it must find, in container order; an empty list means that no key matches.
struct PathCase
{
    const char* query;
    std::vector<int32_t> found;
};

TEST(ResourceManager, OnlyASCIILettersOfTheQueryAreLowerCased)
{
    ManagerHolder manager;
    // Two objects share this path, and the query must return both in insertion order.
    manager->AddPath(core::string("textures/hero"), PPtr<Object>(1));
    manager->AddPath(core::string("textures/hero"), PPtr<Object>(2));
    // Shares its first letters with the key above, yet must stay out of that key's range: the
    // lookup takes whole keys, not prefixes.
    manager->AddPath(core::string("textures/hero2"), PPtr<Object>(3));
    manager->AddPath(core::string("Upper/key"), PPtr<Object>(4));
    manager->AddPath(core::string("caf\xC3\xA9"), PPtr<Object>(5));
    const PathCase cases[] = {
        { "textures/hero", { 1, 2 } },
        { "Textures/HERO", { 1, 2 } },
        { "textures/her", {} },
        // A stored upper-case letter is never reached.
        { "Upper/key", {} },
        { "upper/key", {} },
        { "CAF\xC3\xA9", { 5 } },
        // É (C3 89) is not folded to é (C3 A9).
        { "caf\xC3\x89", {} },
        { "", {} },
    };
    for (const PathCase& test : cases)
    {
        std::vector<int32_t> found;
        const ResourceManager::range range = manager->GetPathRange(core::string(test.query));
        // When no key matches, both ends of the range are equal, the loop does not run and found
        // stays empty.
        for (ResourceManager::iterator it = range.first; it != range.second; ++it)
            found.push_back(it->second.GetInstanceID());
        EXPECT_EQ(test.found, found) << test.query;
    }
}

// IDs far above any file's.
const int32_t kBase = 500000000;

// The load requests of PreloadDependencies (root) over the records, after
// they went through a streamed write and read (which sorts them).
std::vector<int32_t> PreloadAfterRead(const std::vector<ResourceManager_Dependency>& records, int32_t root)
{
    ManagerHolder manager;
    for (const ResourceManager_Dependency& record : records)
        manager->AddDependency(record);
    // The write and read are needed because AddDependency does not sort, and FindRecord searches
    // by bisection.
    dynamic_array<uint8_t> buffer;
    WriteObjectToBuffer(*manager.manager, buffer, 0);
    ManagerHolder loaded;
    ReadWith<StreamedReader>(ToBytes(buffer), [&](StreamedReader& reader) { loaded->SerializeStreamedRead(reader); });

    // Installed only after the read, so the log holds just the requests of the walk.
    LoadLoggingManager files;
    ScopedPersistentManager installed(files);
    loaded->PreloadDependencies(root);
    // The result is copied before the locals are destroyed, so the log outlives its manager.
    return files.requests;
}

// The records in stored order and the requests expected from both passes together, in the order
// they are made.
struct PreloadCase
{
    const char* name;
    std::vector<ResourceManager_Dependency> records;
    std::vector<int32_t> expectedLoads;
};

// None of these IDs is known to be a script, so pass 1 requests nothing and the expected lists
// show pass 2 alone.
TEST(ResourceManager, PreloadWalksDepthFirstOncePerRecordAndSkipsWhatCannotLoad)
{
    const int32_t a = kBase + 1, b = kBase + 2, c = kBase + 3, d = kBase + 4, e = kBase + 5;
    // In the cycle a is requested because b names it, not because it is the root. In the diamond b
    // leads to d and e, then c requests d again, but the record of d was already visited, so e is
    // not repeated.
    const PreloadCase cases[] = {
        // The root itself is not loaded; a cycle ends.
        { "cycle", { DependencyRecord(a, { b }), DependencyRecord(b, { a }) }, { b, a } },
        // c cannot be resolved, yet its record is expanded before d.
        { "unresolvable", { DependencyRecord(a, { c, d }), DependencyRecord(c, { e }) }, { c, e, d } },
        // Shared dependencies are loaded once per mention, expanded once.
        { "diamond", { DependencyRecord(a, { b, c }), DependencyRecord(b, { d }), DependencyRecord(c, { d }), DependencyRecord(d, { e }) }, { b, d, e, c, d } },
        { "no record", { DependencyRecord(b, { c }) }, {} },
        // Only the first record of an object counts.
        { "repeated record", { DependencyRecord(a, { b }), DependencyRecord(a, { c }) }, { b } },
    };
    for (const PreloadCase& test : cases)
        EXPECT_EQ(test.expectedLoads, PreloadAfterRead(test.records, a)) << test.name;
}

// The walk goes one record deeper with each link. Its frames are in a vector, so the depth costs
// heap memory and no call stack.
TEST(ResourceManager, ALongChainNeitherOverflowsTheStackNorLoadsTwice)
{
    const int32_t count = 100000;
    // Stored from the end, so that only the sort makes them findable.
    std::vector<ResourceManager_Dependency> records;
    // Each object depends on the one with the next ID. The last dependency, kBase + 100000, has no
    // record of its own and ends the chain.
    for (int32_t i = count - 1; i >= 0; --i)
        records.push_back(DependencyRecord(kBase + i, { kBase + i + 1 }));
    const std::vector<int32_t> requests = PreloadAfterRead(records, kBase);
    // The root is not requested but the object past the last record is, which again makes 100000
    // requests.
    ASSERT_EQ(size_t(count), requests.size());
    // A set drops duplicates, so an equal size shows that no ID was requested twice.
    EXPECT_EQ(size_t(count), std::set<int32_t>(requests.begin(), requests.end()).size());
    EXPECT_EQ(kBase + 1, requests.front());
    EXPECT_EQ(kBase + count, requests.back());
}

// A MonoScript that logs its reads like the loading tests' asset.
class ScriptStandIn : public LoadTestAsset
{
public:
    ScriptStandIn(MemoryLabel label, ObjectCreationMode mode) : LoadTestAsset(label, mode) {}
    const TypeRecord* GetTypeRecord() const override { return &TypeRecords::MonoScript; }
};

class ResourcePreloadFileTest : public ::testing::Test, public PersistentManagerTest
{
};

TEST_F(ResourcePreloadFileTest, AScriptListedAfterItsBehaviourIsLoadedFirst)
{
    // Declared first so that it lasts for the whole test: the factory is needed to produce the
    // script for writing and again when the preload loads it from the file.
    ScopedTestFactory factory(TypeRecords::MonoScript, &ObjectFactoryOf<ScriptStandIn>);
    const core::string path("mem:/resources/sharedassets0.assets");
    {
        SerializedFileWriter writer;
        std::vector<Object*> written;
        for (int32_t i = 1; i <= 3; ++i)
        {
            // Local ID 2 is the script; 1 and 3 are ordinary assets.
            const TypeRecord* type = i == 2 ? &TypeRecords::MonoScript : LoadTestAsset::GetStaticTypeRecord();
            LoadTestAsset* object = static_cast<LoadTestAsset*>(Object::Produce(type, 0, kMemBaseObject, kCreateObjectDefault));
            // The values 101, 102 and 103 identify the objects in the read log.
            object->m_Value = 100 + i;
            writer.AddObject(*object, i);
            written.push_back(object);
        }
        ASSERT_TRUE(writer.WriteToFile(path));
        // The written objects are gone before the preload, which has to create its own from the
        // file.
        for (Object* object : written)
            DestroySingleObject(object);
    }
    FilePersistentManager& files = *GetPersistentManager();
    ScopedPersistentManager installed(files);
    const int32_t root = files.GetInstanceIDFromPathAndLocalID(path, 1);
    const int32_t behaviour = files.GetInstanceIDFromPathAndLocalID(path, 3);
    const int32_t script = files.GetInstanceIDFromPathAndLocalID(path, 2);
    ManagerHolder manager;
    // The behaviour comes first on purpose: list order alone would read 103 before 102. A single
    // record needs no sorting.
    manager->AddDependency(DependencyRecord(root, { behaviour, script }));

    std::vector<int32_t> reads;
    // Set just before the preload, so that nothing done while preparing the test is logged.
    LoadTestAsset::s_ReadLog = &reads;
    manager->PreloadDependencies(root);
    // The pointer is static and reads is local, so it is cleared before the vector goes out of
    // scope.
    LoadTestAsset::s_ReadLog = nullptr;
    // Pass 1 passes over the behaviour and loads the script, 102. Pass 2 loads the behaviour, 103,
    // and finds the script already in memory, so it is not read again.
    EXPECT_EQ((std::vector<int32_t>{ 102, 103 }), reads);
    // Only the root's dependencies are requested, which is also why 101 is absent from the log.
    EXPECT_EQ(nullptr, FindObjectInMemory(root));
    // The root was not loaded, so only the two dependencies are left to clear away.
    for (int32_t id : { behaviour, script })
        Forget(id);
}
}

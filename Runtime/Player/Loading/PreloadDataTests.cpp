#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Loading/PreloadData.h"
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
    struct PreloadHolder
    {
        PreloadHolder() : data(static_cast<PreloadData*>(Object::Produce(&TypeRecords::PreloadData, 0, kMemBaseObject, kCreateObjectDefault))) {}
        ~PreloadHolder() { DestroySingleObject(data); }
        PreloadData* operator->() const { return data; }
        PreloadData* data;
    };

    typedef std::vector<std::string> Texts;

    Texts DescribePreloadData(const PreloadData& data)
    {
        Texts out{ data.GetName() };
        for (const PPtr<Object>& asset : data.m_Assets)
            out.push_back("asset " + std::to_string(asset.GetInstanceID()));
        for (const core::string& dependency : data.m_Dependencies)
            out.push_back(std::string("dependency ") + dependency.c_str());
        return out;
    }

    class AddThousandToPreloadIDs : public GenerateIDFunctor
    {
    public:
        int32_t MapInstanceID(int32_t instanceID, uint32_t) override { return instanceID + 1000; }
    };

    TEST(PreloadData, EveryKindRoundTripsAndOnlyTheAssetsAreReferences)
    {
        PreloadHolder source;
        source->SetName("preload");
        for (int32_t id : { 40, 42 })
            source->m_Assets.push_back(PPtr<Object>(id));
        source->m_Dependencies.push_back(core::string("first bundle"));
        source->m_Dependencies.push_back(core::string("second bundle"));
        const Texts expected = DescribePreloadData(*source.data);
        dynamic_array<uint8_t> buffer;
        WriteObjectToBuffer(*source.data, buffer, 0);
        TypeTree tree;
        GenerateTypeTree(*source.data, tree, 0);
        const TypeTreeIterator assets = tree.Root().FindChild("m_Assets");
        ASSERT_NE(TypeTreeIterator(), assets);
        EXPECT_STREQ("vector", assets.Type());
        EXPECT_STREQ("Array", assets.Children().Name());
        EXPECT_STREQ("data", assets.Children().Children().Next().Name());

        PreloadHolder streamed;
        ReadWith<StreamedReader>(ToBytes(buffer), [&](StreamedReader& reader) { streamed->SerializeStreamedRead(reader); });
        EXPECT_EQ(expected, DescribePreloadData(*streamed.data));
        PreloadHolder safe;
        SafeReadWith(tree, ToBytes(buffer), [&](SafeReader& reader) { safe->SerializeSafeRead(reader); });
        EXPECT_EQ(expected, DescribePreloadData(*safe.data));
        dynamic_array<uint8_t> swapped = buffer;
        ASSERT_TRUE(SwapObjectDataToBigEndian(tree, swapped.data(), swapped.size()));
        PreloadHolder swappedRead;
        ReadWith<SwappedStreamedReader>(ToBytes(swapped), [&](SwappedStreamedReader& reader) { swappedRead->SerializeStreamedReadSwapped(reader); });
        EXPECT_EQ(expected, DescribePreloadData(*swappedRead.data));

        AddThousandToPreloadIDs functor;
        PPtrRemapper remapper(0, true);
        remapper.SetGenerateIDFunctor(&functor);
        source->SerializeRemapPPtrs(remapper);
        EXPECT_EQ((Texts{ "preload", "asset 1040", "asset 1042", "dependency first bundle", "dependency second bundle" }), DescribePreloadData(*source.data));
        // The unused-asset scan does not follow the list.
        EXPECT_TRUE(source->ShouldIgnoreInUnusedAssetScan());
    }

    TEST(PreloadData, CollectAssetsReplacesTheArray)
    {
        PreloadHolder data;
        for (int32_t id : { 8, 6, 8 })
            data->m_Assets.push_back(PPtr<Object>(id));
        dynamic_array<int32_t> ids;
        ids.push_back(99);
        data->CollectAssets(ids);
        EXPECT_EQ((std::vector<int32_t>{ 8, 6, 8 }), std::vector<int32_t>(ids.begin(), ids.end()));
    }

    TEST(PreloadData, TheGlobalAssetsLoadReadsTheListedAssetsFirst)
    {
        const core::string path("mem:/preload/globalgamemanagers.assets");
        ScopedPersistentManager installed(*GetPersistentManager());
        GetFileSystem()->AcquireMemoryFileSystem();
        {
            SerializedFileWriter writer;
            PreloadHolder preload;
            std::vector<LoadTestAsset*> assets;
            writer.AddObject(*preload.data, 1);
            for (int64_t localID : { 2, 3 })
            {
                assets.push_back(static_cast<LoadTestAsset*>(Object::Produce(LoadTestAsset::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault)));
                assets.back()->m_Value = static_cast<int32_t>(100 + localID);
                writer.AddObject(*assets.back(), localID);
            }
            preload->m_Assets.push_back(PPtr<Object>(assets[1]->GetInstanceID()));
            ASSERT_TRUE(writer.WriteToFile(path));
            for (LoadTestAsset* asset : assets)
                DestroySingleObject(asset);
        }
        std::vector<int32_t> reads;
        LoadTestAsset::s_ReadLog = &reads;
        EXPECT_STREQ("", LoadRemainingGlobalManagers("mem:/preload/globalgamemanagers", path.c_str(), 0).c_str());
        LoadTestAsset::s_ReadLog = nullptr;
        EXPECT_EQ((std::vector<int32_t>{ 103, 102 }), reads);

        FilePersistentManager& files = *GetPersistentManager();
        InstanceIDSet loaded;
        files.CollectLoadedInstanceIDsOfFile(path, loaded);
        EXPECT_EQ(3u, loaded.size());
        for (int32_t id : loaded)
            if (Object* object = FindObjectInMemory(id))
            {
                object->SetIsPersistent(false);
                DestroySingleObject(object);
            }
        files.UnloadFile(path, true);
        GetFileSystem()->ReleaseMemoryFileSystem();
    }
}

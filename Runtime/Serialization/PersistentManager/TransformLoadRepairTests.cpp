// Levels whose stored child lists disagree with the children's parent links
// still load into Transforms that answer every query, whichever way the main
// thread integrates them.
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Files/FileContents.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerTestSupport.h"
#include "Tests/Support/LogSink.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{

// Root R with child K, K with child G; objects in local ID order.
enum RepairObject
{
    // Values match the order in which WriteCorruptLevel adds the objects: GameObjects get the odd
    // IDs 1, 3 and 5, Transforms the even IDs 2, 4 and 6. ExpectEveryTransformAnswers tells the
    // two apart by that parity, so a new pair of objects must keep it.
    kR = 1, kTransformR, kK, kTransformK, kG, kTransformG
};

// How R's stored list of children is spoiled.
enum Corruption
{
    // The first two values, 0 and 1, index the counts array in WriteCorruptLevel; a corruption
    // that is not a count needs a branch of its own there.
    kChildCountMinusOne,
    kChildCountTwoToThe31,
    kNullChildInPlaceOfK,
};

const char* Describe(Corruption corruption)
{
    switch (corruption)
    {
    case kChildCountMinusOne: return "child count -1";
    case kChildCountTwoToThe31: return "child count 2^31";
    case kNullChildInPlaceOfK: return "null child in place of the real one";
    }
    return "";
}

// The offset within R's data of its list of children: the count 1 followed
// by the reference {file 0, K's Transform}.
size_t FindChildList(const uint8_t* data, size_t size)
{
    // A match takes 16 bytes: a 4-byte count, a 4-byte file ID and an 8-byte local ID, so the
    // bound keeps all three copies inside the data. Not found is reported as size, which the
    // caller checks.
    for (size_t at = 0; at + 16 <= size; at += 4)
    {
        int32_t count, fileID;
        int64_t localID;
        memcpy(&count, data + at, 4);
        memcpy(&fileID, data + at + 4, 4);
        memcpy(&localID, data + at + 8, 8);
        if (count == 1 && fileID == 0 && localID == kTransformK)
            return at;
    }
    return size;
}

// Writes an intact level into memory first, then overwrites bytes of R's Transform alone. K's
// stored parent link stays as it was, so the file still says where K belongs. Returns void because
// gtest's fatal assertions require it.
void WriteCorruptLevel(Corruption corruption, const core::string& path)
{
    TestGameObjects objects;
    GameObject* r = objects.MakeGameObject("R");
    GameObject* k = objects.MakeGameObject("K");
    GameObject* g = objects.MakeGameObject("G");
    TestGameObjects::Link(*r, *k);
    TestGameObjects::Link(*k, *g);
    TestGameObjects::BuildHierarchy(*r);
    r->FindTransform()->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
    k->FindTransform()->SetLocalPosition(Vector3f(4.0f, 0.0f, 0.0f));
    g->FindTransform()->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));

    SerializedFileWriter writer;
    int64_t localID = kR;
    for (GameObject* gameObject : { r, k, g })
    {
        writer.AddObject(*gameObject, localID++);
        writer.AddObject(*gameObject->FindTransform(), localID++);
    }
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    SerializedFileWriterLayout layout;
    ASSERT_TRUE(writer.WriteToBytes(bytes, &layout));
    // objectData is indexed from 0 in the order of adding, so R's Transform, ID 2, is at index 1,
    // and index 2, where K's data starts, bounds the search.
    const uint32_t start = layout.objectData[kTransformR - 1];
    const uint32_t end = layout.objectData[kTransformR];
    uint8_t* data = bytes.data() + start;
    const size_t list = FindChildList(data, end - start);
    ASSERT_LT(list, size_t(end - start)) << "R's list of children was not found";
    const int32_t counts[] = { -1, INT32_MIN };
    // Zeroing the 8 bytes after the count and file ID clears just the local ID: the list still
    // claims one child, but its reference becomes (0, 0), which names no object.
    if (corruption == kNullChildInPlaceOfK)
        memset(data + list + 8, 0, 8);
    else
        memcpy(data + list, &counts[corruption], 4);
    ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), path));
}

class TransformLoadRepair : public testing::Test, public PersistentManagerTest
{
protected:
    Transform* TransformOf(int64_t localID) const
    {
        for (size_t i = 0; i < localIDs.size(); ++i)
            if (localIDs[i] == localID)
                return PPtr<Transform>(instanceIDs[i]);
        return nullptr;
    }

    // The loaded Transforms that survived, each queried for everything.
    void ExpectEveryTransformAnswers()
    {
        int32_t transforms = 0;
        for (size_t i = 0; i < localIDs.size(); ++i)
        {
            Transform* transform = PPtr<Transform>(instanceIDs[i]);
            if (transform == nullptr || localIDs[i] % 2 != 0)
                continue;
            ++transforms;
            SCOPED_TRACE(testing::Message() << "Transform of local ID " << localIDs[i]);
            EXPECT_NE(nullptr, transform->GetHierarchyInternal());
            const Vector3f position = transform->GetLocalPosition();
            const Quaternionf rotation = transform->GetLocalRotation();
            const Vector3f scale = transform->GetLocalScale();
            const Matrix4x4f world = transform->GetLocalToWorldMatrix();
            if (localIDs[i] == kTransformK)
            {
                EXPECT_EQ(4.0f, position.x);
            }
            if (localIDs[i] == kTransformG)
            {
                EXPECT_EQ(2.0f, scale.y);
            }
            // No rotation was set on the three Transforms, so w is 1, as in the identity.
            EXPECT_EQ(1.0f, rotation.w);
            EXPECT_EQ(1.0f, world.Get(3, 3));
        }
        // The loop skips Transforms that are gone, so without this count a load that dropped some,
        // or all, would pass.
        EXPECT_EQ(3, transforms);
    }

    // Parallel arrays: instanceIDs[i] belongs to the object with localIDs[i].
    dynamic_array<int64_t> localIDs{ kMemDynamicArray };
    dynamic_array<int32_t> instanceIDs{ kMemDynamicArray };
};

TEST_F(TransformLoadRepair, EveryLoadedTransformAnswersItsQueries)
{
    for (Corruption corruption : { kChildCountMinusOne, kChildCountTwoToThe31, kNullChildInPlaceOfK })
    {
        // Three corruptions by two ways of integrating make six loads, with paths level0 to
        // level5: the null child as the scene load is 2 * 2 + 1 = 5.
        for (bool asSceneLoad : { false, true })
        {
            SCOPED_TRACE(testing::Message() << Describe(corruption) << (asSceneLoad ? ", as the scene load" : ", publishing everything"));
            // A file of its own each time: the manager keeps what it opened.
            const core::string path = Format("mem:/repair/level%d", 2 * int(corruption) + int(asSceneLoad));
            WriteCorruptLevel(corruption, path);
            LogCapture log(LogCapture::kAllowErrors);
            localIDs.clear();
            instanceIDs.clear();
            ASSERT_EQ(0, ReadSceneOnLoadingThread(path, localIDs, instanceIDs));
            if (asSceneLoad)
                AwakeAsSceneLoad(instanceIDs);
            else
                manager.PublishAllLoadedObjects();
            ExpectEveryTransformAnswers();
            // K is back under R, the tree whole.
            Transform* k = TransformOf(kTransformK);
            ASSERT_NE(nullptr, k);
            EXPECT_EQ(TransformOf(kTransformR), k->GetParent());
            // Checks the link downwards as well: K's parent pointer alone would not show that R's
            // list of children was rebuilt.
            EXPECT_EQ(k, k->GetParent()->GetChild(0));
            DestroyLoaded();
        }
    }
}
}

// The serialized form of Transform in every kind: layout, links resolved at
// once, the copy-state flag, the child-count check, the type tree, the safe
// reader and reference remapping.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/CacheReaders/CacheReaderTestSupport.h"
#include "Runtime/Serialization/Remapping/PPtrRemapper.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/ObjectBufferSerialization.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // Byte offsets of the streamed form without kTransferCopyObjectState.
    constexpr size_t kFloatsOffset = 12;
    // Ten floats of four bytes each: the rotation takes 16 bytes, then the position and the scale
    // 12 each.
    constexpr size_t kFloatsSize = 40;
    // 12 + 40 = 52. This holds just for the full form; with kTransferCopyObjectState the floats
    // start at byte 0 and no count follows.
    constexpr size_t kChildCountOffset = kFloatsOffset + kFloatsSize;

    // Appends the value in the machine's own byte order, which is what StreamedReader expects.
    // Swapped data is made afterwards by SwapTransformLayout, never here.
    void AppendInt32(Bytes& bytes, int32_t value)
    {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), p, p + 4);
    }

    // Builds the 12-byte form of a reference: the instance ID goes into the four bytes of
    // m_FileID, and the eight bytes of m_PathID stay zero. ID 0 therefore gives twelve zero bytes,
    // a reference that names nothing.
    void AppendReference(Bytes& bytes, int32_t instanceID)
    {
        AppendInt32(bytes, instanceID);
        bytes.insert(bytes.end(), 8, 0);
    }

    // Copies the bytes out instead of casting the pointer, so the offset needs no alignment. The
    // caller must make sure that offset + 4 lies inside the buffer, which is why the size is
    // asserted before this is used.
    int32_t Int32At(const Bytes& bytes, size_t offset)
    {
        int32_t value;
        memcpy(&value, bytes.data() + offset, 4);
        return value;
    }

    // Reverses each scalar of the layout: the link to the GameObject, the ten
    // floats, the count, the child references, the parent reference.
    Bytes SwapTransformLayout(const Bytes& bytes, int32_t childCount)
    {
        // A reference is two scalars, not one run of 12 bytes, so its 4-byte and 8-byte halves are
        // reversed separately.
        std::vector<size_t> widths = { 4, 8 };
        widths.insert(widths.end(), 10, 4);
        widths.push_back(4);
        // The bound is <= because the parent reference has the same shape as a child and follows
        // the last one. Two children give three passes.
        for (int32_t i = 0; i <= childCount; ++i)
        {
            widths.push_back(4);
            widths.push_back(8);
        }
        Bytes swapped = bytes;
        size_t offset = 0;
        for (size_t width : widths)
        {
            std::reverse(swapped.begin() + offset, swapped.begin() + offset + width);
            offset += width;
        }
        // The widths must cover the buffer exactly. For two children that is 12 + 40 + 4 + 3 * 12
        // = 92 bytes, so a field added to the layout but not to the widths shows up here.
        EXPECT_EQ(bytes.size(), offset);
        return swapped;
    }

    // Takes a non-const Transform because writing first runs SyncSerializedTRS, which brings the
    // serialized fields up to date with the hierarchy. The flags choose between the full form (0)
    // and the floats alone (kTransferCopyObjectState).
    Bytes Write(Transform& transform, uint32_t flags)
    {
        dynamic_array<uint8_t> buffer;
        WriteObjectToBuffer(transform, buffer, flags);
        return ToBytes(buffer);
    }

    // Copies the list into a std::vector so that it can be compared with a literal in one
    // expectation. Null entries are kept, which the test for unresolvable children relies on.
    std::vector<Transform*> Children(Transform& transform)
    {
        return std::vector<Transform*>(transform.GetChildrenInternal().begin(), transform.GetChildrenInternal().end());
    }

    // A copy borrowed another transform's links for a check only.
    void Unlink(Transform& copy)
    {
        // Clears the three links held by the copy. A test that also pointed a child back at the
        // copy has to reset that child itself.
        copy.SetGameObjectInternal(nullptr);
        copy.GetChildrenInternal().clear();
        copy.SetParentInternal(nullptr);
    }

    // root - middle - (first, second), built into one hierarchy; middle's
    // live values then differ from its serialized fields.
    class TransformSerializationTest : public ::testing::Test
    {
    protected:
        // Runs before each test, so every test starts from the same four objects and may change
        // their links.
        void SetUp() override
        {
            GameObject* rootObject = objects.MakeGameObject("Root");
            GameObject* middleObject = objects.MakeGameObject("Middle");
            root = rootObject->FindTransform();
            middle = middleObject->FindTransform();
            first = objects.MakeGameObject("First")->FindTransform();
            second = objects.MakeGameObject("Second")->FindTransform();
            TestGameObjects::Link(*root, *middle);
            // The order of these two links fixes the order of middle's children; the tests expect
            // first, then second, in the list and in the bytes.
            TestGameObjects::Link(*middle, *first);
            TestGameObjects::Link(*middle, *second);
            // Has to come after the links and before SetLocalTRS: the values set below then land
            // in the hierarchy, and a write that skipped the sync would store stale fields.
            TestGameObjects::BuildHierarchy(*rootObject);
            // Values whose bits a float conversion would disturb: -0, a
            // denormal, the largest float, an odd mantissa.
            middle->SetLocalTRS(Vector3f(-0.0f, 1e-40f, 3.4028235e38f), Quaternionf(0.1f, -0.2f, 0.3f, 0.9273618f),
                Vector3f(2.0f, 0.333333343f, -1.0f));
        }

        TestGameObjects objects;
        // Null until SetUp has run; each is the transform of a GameObject made through the objects
        // member above.
        Transform* root = nullptr;
        Transform* middle = nullptr;
        Transform* first = nullptr;
        Transform* second = nullptr;
    };

    // Writes middle once, checks the bytes field by field, then reads them back through the native
    // and the swapped reader and writes each result again. Equal bytes at the end prove that
    // nothing was lost on either path.
    TEST_F(TransformSerializationTest, WriteTakesLiveValuesAndReadRestoresThemBitForBitInBothByteOrders)
    {
        const Bytes bytes = Write(*middle, 0);
        // 52 bytes up to the count, 4 for the count, 24 for two children and 12 for the parent
        // make 92. It is an ASSERT because the fixed offsets below would read past a shorter
        // buffer.
        ASSERT_EQ(kChildCountOffset + 4 + 24 + 12, bytes.size());
        EXPECT_EQ(middle->GetGameObject()->GetInstanceID(), Int32At(bytes, 0));
        const Quaternionf rotation = middle->GetLocalRotation();
        const Vector3f position = middle->GetLocalPosition();
        const Vector3f scale = middle->GetLocalScale();
        const float live[10] = { rotation.x, rotation.y, rotation.z, rotation.w, position.x, position.y, position.z, scale.x, scale.y, scale.z };
        // Compares bits, not values: with == a -0 that had turned into +0 would still pass. The
        // live array must follow the stored order, x, y, z, w for the rotation and then position
        // and scale.
        EXPECT_EQ(0, memcmp(live, bytes.data() + kFloatsOffset, kFloatsSize));
        EXPECT_EQ(2, Int32At(bytes, kChildCountOffset));
        // The references follow the count in steps of 12: the first child at 56, the second at 68
        // and the parent at 80.
        EXPECT_EQ(first->GetInstanceID(), Int32At(bytes, kChildCountOffset + 4));
        EXPECT_EQ(second->GetInstanceID(), Int32At(bytes, kChildCountOffset + 16));
        EXPECT_EQ(root->GetInstanceID(), Int32At(bytes, kChildCountOffset + 28));

        const Bytes swapped = SwapTransformLayout(bytes, 2);
        for (bool swap : { false, true })
        {
            SCOPED_TRACE(swap ? "swapped" : "native");
            // Each pass needs a new transform, since links or floats left by the native read could
            // hide a failure of the swapped one.
            Transform* copy = objects.MakeTransform();
            if (swap)
                ReadWith<SwappedStreamedReader>(swapped, [&](SwappedStreamedReader& reader) { copy->SerializeStreamedReadSwapped(reader); });
            else
                ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) { copy->SerializeStreamedRead(reader); });
            // The reads return pointers that already match, with no later fix-up step, because
            // SerializeTraits<Transform*> resolves each reference while it is transferred.
            EXPECT_EQ(middle->GetGameObject(), copy->GetGameObject());
            EXPECT_EQ(root, copy->GetParent());
            EXPECT_EQ((std::vector<Transform*>{ first, second }), Children(*copy));
            EXPECT_EQ(nullptr, copy->GetHierarchyInternal());
            // The copy has no hierarchy: its fields are written as read.
            EXPECT_EQ(bytes, Write(*copy, 0));
            Unlink(*copy);
        }
    }

    // Transfer returns before the children and the parent when this flag is set, and the expected
    // bytes show that the GameObject link is left out too. What remains is bytes 12 to 51 of the
    // full form.
    TEST_F(TransformSerializationTest, CopyingStateStoresTheTenFloatsOnlyAndKeepsLinks)
    {
        const Bytes full = Write(*middle, 0);
        const Bytes state = Write(*middle, kTransferCopyObjectState);
        EXPECT_EQ(Bytes(full.begin() + kFloatsOffset, full.begin() + kFloatsOffset + kFloatsSize), state);

        Transform* copy = objects.MakeTransform();
        // Gives the copy links of its own before the read. Had it none, a read that wrongly
        // cleared them would go unnoticed.
        copy->SetParentInternal(first);
        copy->GetChildrenInternal().push_back(second);
        dynamic_array<uint8_t> buffer = ToArray(state);
        // The reader must be given the same flag as the writer; without it, the first floats would
        // be taken for the GameObject reference.
        ReadObjectFromBuffer(*copy, buffer, kTransferCopyObjectState);
        EXPECT_EQ(first, copy->GetParent());
        EXPECT_EQ(std::vector<Transform*>{ second }, Children(*copy));
        EXPECT_EQ(nullptr, copy->GetGameObject());
        EXPECT_EQ(state, Write(*copy, kTransferCopyObjectState));
        Unlink(*copy);
    }

    // Header and the floats of an identity transform, ready for a count.
    Bytes IdentityPrefix()
    {
        // Yields 52 bytes, so the next value appended lands at kChildCountOffset. The leading
        // reference is null, so a transform read from this has no GameObject.
        Bytes bytes;
        AppendReference(bytes, 0);
        // In stored order: the rotation 0, 0, 0, 1, the position 0, 0, 0 and the scale 1, 1, 1.
        const float floats[10] = { 0, 0, 0, 1, 0, 0, 0, 1, 1, 1 };
        const uint8_t* p = reinterpret_cast<const uint8_t*>(floats);
        bytes.insert(bytes.end(), p, p + sizeof(floats));
        return bytes;
    }

    // Reads one good child and two that cannot become a Transform, then lets CheckConsistency
    // repair the list. It covers both ways a link turns null: the object is gone, or it has
    // another type.
    TEST_F(TransformSerializationTest, UnresolvableChildReadsAsNullAndCheckConsistencyRemovesIt)
    {
        Transform* gone = objects.MakeTransform();
        // The ID has to be taken before the object is destroyed, as the pointer must not be used
        // afterwards.
        const int32_t goneID = gone->GetInstanceID();
        DestroySingleObject(gone);

        Transform* copy = objects.MakeTransform();
        Transform* child = objects.MakeTransform();
        // The read fills the copy's list but does not touch the child, so the child's side of the
        // link is set by hand. Both sides then agree for the entry that should survive.
        child->SetParentInternal(copy);
        Bytes bytes = IdentityPrefix();
        AppendInt32(bytes, 3);
        AppendReference(bytes, child->GetInstanceID());
        AppendReference(bytes, goneID);
        // A reference to an object that is no Transform.
        AppendReference(bytes, root->GetGameObject()->GetInstanceID());
        AppendReference(bytes, 0);
        ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) { copy->SerializeStreamedRead(reader); });
        // Failed links keep their places as nulls, so the list still has the three entries the
        // count announced. Dropping them is left to CheckConsistency.
        EXPECT_EQ((std::vector<Transform*>{ child, nullptr, nullptr }), Children(*copy));
        EXPECT_EQ(nullptr, copy->GetParent());

        LogCapture log;
        copy->CheckConsistency();
        const std::vector<CapturedLogMessage> messages = log.GetMessages();
        // One error for each null entry. The good child and the null parent add none.
        ASSERT_EQ(2u, messages.size());
        for (const CapturedLogMessage& message : messages)
        {
            EXPECT_EQ(0u, message.message.find("CheckConsistency: Transform child can't be loaded")) << message.message;
            log.ExpectMessage(message.message, kLogTypeError);
        }
        EXPECT_EQ(std::vector<Transform*>{ child }, Children(*copy));
        // The copy lets go of the child first, then the child of the copy, so that neither side
        // still names the other at the end of the test.
        Unlink(*copy);
        child->SetParentInternal(nullptr);
    }

    // A corrupt count must not grow the list: 24 bytes (one reference and
    // the parent) follow it, so 3 children cannot be there.
    TEST_F(TransformSerializationTest, ChildCountBeyondTheDataLeavesTheListEmpty)
    {
        // Three children need 36 bytes and only 24 are left. The other two counts try the
        // arithmetic: 0x7FFFFFFF * 12 does not fit in 32 bits, and -1 is negative but would be
        // huge if taken as unsigned.
        for (int32_t count : { 3, 0x7FFFFFFF, -1 })
        {
            SCOPED_TRACE(count);
            Bytes bytes = IdentityPrefix();
            AppendInt32(bytes, count);
            AppendReference(bytes, first->GetInstanceID());
            AppendReference(bytes, root->GetInstanceID());

            Transform* copy = objects.MakeTransform();
            LogCapture log;
            ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) { copy->SerializeStreamedRead(reader); });
            // The cursor may report its one failure more than once (see the
            // report); nothing else is logged.
            const std::vector<CapturedLogMessage> messages = log.GetMessages();
            // Without this check a read that logged nothing would pass, because the loop below
            // would have no messages to go through.
            ASSERT_FALSE(messages.empty());
            for (size_t i = 0; i < messages.size(); ++i)
                EXPECT_TRUE(log.ExpectMessage(CorruptFileMessage("MemoryStream"), kLogTypeError));
            EXPECT_EQ(0, copy->GetChildrenCount());
            // A null data pointer is stricter than a count of zero: it shows that no storage was
            // reserved before the count was refused.
            EXPECT_EQ(nullptr, copy->GetChildrenInternal().data());
            // The bytes of root's reference are present and valid in themselves, yet the parent
            // stays null: after the failed count nothing more is taken from the data.
            EXPECT_EQ(nullptr, copy->GetParent());
        }
    }

    // Checks the generated tree node by node, in depth-first order. Names, types and sizes here
    // describe stored data, so a changed row means a changed format.
    TEST_F(TransformSerializationTest, TypeTreeNamesEveryFieldWithItsFlags)
    {
        TypeTree tree;
        GenerateTypeTree(*middle, tree, 0);
        // One expected node. A byteSize of -1 marks a node whose size depends on the child count:
        // the array, the vector around it and the root. The flags come from Transfer: m_Father has
        // kMetaInternalField alone, 0x1, and m_Children adds kMetaStrongReference, giving 0x41.
        struct Row
        {
            int depth;
            const char* type;
            const char* name;
            int32_t byteSize;
            uint32_t metaFlag;
        };
        // A node carries its own meta flags and those of its ancestors.
        const Row expected[] = {
            { 0, "Transform", "Base", -1, 0 },
            { 1, "PPtr<GameObject>", "m_GameObject", 12, 0x41 },
            { 2, "int", "m_FileID", 4, 0x41 },
            { 2, "SInt64", "m_PathID", 8, 0x41 },
            { 1, "Quaternionf", "m_LocalRotation", 16, 0x200000 },
            { 2, "float", "x", 4, 0x200000 },
            { 2, "float", "y", 4, 0x200000 },
            { 2, "float", "z", 4, 0x200000 },
            { 2, "float", "w", 4, 0x200000 },
            { 1, "Vector3f", "m_LocalPosition", 12, 0x200000 },
            { 2, "float", "x", 4, 0x200000 },
            { 2, "float", "y", 4, 0x200000 },
            { 2, "float", "z", 4, 0x200000 },
            { 1, "Vector3f", "m_LocalScale", 12, 0x200000 },
            { 2, "float", "x", 4, 0x200000 },
            { 2, "float", "y", 4, 0x200000 },
            { 2, "float", "z", 4, 0x200000 },
            { 1, "vector", "m_Children", -1, 0x41 },
            { 2, "Array", "Array", -1, 0x41 },
            { 3, "int", "size", 4, 0x41 },
            { 3, "PPtr<Transform>", "data", 12, 0x41 },
            { 4, "int", "m_FileID", 4, 0x41 },
            { 4, "SInt64", "m_PathID", 8, 0x41 },
            { 1, "PPtr<Transform>", "m_Father", 12, 0x1 },
            { 2, "int", "m_FileID", 4, 0x1 },
            { 2, "SInt64", "m_PathID", 8, 0x1 },
        };
        // Must stop the test on a mismatch, because the loop indexes the tree by the rows of the
        // table.
        ASSERT_EQ(std::size(expected), tree.m_Nodes.size());
        for (size_t i = 0; i < std::size(expected); ++i)
        {
            SCOPED_TRACE(i);
            const TypeTreeIterator node(&tree, i);
            EXPECT_EQ(expected[i].depth, node.GetNode().m_Depth);
            EXPECT_STREQ(expected[i].type, node.Type());
            EXPECT_STREQ(expected[i].name, node.Name());
            EXPECT_EQ(expected[i].byteSize, node.GetNode().m_ByteSize);
            EXPECT_EQ(expected[i].metaFlag, node.GetNode().m_MetaFlag);
        }
        // Node 18 is the "Array" row under m_Children. It is checked apart because Row has no
        // column for this mark.
        EXPECT_EQ(1, TypeTreeIterator(&tree, 18).GetNode().m_IsArray);
    }

    // Two cases: a tree equal to the current layout, where everything must arrive, and a tree with
    // a single field, where all other members must keep the values they had.
    TEST_F(TransformSerializationTest, SafeReaderReadsTheCurrentLayoutAndKeepsFieldsTheDataLacks)
    {
        TypeTree tree;
        GenerateTypeTree(*middle, tree, 0);
        const Bytes bytes = Write(*middle, 0);
        Transform* copy = objects.MakeTransform();
        // SafeReadWith's result is compared with the full size, so data left unread at the end
        // would fail even if the fields looked right.
        EXPECT_EQ(bytes.size(), SafeReadWith(tree, bytes, [&](SafeReader& reader) { copy->SerializeSafeRead(reader); }));
        EXPECT_EQ(root, copy->GetParent());
        EXPECT_EQ((std::vector<Transform*>{ first, second }), Children(*copy));
        EXPECT_EQ(bytes, Write(*copy, 0));
        Unlink(*copy);

        // Stored data with the position alone.
        TypeTree positionOnly;
        BuildTestTypeTree(positionOnly, {
            { 0, "Transform", "Base", -1 },
            { 1, "Vector3f", "m_LocalPosition", 12 },
            { 2, "float", "x", 4 },
            { 2, "float", "y", 4 },
            { 2, "float", "z", 4 },
        });
        const float position[3] = { 1.5f, -2.0f, 8.0f };
        const Bytes stored(reinterpret_cast<const uint8_t*>(position), reinterpret_cast<const uint8_t*>(position) + 12);
        Transform* older = objects.MakeTransform();
        // A child set beforehand that the stored tree does not mention; it has to be there after
        // the read.
        older->GetChildrenInternal().push_back(first);
        SafeReadWith(positionOnly, stored, [&](SafeReader& reader) { older->SerializeSafeRead(reader); });
        Bytes expected = IdentityPrefix();
        // The position follows the 16-byte rotation, so it starts at 12 + 16 = 28. Rotation and
        // scale keep the identity values of a newly made transform.
        memcpy(expected.data() + kFloatsOffset + 16, position, 12);
        // The kept child makes the count 1, and the parent is still null, so the expected form is
        // 52 + 4 + 12 + 12 = 80 bytes.
        AppendInt32(expected, 1);
        AppendReference(expected, first->GetInstanceID());
        AppendReference(expected, 0);
        EXPECT_EQ(expected, Write(*older, 0));
        Unlink(*older);
    }

    // Maps every ID it is given through a table.
    class TableFunctor : public GenerateIDFunctor
    {
    public:
        // Notes the flags before the lookup, so IDs that are not in the table are recorded as
        // well. Those come back unchanged; for an ID listed twice the first entry wins.
        int32_t MapInstanceID(int32_t instanceID, uint32_t metaFlags) override
        {
            seenMetaFlags.push_back(metaFlags);
            for (const std::pair<int32_t, int32_t>& entry : table)
                if (entry.first == instanceID)
                    return entry.second;
            return instanceID;
        }
        std::vector<std::pair<int32_t, int32_t> > table;
        // One entry per call, in the order of the visits. It is not cleared between passes, so it
        // must be checked before a second pass adds to it.
        std::vector<uint32_t> seenMetaFlags;
    };

    // Runs the same mapping twice, first with a remapper that may not write and then with one that
    // may. The first pass shows what is visited, the second what is stored.
    TEST_F(TransformSerializationTest, RemappingVisitsEveryLinkAndWritesBackTransforms)
    {
        Transform* other = objects.MakeTransform();
        TableFunctor functor;
        // Maps one child and the parent. The other child and the GameObject are left out, so they
        // must come through unchanged.
        functor.table = { { second->GetInstanceID(), other->GetInstanceID() }, { root->GetInstanceID(), first->GetInstanceID() } };

        PPtrRemapper readOnly(0, false);
        readOnly.SetGenerateIDFunctor(&functor);
        middle->SerializeRemapPPtrs(readOnly);
        // The visits follow the order of transfer: the GameObject, the two children, then the
        // parent, whose 0x1 lacks the strong-reference bit. The floats cause no call.
        EXPECT_EQ((std::vector<uint32_t>{ 0x41, 0x41, 0x41, 0x1 }), functor.seenMetaFlags);
        // The table sends root to first, so an unchanged parent proves that the mapped ID was
        // dropped.
        EXPECT_EQ(root, middle->GetParent());

        PPtrRemapper remapper(0, true);
        remapper.SetGenerateIDFunctor(&functor);
        middle->SerializeRemapPPtrs(remapper);
        // The new IDs have been resolved to Transform pointers in place. Only middle's own links
        // change; other is not told that it is now listed as a child.
        EXPECT_EQ((std::vector<Transform*>{ first, other }), Children(*middle));
        EXPECT_EQ(first, middle->GetParent());

        // Undo the links before the objects are destroyed.
        middle->GetChildrenInternal()[1] = second;
        middle->SetParentInternal(root);
    }
}

/*
 * Pins the bytes that GameObjects, components and behaviours write through WriteObjectToBuffer,
 * then reads the same bytes into a second object and compares its state. Expected buffers are put
 * together from Reference and Append, so a change in field order, width or padding shows as a
 * vector mismatch. The last test sends the same links through PPtrRemapper instead of a buffer.
 * Objects that were read or remapped end up pointing at objects they do not belong to, so the
 * tests cut or restore such links before TestGameObjects destroys everything.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <utility>
#include <vector>
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Serialization/Remapping/PPtrRemapper.h"
#include "Runtime/Serialization/Transfer/ObjectBufferSerialization.h"
#include "Runtime/Serialization/Transfer/SwappedStreamedReader.h"

namespace
{
    // A written reference takes 12 bytes: the instance ID in the first four, in the machine's own
    // byte order, and zeros in the other eight.
    std::vector<uint8_t> Reference(int32_t instanceID)
    {
        std::vector<uint8_t> bytes(12, 0);
        memcpy(bytes.data(), &instanceID, 4);
        return bytes;
    }

    // The two vectors must be different objects, since insert may not take its range from the
    // vector it grows.
    void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes)
    {
        to.insert(to.end(), bytes.begin(), bytes.end());
    }

    std::vector<uint8_t> AsVector(const dynamic_array<uint8_t>& buffer)
    {
        return std::vector<uint8_t>(buffer.begin(), buffer.end());
    }

    TEST(GameObjectSerialization, StreamedFormRoundTrips)
    {
        TestGameObjects objects;
        GameObject* hero = objects.MakeGameObject("Hero");
        TestComponent* component = objects.AddComponent<TestComponent>(*hero);
        TestBehaviour* behaviour = objects.AddComponent<TestBehaviour>(*hero);
        hero->SetLayer(5);

        dynamic_array<uint8_t> buffer;
        WriteObjectToBuffer(*hero, buffer, 0);
        // The component count comes first as four little-endian bytes: the Transform from
        // MakeGameObject plus the two components added above.
        std::vector<uint8_t> expected = { 3, 0, 0, 0 };
        for (int32_t i = 0; i < 3; ++i)
            Append(expected, Reference(hero->GetComponentAt(i)->GetInstanceID()));
        // Layer 5, name length 4 and the name follow. Four characters already end on a multiple of
        // four, so no padding precedes the last three bytes. In all: 4 + 36 + 15 = 55 bytes.
        Append(expected, { 5, 0, 0, 0, 4, 0, 0, 0, 'H', 'e', 'r', 'o', 0, 0, 0 });
        EXPECT_EQ(expected, AsVector(buffer));

        // Made without a Transform, so the count of 3 below can only come from the buffer.
        GameObject* copy = objects.Make<GameObject>();
        ReadObjectFromBuffer(*copy, buffer, 0);
        ASSERT_EQ(3, copy->GetComponentCount());
        // The IDs resolve to the very components that hero owns, not to duplicates.
        EXPECT_EQ(component, copy->GetComponentAt(1));
        EXPECT_EQ(behaviour, copy->GetComponentAt(2));
        // The buffer holds no type index, so reading has to derive it from the resolved component.
        EXPECT_EQ(int32_t(behaviour->GetRuntimeTypeIndex()), copy->GetComponentContainer()[2].typeIndex);
        EXPECT_STREQ("Hero", copy->GetName());
        EXPECT_EQ(5u, copy->GetLayer());
        EXPECT_FALSE(copy->IsSelfActive());
        EXPECT_EQ(kMemBaseObject, copy->GetComponentContainer().get_memory_label());
        // The copy borrowed the components only for the check.
        copy->GetComponentContainerInternal().clear();
    }

    TEST(GameObjectSerialization, CopyingStateLeavesComponentLinksOut)
    {
        TestGameObjects objects;
        GameObject* hero = objects.MakeGameObject("ab");
        TestComponent* component = objects.AddComponent<TestComponent>(*hero);

        dynamic_array<uint8_t> buffer;
        WriteObjectToBuffer(*hero, buffer, kTransferCopyObjectState);
        // With this flag the count and the references are gone: layer 0, length 2, "ab", two zeros
        // that pad the name to four bytes, then the same three closing bytes as in the full form,
        // 15 in all.
        EXPECT_EQ((std::vector<uint8_t>{ 0, 0, 0, 0, 2, 0, 0, 0, 'a', 'b', 0, 0, 0, 0, 0 }), AsVector(buffer));
        // The buffer still holds those 15 bytes, so finding it empty also shows that a write
        // replaces earlier content.
        WriteObjectToBuffer(*component, buffer, kTransferCopyObjectState);
        EXPECT_TRUE(buffer.empty());

        TestComponent* other = objects.Make<TestComponent>();
        ReadObjectFromBuffer(*other, buffer, kTransferCopyObjectState);
        EXPECT_EQ(nullptr, other->GetGameObject());
    }

    TEST(ComponentSerialization, GameObjectLinkIsResolvedWhenRead)
    {
        TestGameObjects objects;
        GameObject* hero = objects.MakeGameObject("Hero");
        TestComponent* component = objects.AddComponent<TestComponent>(*hero);

        dynamic_array<uint8_t> buffer;
        WriteObjectToBuffer(*component, buffer, 0);
        EXPECT_EQ(Reference(hero->GetInstanceID()), AsVector(buffer));

        TestComponent* other = objects.Make<TestComponent>();
        ReadObjectFromBuffer(*other, buffer, 0);
        EXPECT_EQ(hero, other->GetGameObject());
        // The link is one-sided, as hero's component list never held this object, so it is dropped
        // before both are destroyed.
        other->SetGameObjectInternal(nullptr);
    }

    TEST(BehaviourSerialization, EnabledFlagFollowsTheLinkAligned)
    {
        TestGameObjects objects;
        GameObject* hero = objects.MakeGameObject("Hero");
        TestBehaviour* behaviour = objects.AddComponent<TestBehaviour>(*hero);
        behaviour->SetEnabled(false);

        dynamic_array<uint8_t> buffer;
        WriteObjectToBuffer(*behaviour, buffer, 0);
        std::vector<uint8_t> expected = Reference(hero->GetInstanceID());
        // The disabled flag fills four bytes together with its alignment, which makes 12 + 4 = 16
        // in total.
        Append(expected, { 0, 0, 0, 0 });
        EXPECT_EQ(expected, AsVector(buffer));

        TestBehaviour* other = objects.Make<TestBehaviour>();
        // A new behaviour starts enabled, so the false seen after reading must come from the
        // buffer.
        ASSERT_TRUE(other->GetEnabled());
        ReadObjectFromBuffer(*other, buffer, 0);
        EXPECT_FALSE(other->GetEnabled());
        EXPECT_EQ(hero, other->GetGameObject());
        other->SetGameObjectInternal(nullptr);
    }

    // Maps every ID it is given through a table.
    class TableFunctor : public GenerateIDFunctor
    {
    public:
        // The first matching entry wins and its result is not looked up again. An ID without an
        // entry comes back unchanged, which is how hero's Transform keeps its place. The flags are
        // recorded before the search, so unmapped IDs count too.
        int32_t MapInstanceID(int32_t instanceID, uint32_t metaFlags) override
        {
            seenMetaFlags.push_back(metaFlags);
            for (const std::pair<int32_t, int32_t>& entry : table)
                if (entry.first == instanceID)
                    return entry.second;
            return instanceID;
        }
        std::vector<std::pair<int32_t, int32_t> > table;
        std::vector<uint32_t> seenMetaFlags;
    };

    TEST(GameObjectSerialization, RemappingWithWriteBackRefreshesPairsAndLinks)
    {
        TestGameObjects objects;
        GameObject* hero = objects.MakeGameObject("Hero");
        GameObject* clone = objects.MakeGameObject("Clone");
        TestComponent* component = objects.AddComponent<TestComponent>(*hero);
        TestBehaviour* replacement = objects.Make<TestBehaviour>();

        TableFunctor functor;
        functor.table = { { component->GetInstanceID(), replacement->GetInstanceID() }, { hero->GetInstanceID(), clone->GetInstanceID() } };
        PPtrRemapper readOnly(0, false);
        readOnly.SetGenerateIDFunctor(&functor);
        hero->SerializeRemapPPtrs(readOnly);
        EXPECT_EQ(component, hero->GetComponentAt(1));
        // Two calls, one for the Transform and one for the component. This is checked before the
        // second remapper runs, because its calls append to the same vector.
        EXPECT_EQ((std::vector<uint32_t>{ 0x41, 0x41 }), functor.seenMetaFlags);

        PPtrRemapper remapper(0, true);
        remapper.SetGenerateIDFunctor(&functor);
        hero->SerializeRemapPPtrs(remapper);
        // Hero's walk covers its component list; the component's link back to its GameObject needs
        // a walk of its own.
        component->SerializeRemapPPtrs(remapper);
        EXPECT_EQ(replacement, hero->GetComponentAt(1));
        // Component and replacement are of different classes, so a stale index would show here.
        EXPECT_EQ(int32_t(replacement->GetRuntimeTypeIndex()), hero->GetComponentContainer()[1].typeIndex);
        EXPECT_EQ(clone, component->GetGameObject());
        EXPECT_EQ(1u, remapper.GetMetaFlagDepth());

        // Undo the cross links before the objects are destroyed.
        hero->GetComponentContainerInternal()[1] = ComponentPair::FromComponent(component);
        component->SetGameObjectInternal(hero);
    }
}

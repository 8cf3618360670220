// NamedObject's name: its memory, and m_Name in every serialization kind.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Objects/NamedObject/NamedObject.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/ObjectBufferSerialization.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"

namespace
{
    // The class is abstract in the class table; the tests use its own
    // behaviour through a plain instance without an instance ID.
    struct NamedObjectHolder
    {
        // The first label is for the allocation and the second goes to the constructor, so SetName
        // later stores names under kMemBaseObject too.
        NamedObjectHolder() : object(NewWithLabel<NamedObject>(kMemBaseObject, kMemBaseObject, kCreateObjectDefault)) {}
        ~NamedObjectHolder() { DeleteWithLabel(object, kMemBaseObject); }
        NamedObject* operator->() const { return object; }
        NamedObject* object;
    };

    // The label recorded in a counted constant-string block, 4 bytes before
    // the characters.
    MemoryLabel BlockLabel(const char* text)
    {
        int32_t label;
        // Copying the bytes needs no alignment or aliasing assumption. The four bytes are read
        // unconditionally, so text must point at the start of a counted block.
        memcpy(&label, text - 4, 4);
        return static_cast<MemoryLabel>(label);
    }

    // The streamed form of m_Name: a little-endian 32-bit length of 10, the ten characters without
    // a terminator, then two zero bytes that pad 14 up to the next multiple of four, 16 bytes in
    // all.
    const Bytes kStoredName = { 10, 0, 0, 0, 'H', 'e', 'r', 'o', ' ', 'S', 'w', 'o', 'r', 'd', 0, 0 };

    TEST(NamedObject, NameStartsEmptyAndOnlyADifferentNameIsStored)
    {
        NamedObjectHolder named;
        ASSERT_NE(nullptr, named->GetName());
        EXPECT_STREQ("", named->GetName());
        EXPECT_EQ(&TypeRecords::NamedObject, named->GetTypeRecord());
        EXPECT_EQ(nullptr, TypeRecords::NamedObject.factory(kMemBaseObject, kCreateObjectDefault));

        named->SetName("Hero Sword");
        const char* stored = named->GetName();
        EXPECT_STREQ("Hero Sword", stored);
        EXPECT_EQ(kMemBaseObject, BlockLabel(stored));
        // An equal name from another buffer keeps the block: no allocation.
        const std::string same = "Hero Sword";
        named->SetName(same.c_str());
        // Compares addresses, not text: EXPECT_STREQ would pass even if the block had been
        // replaced by an equal one.
        EXPECT_EQ(stored, named->GetName());
        named->SetName("Shield");
        EXPECT_STREQ("Shield", named->GetName());
    }

    TEST(NamedObject, StreamedFormsCarryTheNameUnderTheStringLabel)
    {
        NamedObjectHolder named;
        named->SetName("Hero Sword");
        dynamic_array<uint8_t> buffer;
        WriteObjectToBuffer(*named.object, buffer, 0);
        EXPECT_EQ(kStoredName, ToBytes(buffer));

        Bytes swapped = kStoredName;
        // Only the length is wider than one byte, so reversing its four bytes to 0, 0, 0, 10 gives
        // the whole opposite-endian form; characters and padding stay as they are.
        std::swap(swapped[0], swapped[3]);
        std::swap(swapped[1], swapped[2]);
        for (bool swap : { false, true })
        {
            SCOPED_TRACE(swap ? "swapped" : "native");
            NamedObjectHolder copy;
            const uint64_t end = swap
                ? ReadWith<SwappedStreamedReader>(swapped, [&](SwappedStreamedReader& reader) { copy->SerializeStreamedReadSwapped(reader); })
                : ReadWith<StreamedReader>(kStoredName, [&](StreamedReader& reader) { copy->SerializeStreamedRead(reader); });
            // Reaching 16, not 14, shows that the reader also consumed the two padding bytes; a
            // field after the name would otherwise start misaligned.
            EXPECT_EQ(kStoredName.size(), end);
            EXPECT_STREQ("Hero Sword", copy->GetName());
            // The copy started empty, so this name was stored by Transfer, whose label differs
            // from the kMemBaseObject that SetName uses on the same kind of object.
            EXPECT_EQ(kMemString, BlockLabel(copy->GetName()));
        }
    }

    TEST(NamedObject, TypeTreeAndSafeRead)
    {
        NamedObjectHolder named;
        TypeTree tree;
        GenerateTypeTree(*named.object, tree, 0);
        struct Row
        {
            int depth;
            const char* type;
            const char* name;
            int32_t byteSize;
            uint32_t metaFlag;
        };
        // Nodes in depth-first order. A size of -1 marks a node without a fixed size; the
        // alignment flag sits on the Array node, which matches the two padding bytes of
        // kStoredName, and its ancestors carry kMetaAnyChildAligned.
        const Row expected[] = {
            { 0, "NamedObject", "Base", -1, kMetaAnyChildAligned },
            { 1, "string", "m_Name", -1, kMetaInternalField | kMetaAnyChildAligned },
            { 2, "Array", "Array", -1, kMetaInternalField | kMetaAlignBytes },
            { 3, "int", "size", 4, kMetaInternalField },
            { 3, "char", "data", 1, kMetaInternalField },
        };
        // Fatal on a mismatch, because the loop below indexes the tree by the expected count.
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

        SafeReadWith(tree, kStoredName, [&](SafeReader& reader) { named->SerializeSafeRead(reader); });
        EXPECT_STREQ("Hero Sword", named->GetName());
        EXPECT_EQ(kMemString, BlockLabel(named->GetName()));

        // Stored data without "m_Name" leaves the name as it was.
        TypeTree nameless;
        BuildTestTypeTree(nameless, { { 0, "NamedObject", "Base", -1 }, { 1, "int", "m_Other", 4 } });
        NamedObjectHolder fresh;
        // The four bytes are the int m_Other with value 7; no stored field matches m_Name, so the
        // initial empty name must survive the read.
        SafeReadWith(nameless, { 7, 0, 0, 0 }, [&](SafeReader& reader) { fresh->SerializeSafeRead(reader); });
        EXPECT_STREQ("", fresh->GetName());
    }
}

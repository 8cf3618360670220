#include <gtest/gtest.h>
#include <array>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>
#include <vector>
#include "Runtime/Core/Memory/DebugAllocator.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Serialization/CacheReaders/CacheReaderTestSupport.h"
#include "Runtime/Serialization/Remapping/ReferenceTranslator.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/SafeReader/TypeConversions.h"
#include "Runtime/Serialization/Transfer/ObjectBufferSerialization.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"
#include "Runtime/Serialization/ValueTypes/PPtrSerialization.h"
#include "Tests/Support/LogSink.h"

namespace
{
    class SafeReading : public ::testing::Test
    {
    protected:
        void SetUp() override { RegisterDefaultTypeConversions(); }
    };

    struct ThreeInts
    {
        int32_t a = -1;
        int32_t b = -1;
        int32_t c = -1;

        static const char* GetTypeString() { return "ThreeInts"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(a, "A");
            transfer.Transfer(b, "B");
            transfer.Transfer(c, "C");
        }
    };

    // A structure of the given type whose fields are ints stored under the
    // given names, in that order (names may repeat).
    void BuildIntFieldsTree(TypeTree& tree, const char* typeName, const std::vector<const char*>& storedNames)
    {
        BuildTestTypeTree(tree, { { 0, typeName, "Base", -1 } });
        for (const char* name : storedNames)
        {
            TypeTreeNode node = tree.m_Nodes[0];
            node.m_Depth = 1;
            node.m_TypeNameOffset = tree.InternString("int");
            node.m_FieldNameOffset = tree.InternString(name);
            node.m_ByteSize = 4;
            tree.m_Nodes.push_back(node);
        }
    }

    TEST_F(SafeReading, FieldsAreFoundByNameInAnyStoredOrder)
    {
        struct Row
        {
            std::vector<const char*> storedNames;
            Bytes bytes;
            ThreeInts expected;
        };
        const Row rows[] = {
            { { "A", "B", "C" }, { 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0 }, { 1, 2, 3 } },
            // A and B by scanning on from the last found field, C by rescanning.
            { { "C", "A", "B" }, { 3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0 }, { 1, 2, 3 } },
            { { "C", "B", "A" }, { 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0 }, { 1, 2, 3 } },
            // Fields the code does not ask for are skipped; absent ones keep
            // their defaults.
            { { "X", "C", "Y" }, { 9, 0, 0, 0, 3, 0, 0, 0, 8, 0, 0, 0 }, { -1, -1, 3 } },
            { {}, {}, { -1, -1, -1 } },
        };
        for (const Row& row : rows)
        {
            TypeTree tree;
            BuildIntFieldsTree(tree, "ThreeInts", row.storedNames);
            ThreeInts value;
            SafeReadObject(tree, row.bytes, value, "ThreeInts");
            EXPECT_EQ(row.expected.a, value.a);
            EXPECT_EQ(row.expected.b, value.b);
            EXPECT_EQ(row.expected.c, value.c);
        }
    }

    // Three ints under the names a test asks for, in its order.
    struct AskedInts
    {
        const char* names[3];
        int32_t values[3] = { -1, -1, -1 };

        static const char* GetTypeString() { return "AskedInts"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            for (int i = 0; i < 3; ++i)
                transfer.Transfer(values[i], names[i]);
        }
    };

    // A request is first compared with the field found last, then with the
    // field stored after it, then searched from the first field: a name asked
    // again is the field found last, not a later one of the same name.
    TEST_F(SafeReading, ANameAskedAgainIsTheFieldFoundLastAndTheNextOneIsStoredAfterIt)
    {
        struct Row
        {
            std::vector<const char*> storedNames;
            std::vector<const char*> askedNames;
            std::vector<int32_t> expected;
        };
        const Row rows[] = {
            { { "A", "A", "B" }, { "A", "A", "B" }, { 1, 1, 3 } },
            { { "A", "B", "B" }, { "A", "B", "B" }, { 1, 2, 2 } },
            { { "A", "B", "A" }, { "B", "A", "A" }, { 2, 3, 3 } },
            { { "A", "X", "B" }, { "A", "B", "A" }, { 1, 3, 1 } },
            { { "B", "A", "C" }, { "A", "C", "B" }, { 2, 3, 1 } },
        };
        for (const Row& row : rows)
        {
            TypeTree tree;
            BuildIntFieldsTree(tree, "AskedInts", row.storedNames);
            // The stored fields hold 1, 2, 3 in their stored order.
            Bytes bytes;
            for (uint8_t stored = 1; stored <= row.storedNames.size(); ++stored)
                bytes.insert(bytes.end(), { stored, 0, 0, 0 });
            AskedInts value{ { row.askedNames[0], row.askedNames[1], row.askedNames[2] } };
            SafeReadObject(tree, bytes, value, "AskedInts");
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(row.expected[i], value.values[i]) << row.storedNames[0] << row.storedNames[1] << row.storedNames[2] << " asked " << i;
        }
    }

    // The links a reader steps along belong to the tree it reads with: a
    // tree rebuilt in place (same length, same node buffer), or a new tree
    // where a freed one stood, is read by its own layout, not the one read
    // before.
    TEST_F(SafeReading, ATreeRebuiltInPlaceOrAtAFreedTreesAddressIsReadByItsOwnLayout)
    {
        const Bytes bytes = { 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0 };
        const auto buildFlat = [](TypeTree& tree) {
            BuildTestTypeTree(tree, { { 0, "ThreeInts", "Base", -1 }, { 1, "int", "A", 4 }, { 1, "int", "B", 4 }, { 1, "int", "C", 4 } });
        };
        // B stored inside A: not a field of the object.
        const auto buildNested = [](TypeTree& tree) {
            BuildTestTypeTree(tree, { { 0, "ThreeInts", "Base", -1 }, { 1, "int", "A", 4 }, { 2, "int", "B", 4 }, { 1, "int", "C", 4 } });
        };
        const auto expectRead = [&](const TypeTree& tree, int32_t a, int32_t b, int32_t c) {
            ThreeInts value;
            SafeReadObject(tree, bytes, value, "ThreeInts");
            EXPECT_EQ(a, value.a);
            EXPECT_EQ(b, value.b);
            EXPECT_EQ(c, value.c);
        };

        TypeTree tree;
        buildFlat(tree);
        expectRead(tree, 1, 2, 3);
        const TypeTreeNode* nodes = tree.m_Nodes.data();
        buildNested(tree);
        ASSERT_EQ(nodes, tree.m_Nodes.data());
        expectRead(tree, 1, -1, 2);

        alignas(TypeTree) unsigned char storage[sizeof(TypeTree)];
        TypeTree* freed = new (storage) TypeTree();
        buildFlat(*freed);
        expectRead(*freed, 1, 2, 3);
        freed->~TypeTree();
        TypeTree* replacement = new (storage) TypeTree();
        buildNested(*replacement);
        expectRead(*replacement, 1, -1, 2);
        replacement->~TypeTree();
    }

    struct AnimationLike
    {
        bool animatePhysics = false;
        int32_t other = 0;

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(animatePhysics, "m_AnimatePhysics");
            transfer.Align();
            transfer.Transfer(other, "m_Other");
        }
    };

    TEST_F(SafeReading, FormerFieldNamesAreFoundUnderTheRequestedTypeName)
    {
        TypeTree tree;
        BuildTestTypeTree(tree, {
            { 0, "Animation", "Base", -1, kMetaAnyChildAligned },
            { 1, "bool", "m_PlayFixedFrameRate", 1, kMetaAlignBytes },
            { 1, "int", "m_Old", 4 },
        });
        const Bytes bytes = { 1, 0, 0, 0, 7, 0, 0, 0 };
        {
            AnimationLike value;
            SafeReadObject(tree, bytes, value, "Animation");
            EXPECT_TRUE(value.animatePhysics);
        }
        {
            // The rename belongs to "Animation" only.
            AnimationLike value;
            SafeReadObject(tree, bytes, value, "Other");
            EXPECT_FALSE(value.animatePhysics);
        }
        {
            // A reader's own table is consulted beside the engine's.
            FieldRenameTable local;
            RegisterFieldRename("Animation", "m_Old", "m_Other", &local);
            AnimationLike value;
            SafeReadWith(tree, bytes, [&](SafeReader& reader) {
                reader.SetLocalFieldRenames(&local);
                reader.TransferWithTypeName(value, "Base", "Animation");
            });
            EXPECT_TRUE(value.animatePhysics);
            EXPECT_EQ(7, value.other);
        }
    }

    TEST(FieldRenames, EngineTableHoldsEveryRename)
    {
        const FieldRenameTable& table = GetFieldRenameTable();
        const FieldRenameSet* physics = FindFieldRenames(table, "PhysicsManager", "m_DefaultSolverVelocityIterations");
        ASSERT_NE(nullptr, physics);
        EXPECT_EQ(2u, physics->size());
        const FieldRenameSet* camera = FindFieldRenames(table, "Camera", "orthographic");
        ASSERT_NE(nullptr, camera);
        EXPECT_EQ(1u, camera->count("is ortho graphic"));
        const FieldRenameSet* state = FindFieldRenames(table, "StateConstant", "m_PathID");
        ASSERT_NE(nullptr, state);
        EXPECT_EQ(1u, state->count("m_ID"));
        EXPECT_EQ(nullptr, FindFieldRenames(table, "Camera", "m_PathID"));
        // 39 renames, two of them of one field.
        size_t renames = 0;
        for (const auto& entry : table)
            renames += entry.second.size();
        EXPECT_LE(39u, renames);
    }

    struct OneFloat
    {
        float value = -1.0f;
        int32_t wide = -1;
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(value, "m_Value");
            transfer.Transfer(wide, "m_Wide");
        }
    };

    TEST_F(SafeReading, ChangedTypesConvertOrStayUntouched)
    {
        TypeTree tree;
        BuildTestTypeTree(tree, { { 0, "OneFloat", "Base", 12 }, { 1, "int", "m_Value", 4 }, { 1, "SInt64", "m_Wide", 8 } });
        OneFloat value;
        SafeReadObject(tree, { 3, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0 }, value, "OneFloat");
        EXPECT_EQ(3.0f, value.value);
        EXPECT_EQ(-1, value.wide);
    }

    // Scalars are read where they are found without being opened as fields.
    // Opening each one (BeginField, ReadCurrentValue, EndField) must give
    // the same values, the same cursor end and the same last-read answer for
    // every stored layout: in order, reordered, renamed, with fields removed
    // and added, with changed types, and with a damaged size that leaves the
    // next field to be found by skipping.
    struct Scalars
    {
        int32_t a = -1;
        bool flag = false;
        int64_t b = -1;
        float c = -1;
    };

    template<class T>
    void ReadOpened(SafeReader& reader, T& value, const char* name)
    {
        ConversionFunction conversion = nullptr;
        const int result = reader.BeginField(name, SerializeTraits<T>::GetTypeString(&value), &conversion, false);
        if (result == kSafeReadAbsent)
            return;
        if (result != kSafeReadTypeMismatch)
            reader.ReadCurrentValue(value);
        else if (conversion != nullptr)
            conversion(&value, reader);
        reader.EndField();
    }

    struct ScalarsRead
    {
        Scalars value;
        uint64_t end = 0;
        bool readLast = false;
    };

    ScalarsRead ReadScalars(const TypeTree& tree, const Bytes& bytes, const FieldRenameTable& renames, bool opened)
    {
        ScalarsRead read;
        Scalars& v = read.value;
        read.end = SafeReadWith(tree, bytes, [&](SafeReader& reader) {
            reader.SetLocalFieldRenames(&renames);
            reader.BeginField("Base", "Scalars", nullptr, true);
            if (opened)
            {
                ReadOpened(reader, v.a, "A");
                ReadOpened(reader, v.flag, "Flag");
                ReadOpened(reader, v.b, "B");
                ReadOpened(reader, v.c, "C");
            }
            else
            {
                reader.Transfer(v.a, "A");
                reader.Transfer(v.flag, "Flag");
                reader.Transfer(v.b, "B");
                reader.Transfer(v.c, "C");
            }
            read.readLast = reader.DidReadLastProperty();
            reader.EndField();
        });
        return read;
    }

    TEST_F(SafeReading, ScalarsReadUnopenedAgreeWithOpenedFields)
    {
        const TypeTreeTestNode root = { 0, "Scalars", "Base", -1 };
        const TypeTreeTestNode a = { 1, "int", "A", 4 };
        const TypeTreeTestNode flag = { 1, "bool", "Flag", 1, kMetaAlignBytes };
        const TypeTreeTestNode b = { 1, "SInt64", "B", 8 };
        const TypeTreeTestNode c = { 1, "float", "C", 4 };
        const uint8_t kA[] = { 1, 0, 0, 0 }, kFlag[] = { 1, 0, 0, 0 }, kB[] = { 2, 0, 0, 0, 0, 0, 0, 0 }, kC[] = { 0, 0, 0xC0, 0x3F };
        const auto join = [](std::initializer_list<std::vector<uint8_t> > parts) {
            Bytes bytes;
            for (const std::vector<uint8_t>& part : parts)
                bytes.insert(bytes.end(), part.begin(), part.end());
            return bytes;
        };
        const std::vector<uint8_t> bytesA(kA, kA + 4), bytesFlag(kFlag, kFlag + 4), bytesB(kB, kB + 8), bytesC(kC, kC + 4);
        struct Row
        {
            const char* what;
            std::vector<TypeTreeTestNode> nodes;
            Bytes bytes;
            Scalars expected;
        };
        const Row rows[] = {
            { "in order", { root, a, flag, b, c }, join({ bytesA, bytesFlag, bytesB, bytesC }), { 1, true, 2, 1.5f } },
            { "reordered", { root, c, b, flag, a }, join({ bytesC, bytesB, bytesFlag, bytesA }), { 1, true, 2, 1.5f } },
            { "renamed", { root, flag, { 1, "int", "OldA", 4 }, b, c }, join({ bytesFlag, bytesA, bytesB, bytesC }), { 1, true, 2, 1.5f } },
            { "removed and added", { root, { 1, "int", "X", 4 }, a, c }, join({ { 9, 0, 0, 0 }, bytesA, bytesC }), { 1, false, -1, 1.5f } },
            { "changed types", { root, { 1, "SInt16", "A", 2, kMetaAlignBytes }, flag, { 1, "int", "B", 4 }, c },
                join({ bytesA, bytesFlag, { 2, 0, 0, 0 }, bytesC }), { 1, true, 2, 1.5f } },
            // A stored without a size of its own: C is found by skipping it,
            // which steps over nothing, so both read the same four bytes.
            { "damaged size", { root, { 1, "int", "A", -1 }, c }, join({ bytesC }), { 0x3FC00000, false, -1, 1.5f } },
        };
        FieldRenameTable renames;
        RegisterFieldRename("Scalars", "OldA", "A", &renames);
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.what);
            TypeTree tree;
            BuildTestTypeTree(tree, row.nodes);
            const ScalarsRead unopened = ReadScalars(tree, row.bytes, renames, false);
            const ScalarsRead opened = ReadScalars(tree, row.bytes, renames, true);
            EXPECT_EQ(row.expected.a, unopened.value.a);
            EXPECT_EQ(row.expected.flag, unopened.value.flag);
            EXPECT_EQ(row.expected.b, unopened.value.b);
            EXPECT_EQ(row.expected.c, unopened.value.c);
            EXPECT_EQ(opened.value.a, unopened.value.a);
            EXPECT_EQ(opened.value.flag, unopened.value.flag);
            EXPECT_EQ(opened.value.b, unopened.value.b);
            EXPECT_EQ(opened.value.c, unopened.value.c);
            EXPECT_EQ(opened.end, unopened.end);
            EXPECT_EQ(opened.readLast, unopened.readLast);
        }
    }

    TEST_F(SafeReading, BigEndianDataIsSwapped)
    {
        TypeTree tree;
        BuildTestTypeTree(tree, { { 0, "ThreeInts", "Base", 12 }, { 1, "int", "A", 4 }, { 1, "UInt8", "B", 1 }, { 1, "int", "C", 4 } });
        ThreeInts value;
        SafeReadObject(tree, { 0, 0, 1, 0, 2, 0, 0, 0, 3 }, value, "ThreeInts", kTransferSwapEndianess);
        EXPECT_EQ(256, value.a);
        // A stored "UInt8" into an "int" converts from its one byte.
        EXPECT_EQ(2, value.b);
        EXPECT_EQ(3, value.c);
    }

    TEST_F(SafeReading, DifferentRootNameIsReportedAndReadOn)
    {
        TypeTree tree;
        BuildTestTypeTree(tree, { { 0, "ThreeInts", "Stored", 4 }, { 1, "int", "B", 4 } });
        ThreeInts value;
        LogCapture capture;
        SafeReadObject(tree, { 5, 0, 0, 0 }, value, "ThreeInts");
        EXPECT_TRUE(capture.ExpectMessage("name != m_OldBaseType.Name()", kLogTypeError));
        EXPECT_EQ(5, value.b);
        EXPECT_EQ(-1, value.a);
    }

    struct SafeReadArrays
    {
        std::vector<core::string> strings;
        dynamic_array<Vector3f> vectors;
        dynamic_array<int32_t> ints;

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(strings, "m_Strings");
            transfer.Transfer(vectors, "m_Vectors");
            transfer.Transfer(ints, "m_Ints");
        }
    };

    template<class T>
    void GenerateSafeReadTree(T& value, TypeTree& tree, const char* typeName)
    {
        tree.Reset();
        TypeTreeGenerator generator(tree, 0, nullptr, 0);
        generator.TransferWithTypeName(value, "Base", typeName);
    }

    // Every field and type name of the tree moved from the common table into
    // the tree's own strings.
    void CopyNamesIntoTree(TypeTree& tree)
    {
        for (size_t node = 0; node < tree.m_Nodes.size(); ++node)
            for (uint32_t TypeTreeNode::*name : { &TypeTreeNode::m_FieldNameOffset, &TypeTreeNode::m_TypeNameOffset })
                UseOwnNameCopy(tree, node, name);
    }

    template<class T>
    Bytes WriteFields(T& value)
    {
        return WriteWith([&](StreamedWriter& writer) { value.Transfer(writer); });
    }

    TEST_F(SafeReading, ArraysReadElementByElementOrByIndex)
    {
        SafeReadArrays written;
        const char* texts[] = { "", "a", "bcdef", "ghij", "klmnopqrstuvwxyz0123" };
        for (const char* text : texts)
            written.strings.push_back(text);
        written.vectors.push_back(Vector3f(1, 2, 3));
        written.vectors.push_back(Vector3f(4, 5, 6));
        written.vectors.push_back(Vector3f(7, 8, 9));
        written.ints.push_back(-5);
        written.ints.push_back(70000);
        TypeTree tree;
        GenerateSafeReadTree(written, tree, "Arrays");
        const Bytes bytes = WriteFields(written);

        for (uint32_t flags : { 0u, uint32_t(kTransferSwapEndianess) })
        {
            // Big-endian data: every count and multi-byte value reversed in
            // place (strings have 1-byte elements).
            const Bytes stored = flags == 0 ? bytes : WriteWith([&](StreamedWriter& writer) {
                auto writeSwapped = [&](auto scalar) { SwapEndianBytes(scalar); writer.Write(scalar); };
                writeSwapped(int32_t(written.strings.size()));
                for (const core::string& text : written.strings)
                {
                    writeSwapped(int32_t(text.size()));
                    for (char c : text)
                        writer.Write(c);
                    writer.Align();
                }
                writeSwapped(int32_t(written.vectors.size()));
                for (const Vector3f& v : written.vectors)
                {
                    writeSwapped(v.x);
                    writeSwapped(v.y);
                    writeSwapped(v.z);
                }
                writeSwapped(int32_t(written.ints.size()));
                for (int32_t i : written.ints)
                    writeSwapped(i);
            });
            SafeReadArrays read;
            read.ints.push_back(99);
            SafeReadObject(tree, stored, read, "Arrays", flags);
            ASSERT_EQ(written.strings.size(), read.strings.size());
            for (size_t i = 0; i < written.strings.size(); ++i)
                EXPECT_EQ(written.strings[i], read.strings[i]);
            ASSERT_EQ(3u, read.vectors.size());
            EXPECT_EQ(Vector3f(7, 8, 9), read.vectors[2]);
            ASSERT_EQ(2u, read.ints.size());
            EXPECT_EQ(70000, read.ints[1]);
        }
    }

    TEST_F(SafeReading, FixedSizeElementsAreAddressedByIndex)
    {
        TypeTree tree;
        dynamic_array<Vector3f> vectors;
        GenerateSafeReadTree(vectors, tree, "vector");
        vectors.push_back(Vector3f(1, 2, 3));
        vectors.push_back(Vector3f(4, 5, 6));
        const Bytes bytes = WriteWith([&](StreamedWriter& writer) { writer.Transfer(vectors, "Base"); });
        SafeReadWith(tree, bytes, [&](SafeReader& reader) {
            reader.BeginField("Base", "vector", nullptr, true);
            int32_t count = 0;
            ASSERT_EQ(1, reader.BeginArrayField("Array", "Array", count));
            EXPECT_EQ(2, count);
            EXPECT_EQ(kSafeReadFixedSize, reader.BeginField("data", "Vector3f", nullptr, false));
            EXPECT_EQ(4u, reader.GetCurrentDataPosition());
            reader.EndField();
            // The next "data" request is the second element.
            EXPECT_EQ(kSafeReadFixedSize, reader.BeginField("data", "Vector3f", nullptr, false));
            EXPECT_EQ(16u, reader.GetCurrentDataPosition());
            reader.EndField();
            reader.EndArrayField();
            reader.EndField();
        });
    }

    TEST_F(SafeReading, ElementsOfAChangedTypeConvertOneByOne)
    {
        TypeTree tree;
        BuildTestTypeTree(tree, {
            { 0, "vector", "Base", -1 },
            { 1, "Array", "Array", -1, 0, true },
            { 2, "int", "size", 4 },
            { 2, "UInt8", "data", 1 },
        });
        dynamic_array<int32_t> values;
        SafeReadObject(tree, { 3, 0, 0, 0, 7, 200, 9 }, values, "vector");
        ASSERT_EQ(3u, values.size());
        EXPECT_EQ(7, values[0]);
        EXPECT_EQ(200, values[1]);
        EXPECT_EQ(9, values[2]);
    }

    // Scalar elements stored at their own width without padding are read as
    // one block; wider or padded stored elements one by one, each where its
    // stored node places it; a stored array without elements leaves the
    // resized ones as they are.
    TEST_F(SafeReading, ScalarElementsAreOneBlockOnlyAtTheirOwnWidth)
    {
        struct Row
        {
            const char* what;
            std::vector<TypeTreeTestNode> element;
            Bytes elements;
            std::vector<int32_t> expected;
        };
        const Row rows[] = {
            { "own width", { { 2, "int", "data", 4 } }, { 7, 0, 0, 0, 200, 0, 0, 0, 9, 0, 0, 0 }, { 7, 200, 9 } },
            { "wider", { { 2, "int", "data", 8 } }, { 7, 0, 0, 0, 1, 1, 1, 1, 200, 0, 0, 0, 1, 1, 1, 1, 9, 0, 0, 0, 1, 1, 1, 1 }, { 7, 200, 9 } },
            { "padded", { { 2, "int", "data", 4, kMetaAlignBytes } }, { 7, 0, 0, 0, 200, 0, 0, 0, 9, 0, 0, 0 }, { 7, 200, 9 } },
            { "without elements", {}, {}, { 0, 0, 0 } },
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.what);
            std::vector<TypeTreeTestNode> nodes = { { 0, "vector", "Base", -1 }, { 1, "Array", "Array", -1, 0, true }, { 2, "int", "size", 4 } };
            nodes.insert(nodes.end(), row.element.begin(), row.element.end());
            TypeTree tree;
            BuildTestTypeTree(tree, nodes);
            Bytes bytes = { 3, 0, 0, 0 };
            bytes.insert(bytes.end(), row.elements.begin(), row.elements.end());
            dynamic_array<int32_t> values;
            SafeReadObject(tree, bytes, values, "vector");
            EXPECT_EQ(row.expected, std::vector<int32_t>(values.begin(), values.end()));
        }
    }

    struct Typeless
    {
        uint32_t count = 77;
        uint8_t bytes[8] = {};
        int32_t after = -1;

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.TransferTypelessSize(count, "m_Data");
            transfer.TransferTypelessBytes(count <= sizeof(bytes) ? count : 0, bytes);
            transfer.Transfer(after, "m_After");
        }
    };

    TEST_F(SafeReading, TypelessDataReadsItsBytesAndCountsZeroWhenAbsent)
    {
        Typeless written;
        written.count = 5;
        memcpy(written.bytes, "hello", 5);
        written.after = 42;
        TypeTree tree;
        GenerateSafeReadTree(written, tree, "Typeless");
        Typeless read;
        SafeReadObject(tree, WriteFields(written), read, "Typeless");
        EXPECT_EQ(5u, read.count);
        EXPECT_EQ(0, memcmp(read.bytes, "hello", 5));
        EXPECT_EQ(42, read.after);

        TypeTree withoutData;
        BuildTestTypeTree(withoutData, { { 0, "Typeless", "Base", 4 }, { 1, "int", "m_After", 4 } });
        Typeless absent;
        SafeReadObject(withoutData, { 9, 0, 0, 0 }, absent, "Typeless");
        EXPECT_EQ(0u, absent.count);
        EXPECT_EQ(9, absent.after);
    }

    TEST_F(SafeReading, VersionsCompareTheStoredField)
    {
        TypeTree tree;
        BuildTestTypeTree(tree, { { 0, "Holder", "Base", 4, 0, false, 3 }, { 1, "int", "A", 4, 0, false, 2 } });
        SafeReadWith(tree, { 0, 0, 0, 0 }, [&](SafeReader& reader) {
            reader.BeginField("Base", "Holder", nullptr, true);
            reader.SetVersion(3);
            EXPECT_TRUE(reader.IsCurrentVersion());
            EXPECT_EQ(kSafeReadFixedSize, reader.BeginField("A", "int", nullptr, false));
            EXPECT_FALSE(reader.IsCurrentVersion());
            EXPECT_TRUE(reader.IsVersion(2));
            EXPECT_TRUE(reader.IsVersionSmallerOrEqual(2));
            EXPECT_FALSE(reader.IsVersionSmallerOrEqual(1));
            reader.EndField();
            reader.EndField();
            EXPECT_TRUE(reader.DidReadLastProperty());
        });
    }

    // Every value type, written by the streamed writer and read back through
    // its generated tree.
    struct AllValues
    {
        bool flag = false;
        int8_t s8 = 0;
        uint8_t u8 = 0;
        int16_t s16 = 0;
        uint16_t u16 = 0;
        int32_t s32 = 0;
        uint32_t u32 = 0;
        int64_t s64 = 0;
        uint64_t u64 = 0;
        float f = 0;
        double d = 0;
        core::string text;
        dynamic_array<int16_t> shorts;
        std::vector<core::string> strings;
        Vector3f position;
        Quaternionf rotation;
        ColorRGBAf color;
        ColorRGBA32 color32;
        Hash128 hash;
        PPtr<Object> reference;

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(flag, "m_Flag");
            transfer.Transfer(s8, "m_S8");
            transfer.Transfer(u8, "m_U8");
            transfer.Align();
            transfer.Transfer(s16, "m_S16");
            transfer.Transfer(u16, "m_U16");
            transfer.Transfer(s32, "m_S32");
            transfer.Transfer(u32, "m_U32");
            transfer.Transfer(s64, "m_S64");
            transfer.Transfer(u64, "m_U64");
            transfer.Transfer(f, "m_F");
            transfer.Transfer(d, "m_D");
            transfer.Transfer(text, "m_Text");
            transfer.Transfer(shorts, "m_Shorts");
            transfer.Align();
            transfer.Transfer(strings, "m_Strings");
            transfer.Transfer(position, "m_Position");
            transfer.Transfer(rotation, "m_Rotation");
            transfer.Transfer(color, "m_Color");
            transfer.Transfer(color32, "m_Color32");
            transfer.Transfer(hash, "m_Hash");
            transfer.Transfer(reference, "m_Reference");
        }
    };

    TEST_F(SafeReading, EveryValueTypeRoundTripsThroughWriteAndSafeRead)
    {
        AllValues written;
        written.flag = true;
        written.s8 = -3;
        written.u8 = 250;
        written.s16 = -30000;
        written.u16 = 60000;
        written.s32 = -2000000000;
        written.u32 = 4000000000u;
        written.s64 = -(int64_t(1) << 40);
        written.u64 = uint64_t(1) << 63;
        written.f = 1.25f;
        written.d = -2.5;
        written.text = "seven c";
        written.shorts.push_back(-1);
        written.shorts.push_back(2);
        written.shorts.push_back(3);
        written.strings.push_back("one");
        written.strings.push_back("");
        written.position = Vector3f(1, 2, 3);
        written.rotation = Quaternionf(0.5f, 0.5f, 0.5f, 0.5f);
        written.color = ColorRGBAf{ 0.1f, 0.2f, 0.3f, 0.4f };
        written.color32 = ColorRGBA32{ 0x11, 0x22, 0x33, 0x44 };
        for (int i = 0; i < 16; ++i)
            reinterpret_cast<uint8_t*>(written.hash.u64)[i] = uint8_t(i * 7);
        written.reference = PPtr<Object>(1234);

        const Bytes bytes = WriteFields(written);
        // The generated tree names its fields at the common table's offsets,
        // which the reader's own names share; a tree with copies of its own
        // is read by comparing the texts.
        for (bool ownCopies : { false, true })
        {
            SCOPED_TRACE(ownCopies ? "own copies" : "common offsets");
            TypeTree tree;
            GenerateSafeReadTree(written, tree, "AllValues");
            if (ownCopies)
                CopyNamesIntoTree(tree);
            AllValues read;
            const uint64_t end = SafeReadObject(tree, bytes, read, "AllValues");
            EXPECT_LE(end, bytes.size());
            EXPECT_EQ(written.flag, read.flag);
            EXPECT_EQ(written.s8, read.s8);
            EXPECT_EQ(written.u8, read.u8);
            EXPECT_EQ(written.s16, read.s16);
            EXPECT_EQ(written.u16, read.u16);
            EXPECT_EQ(written.s32, read.s32);
            EXPECT_EQ(written.u32, read.u32);
            EXPECT_EQ(written.s64, read.s64);
            EXPECT_EQ(written.u64, read.u64);
            EXPECT_EQ(written.f, read.f);
            EXPECT_EQ(written.d, read.d);
            EXPECT_EQ(written.text, read.text);
            ASSERT_EQ(3u, read.shorts.size());
            EXPECT_EQ(-1, read.shorts[0]);
            EXPECT_EQ(3, read.shorts[2]);
            ASSERT_EQ(2u, read.strings.size());
            EXPECT_EQ(written.strings[0], read.strings[0]);
            EXPECT_EQ(written.strings[1], read.strings[1]);
            EXPECT_EQ(written.position, read.position);
            EXPECT_EQ(written.rotation, read.rotation);
            EXPECT_EQ(written.color, read.color);
            EXPECT_EQ(written.color32, read.color32);
            EXPECT_EQ(0, memcmp(written.hash.u64, read.hash.u64, 16));
            EXPECT_EQ(1234, read.reference.GetInstanceID());
        }
    }

    // A structure asked for in part: the fields after it are still found
    // where they are stored, whether or not its unread tail holds arrays.
    struct PartTail
    {
        int32_t number = 0;
        core::string text;
        dynamic_array<int16_t> shorts;
        static const char* GetTypeString() { return "PartTail"; }
    };
    template<bool kWhole>
    struct Part
    {
        int32_t first = 0;
        PartTail tail;
        static const char* GetTypeString() { return "Part"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(first, "m_First");
            if (kWhole)
            {
                transfer.Transfer(tail.text, "m_Text");
                transfer.Transfer(tail.shorts, "m_Shorts");
            }
        }
    };
    template<bool kWhole>
    struct WithPart
    {
        Part<kWhole> part;
        core::string after;
        int32_t last = 0;
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(part, "m_Part");
            transfer.Transfer(after, "m_After");
            transfer.Transfer(last, "m_Last");
        }
    };

    TEST_F(SafeReading, FieldsAfterAStructureReadInPartAreFoundWhereStored)
    {
        WithPart<true> written;
        written.part.first = 5;
        written.part.tail.text = "odd";
        written.part.tail.shorts.push_back(7);
        written.after = "after";
        written.last = 42;
        TypeTree tree;
        GenerateSafeReadTree(written, tree, "WithPart");
        const Bytes bytes = WriteFields(written);
        {
            WithPart<true> read;
            SafeReadObject(tree, bytes, read, "WithPart");
            EXPECT_EQ("odd", read.part.tail.text);
            ASSERT_EQ(1u, read.part.tail.shorts.size());
            EXPECT_EQ(7, read.part.tail.shorts[0]);
            EXPECT_EQ("after", read.after);
            EXPECT_EQ(42, read.last);
        }
        {
            WithPart<false> read;
            SafeReadObject(tree, bytes, read, "WithPart");
            EXPECT_EQ(5, read.part.first);
            EXPECT_EQ("after", read.after);
            EXPECT_EQ(42, read.last);
        }
    }

    // One bounds check refused the read: its report names each test that
    // failed (past the data and past the object), nothing is reported per
    // element.
    void ExpectOneCorruptFileReport(LogCapture& capture)
    {
        const size_t count = capture.GetMessages().size();
        EXPECT_GE(count, 1u);
        EXPECT_LE(count, 2u);
        for (size_t i = 0; i < count; ++i)
            EXPECT_TRUE(capture.ExpectMessage(CorruptFileMessage("MemoryStream"), kLogTypeError));
    }

    // Fault 1: a stored count that cannot fit in the object is refused by the
    // count check with one corrupt-file report and no allocation.
    TEST_F(SafeReading, CorruptArrayCountsLeaveContainersEmpty)
    {
        const Bytes countBytes = { 0xFF, 0xFF, 0xFF, 0x7F };
        Bytes bytes = countBytes;
        bytes.insert(bytes.end(), { 'a', 'b', 'c', 'd', 9, 0, 0, 0 });

        auto expectRefused = [&](const TypeTree& tree, auto& container, const char* typeName) {
            LogCapture capture;
            SafeReadWith(tree, bytes, [&](SafeReader& reader) {
                reader.BeginField("Base", "Holder", nullptr, true);
                reader.TransferWithTypeName(container, "m_Field", typeName);
                reader.EndField();
            });
            ExpectOneCorruptFileReport(capture);
            EXPECT_EQ(0u, container.size());
        };
        {
            dynamic_array<uint8_t> array;
            TypeTree holder;
            BuildTestTypeTree(holder, {
                { 0, "Holder", "Base", -1 },
                { 1, "vector", "m_Field", -1 },
                { 2, "Array", "Array", -1, 0, true },
                { 3, "int", "size", 4 },
                { 3, "UInt8", "data", 1 },
            });
            expectRefused(holder, array, "vector");
            EXPECT_EQ(nullptr, array.data());
        }
        {
            TypeTree holder;
            BuildTestTypeTree(holder, {
                { 0, "Holder", "Base", -1 },
                { 1, "string", "m_Field", -1, kMetaAnyChildAligned },
                { 2, "Array", "Array", -1, kMetaAlignBytes | kMetaInternalField, true },
                { 3, "int", "size", 4 },
                { 3, "char", "data", 1 },
            });
            core::string text("kept?");
            expectRefused(holder, text, "string");
            std::vector<core::string> strings;
            BuildTestTypeTree(holder, {
                { 0, "Holder", "Base", -1 },
                { 1, "vector", "m_Field", -1 },
                { 2, "Array", "Array", -1, 0, true },
                { 3, "int", "size", 4 },
                { 3, "string", "data", -1, kMetaAnyChildAligned },
                { 4, "Array", "Array", -1, kMetaAlignBytes, true },
                { 5, "int", "size", 4 },
                { 5, "char", "data", 1 },
            });
            expectRefused(holder, strings, "vector");
            EXPECT_EQ(0u, strings.capacity());
        }
        {
            TypeTree holder;
            BuildTestTypeTree(holder, {
                { 0, "Typeless", "Base", -1 },
                { 1, "TypelessData", "m_Data", -1, kMetaAlignBytes, true },
                { 2, "int", "size", 4 },
                { 2, "UInt8", "data", 1 },
                { 1, "int", "m_After", 4 },
            });
            Typeless value;
            LogCapture capture;
            SafeReadObject(holder, bytes, value, "Typeless");
            ExpectOneCorruptFileReport(capture);
            EXPECT_EQ(0u, value.count);
        }
    }

    struct ScalarArrays
    {
        int32_t before = -1;
        core::string text;
        dynamic_array<int32_t> values;
        int32_t after = -1;

        static const char* GetTypeString() { return "ScalarArrays"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(before, "before");
            transfer.Transfer(text, "text");
            transfer.Transfer(values, "values");
            transfer.Transfer(after, "after");
        }
    };

    // Scalar containers in their common stored form are read without
    // opening the container or its array; a container with a further child
    // is opened, its array still read unopened; element types stored as the
    // tree's own text take the general path. All read every object alike
    // (the first recording the plans, the second following them): the
    // elements, the padded text, the field after each container where it is
    // stored, a count that cannot fit refused once with the container left
    // empty, and the end of the read.
    TEST_F(SafeReading, ScalarArraysReadUnopenedAgreeWithOpenedArrays)
    {
        enum Form { kCommon, kFurtherChild, kOwnTypeText };
        const auto buildTree = [](TypeTree& tree, Form form) {
            std::vector<TypeTreeTestNode> rows = {
                { 0, "ScalarArrays", "Base", -1, kMetaAnyChildAligned },
                { 1, "int", "before", 4 },
                { 1, "string", "text", -1, kMetaAnyChildAligned },
                { 2, "Array", "Array", -1, kMetaAlignBytes, true },
                { 3, "int", "size", 4 },
                { 3, "char", "data", 1 },
                { 1, "vector", "values", -1 },
                { 2, "Array", "Array", -1, 0, true },
                { 3, "int", "size", 4 },
                { 3, "int", "data", 4 },
                { 1, "int", "after", 4 },
            };
            const size_t kCharData = 5, kIntData = 9;
            if (form == kFurtherChild)
                rows.insert(rows.begin() + kIntData + 1, { 2, "int", "extra", 4 });
            BuildTestTypeTree(tree, rows);
            if (form == kOwnTypeText)
            {
                UseOwnNameCopy(tree, kCharData, &TypeTreeNode::m_TypeNameOffset);
                UseOwnNameCopy(tree, kIntData, &TypeTreeNode::m_TypeNameOffset);
            }
        };
        const auto store = [](Form form, int32_t textCount, const std::string& text, int32_t valueCount, std::initializer_list<int32_t> values) {
            Bytes bytes = { 5, 0, 0, 0 };
            const auto append = [&bytes](int32_t value) {
                for (int shift = 0; shift < 32; shift += 8)
                    bytes.push_back(uint8_t(uint32_t(value) >> shift));
            };
            append(textCount);
            bytes.insert(bytes.end(), text.begin(), text.end());
            while (bytes.size() % 4 != 0)
                bytes.push_back(0);
            append(valueCount);
            for (int32_t value : values)
                append(value);
            if (form == kFurtherChild)
                append(3);
            append(11);
            return bytes;
        };
        struct Row
        {
            const char* what;
            int32_t textCount;
            std::string storedText;
            int32_t valueCount;
            std::initializer_list<int32_t> storedValues;
            const char* text;
            std::vector<int32_t> values;
            int32_t after;
            bool refused;
        };
        const Row cases[] = {
            { "padded text and values", 3, "abc", 2, { 7, 9 }, "abc", { 7, 9 }, 11, false },
            { "unpadded text", 4, "abcd", 1, { 7 }, "abcd", { 7 }, 11, false },
            { "empty", 0, "", 0, {}, "", {}, 11, false },
            { "text count past the end", 0x7FFFFFFF, "abc", 2, { 7, 9 }, "", {}, -1, true },
            { "values count past the end", 3, "abc", 0x10000000, { 7, 9 }, "abc", {}, -1, true },
            { "negative values count", 3, "abc", -1, { 7, 9 }, "abc", {}, -1, true },
            // Four bytes each, 0x100000004 bytes: 4 in 32 bits, which the
            // stored elements would cover.
            { "values byte size past 32 bits", 3, "abc", 0x40000001, { 7, 9 }, "abc", {}, -1, true },
        };
        for (const Row& row : cases)
        {
            SCOPED_TRACE(row.what);
            std::vector<uint64_t> ends;
            for (Form form : { kCommon, kFurtherChild, kOwnTypeText })
            {
                SCOPED_TRACE(form);
                TypeTree tree;
                buildTree(tree, form);
                const Bytes bytes = store(form, row.textCount, row.storedText, row.valueCount, row.storedValues);
                for (int object = 0; object < 2; ++object)
                {
                    SCOPED_TRACE(object);
                    ScalarArrays value;
                    LogCapture capture;
                    const uint64_t end = SafeReadObject(tree, bytes, value, "ScalarArrays");
                    if (row.refused)
                        ExpectOneCorruptFileReport(capture);
                    EXPECT_EQ(5, value.before);
                    EXPECT_STREQ(row.text, value.text.c_str());
                    EXPECT_EQ(row.values, std::vector<int32_t>(value.values.begin(), value.values.end()));
                    EXPECT_EQ(row.after, value.after);
                    // The further child adds its four bytes to the end.
                    ends.push_back(form == kFurtherChild && !row.refused ? end - 4 : end);
                }
                // An opened container leaves a plan in its slot; one read
                // unopened leaves the slot unset.
                TypeTreeReadPlan* const* plans = nullptr;
                tree.GetLinks(&plans);
                ASSERT_NE(nullptr, plans);
                const size_t kText = 2, kValues = 6;
                const bool textOpened = form == kOwnTypeText, valuesOpened = form != kCommon;
                if (!textOpened || !row.refused)
                {
                    EXPECT_EQ(textOpened, plans[kText] != nullptr);
                }
                if (!valuesOpened || !row.refused)
                {
                    EXPECT_EQ(valuesOpened, plans[kValues] != nullptr);
                }
            }
            for (uint64_t end : ends)
                EXPECT_EQ(ends[0], end);
        }
    }

    struct ReferenceHolder
    {
        int32_t before = -1;
        PPtr<Object> reference;
        int32_t after = -1;

        static const char* GetTypeString() { return "ReferenceHolder"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(before, "before");
            transfer.Transfer(reference, "reference");
            transfer.Transfer(after, "after");
        }
    };

    struct ReferenceList
    {
        int32_t before = -1;
        dynamic_array<PPtr<Object> > references;
        int32_t after = -1;

        static const char* GetTypeString() { return "ReferenceList"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(before, "before");
            transfer.Transfer(references, "references");
            transfer.Transfer(after, "after");
        }
    };

    // A file's references name the instance IDs of their two words
    // combined; installed for its own life.
    class CombiningTranslator : public ReferenceTranslator
    {
    public:
        CombiningTranslator() : m_Previous(GetReferenceTranslator()) { SetReferenceTranslator(this); }
        ~CombiningTranslator() override { SetReferenceTranslator(m_Previous); }
        FileIDAndPathID InstanceIDToFileIDAndPathID(int32_t) override { return { 0, 0 }; }
        int32_t FileIDAndPathIDToInstanceID(int32_t fileID, int64_t pathID) override { return fileID * 1000 + int32_t(pathID % 1000); }

    private:
        ReferenceTranslator* m_Previous;
    };

    // A reference in its current stored form has its two words read without
    // being opened, also when a further word of a variable-size reference
    // follows them (its end is then found by stepping over the reference);
    // with m_FileID's type stored as the tree's own text it is opened. So
    // for a field and for each variable-size element of an array (whose end
    // the array finds), read as stored, with
    // the words byte-swapped, and with the words turned into instance IDs
    // of a serialized file. All read every object alike (the first
    // recording the plans, the second following them): the references
    // (their m_FileID, or the instance ID the words name), the field after
    // them where it is stored, and the end of the read; and only an opened
    // reference leaves a plan in its slot.
    TEST_F(SafeReading, ReferencesReadUnopenedAgreeWithOpenedReferences)
    {
        // kWideFirstWord: m_FileID stored in 8 bytes, so m_PathID does not
        // follow its 4 read bytes and each word is read on its own.
        enum Form { kCurrent, kFurtherWord, kOwnTypeText, kWideFirstWord };
        enum Read { kAsStored, kSwapped, kRemapped };
        enum Place { kField, kElement };
        const int64_t kPathID = 0x075BCD15;
        for (Place place : { kField, kElement })
            for (Read read : { kAsStored, kSwapped, kRemapped })
                for (Form form : { kCurrent, kFurtherWord, kOwnTypeText, kWideFirstWord })
                {
                    SCOPED_TRACE(testing::Message() << "place " << place << ", read " << read << ", form " << form);
                    // An array's element reference is stored variable-size.
                    const int32_t referenceSize = form == kFurtherWord || place == kElement ? -1 : form == kWideFirstWord ? 16 : 12;
                    std::vector<TypeTreeTestNode> rows = { { 0, place == kField ? "ReferenceHolder" : "ReferenceList", "Base", -1 }, { 1, "int", "before", 4 } };
                    if (place == kElement)
                        rows.insert(rows.end(), { { 1, "vector", "references", -1 }, { 2, "Array", "Array", -1, 0, true }, { 3, "int", "size", 4 } });
                    const size_t reference = rows.size();
                    const int depth = place == kField ? 1 : 3;
                    rows.insert(rows.end(), { { depth, "PPtr<Object>", place == kField ? "reference" : "data", referenceSize },
                        { depth + 1, "int", "m_FileID", form == kWideFirstWord ? 8 : 4 }, { depth + 1, "SInt64", "m_PathID", 8 } });
                    if (form == kFurtherWord)
                        rows.push_back({ depth + 1, "int", "extra", 4 });
                    rows.push_back({ 1, "int", "after", 4 });
                    TypeTree tree;
                    BuildTestTypeTree(tree, rows);
                    if (form == kOwnTypeText)
                        UseOwnNameCopy(tree, reference + 1, &TypeTreeNode::m_TypeNameOffset);

                    Bytes bytes;
                    const auto append = [&bytes, read](uint64_t value, int width) {
                        for (int byte = 0; byte < width; ++byte)
                            bytes.push_back(uint8_t(value >> 8 * (read == kSwapped ? width - 1 - byte : byte)));
                    };
                    const auto appendReference = [&](int32_t fileID, int64_t pathID) {
                        append(uint32_t(fileID), 4);
                        if (form == kWideFirstWord)
                            append(0x0BADF00D, 4);
                        append(uint64_t(pathID), 8);
                        if (form == kFurtherWord)
                            append(3, 4);
                    };
                    append(5, 4);
                    const int32_t fileIDs[] = { 77, 78 };
                    if (place == kField)
                        appendReference(fileIDs[0], kPathID);
                    else
                    {
                        append(2, 4);
                        appendReference(fileIDs[0], kPathID);
                        appendReference(fileIDs[1], kPathID + 1);
                    }
                    append(11, 4);
                    const auto expectedID = [&](size_t index) {
                        return read == kRemapped ? fileIDs[index] * 1000 + int32_t((kPathID + int64_t(index)) % 1000) : fileIDs[index];
                    };

                    CombiningTranslator translator;
                    const uint32_t flags = read == kSwapped ? uint32_t(kTransferSwapEndianess) : read == kRemapped ? uint32_t(kTransferReadWriteFromSerializedFile) : 0u;
                    for (int object = 0; object < 2; ++object)
                    {
                        SCOPED_TRACE(object);
                        if (place == kField)
                        {
                            ReferenceHolder value;
                            EXPECT_EQ(bytes.size(), SafeReadObject(tree, bytes, value, "ReferenceHolder", flags));
                            EXPECT_EQ(5, value.before);
                            EXPECT_EQ(expectedID(0), value.reference.GetInstanceID());
                            EXPECT_EQ(11, value.after);
                        }
                        else
                        {
                            ReferenceList value;
                            EXPECT_EQ(bytes.size(), SafeReadObject(tree, bytes, value, "ReferenceList", flags));
                            EXPECT_EQ(5, value.before);
                            ASSERT_EQ(2u, value.references.size());
                            EXPECT_EQ(expectedID(0), value.references[0].GetInstanceID());
                            EXPECT_EQ(expectedID(1), value.references[1].GetInstanceID());
                            EXPECT_EQ(11, value.after);
                        }
                    }
                    TypeTreeReadPlan* const* plans = nullptr;
                    tree.GetLinks(&plans);
                    ASSERT_NE(nullptr, plans);
                    EXPECT_EQ(form == kOwnTypeText, plans[reference] != nullptr);
                }
    }

    // A reference whose words reach the object's end, in a block bound after
    // the first one (which alone used to be clipped to the object's end).
    struct ReferenceNearEnd
    {
        int32_t first = -1;
        int32_t before = -1;
        PPtr<Object> reference;
        int32_t after = -1;
        bool outOfBoundsAfterReference = false;

        static const char* GetTypeString() { return "ReferenceNearEnd"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(first, "first");
            transfer.Transfer(before, "before");
            transfer.Transfer(reference, "reference");
            if constexpr (std::is_same_v<TransferFunction, SafeReader>)
                outOfBoundsAfterReference = transfer.GetCachedReader().IsOutOfBounds();
            transfer.Transfer(after, "after");
        }
    };

    // The object starts 4 bytes before the reader's second block: "before"
    // binds that block, and the reference is read from it. Its words read
    // unopened must agree with the words read opened, field by field: a
    // word starting at or running past the object's end reads 0 (not the
    // next object's bytes) and is reported when it is read.
    TEST_F(SafeReading, ReferencesAtTheObjectsEndReadUnopenedAgreeWithOpenedReferences)
    {
        const uint64_t kStart = MemoryCacheReader::kBlockSize - 4;
        TypeTree trees[2];
        for (TypeTree& tree : trees)
            BuildTestTypeTree(tree, { { 0, "ReferenceNearEnd", "Base", -1 }, { 1, "int", "first", 4 }, { 1, "int", "before", 4 },
                { 1, "PPtr<Object>", "reference", 12 }, { 2, "int", "m_FileID", 4 }, { 2, "SInt64", "m_PathID", 8 }, { 1, "int", "after", 4 } });
        // m_FileID's type as the tree's own text: the reference is opened.
        UseOwnNameCopy(trees[1], 4, &TypeTreeNode::m_TypeNameOffset);
        Bytes bytes(kStart, 0x11);
        const auto append = [&bytes](uint64_t value, int width) {
            for (int byte = 0; byte < width; ++byte)
                bytes.push_back(uint8_t(value >> 8 * byte));
        };
        for (uint32_t word : { 5u, 6u, 77u })
            append(word, 4);
        append(123, 8);
        append(9, 4);
        // The next object's bytes.
        bytes.insert(bytes.end(), 32, 0x5A);

        // A reference whose m_PathID reads 0 names no object.
        struct Row
        {
            const char* what;
            uint64_t byteSize;
            int32_t expectedID;
        };
        const Row rows[] = {
            { "whole", 24, 77123 },
            { "m_PathID at the end", 12, 0 },
            { "m_PathID across the end", 16, 0 },
        };
        CombiningTranslator translator;
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.what);
            const bool cut = row.byteSize < 24;
            ReferenceNearEnd read[2];
            uint64_t ends[2];
            for (int opened = 0; opened < 2; ++opened)
            {
                LogCapture capture;
                ends[opened] = SafeReadRange(trees[opened], bytes, kStart, row.byteSize,
                    [&](SafeReader& reader) { reader.TransferWithTypeName(read[opened], "Base", "ReferenceNearEnd"); },
                    kTransferReadWriteFromSerializedFile);
                if (cut)
                {
                    EXPECT_TRUE(capture.ExpectMessage(CorruptFileMessage("MemoryStream"), kLogTypeError));
                }
                EXPECT_EQ(row.expectedID, read[opened].reference.GetInstanceID()) << opened;
                EXPECT_EQ(cut, read[opened].outOfBoundsAfterReference) << opened;
            }
            EXPECT_EQ(read[1].before, read[0].before);
            EXPECT_EQ(read[1].after, read[0].after);
            EXPECT_EQ(ends[1], ends[0]);
        }
    }

    // Names asked as character arrays may be told equal to the stored name
    // the plan expects in one compare of the whole array; asked as pointers
    // they are compared text by text. Both must find the same fields.
    enum NameForm { kNameArray, kNamePointer, kNameBuffer, kNameOther, kNameUnended };
    template<NameForm kForm>
    struct NamedFields
    {
        int32_t value = -1;
        core::string name;
        dynamic_array<float> samples;
        ThreeInts inner;

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            if constexpr (kForm == kNameArray)
            {
                transfer.Transfer(value, "m_Value");
                transfer.Transfer(name, "m_Name");
                transfer.Transfer(samples, "m_Samples");
                transfer.Transfer(inner, "m_InnerIntsInOrder");
            }
            else if constexpr (kForm == kNamePointer)
            {
                const char* const names[] = { "m_Value", "m_Name", "m_Samples", "m_InnerIntsInOrder" };
                transfer.Transfer(value, names[0]);
                transfer.Transfer(name, names[1]);
                transfer.Transfer(samples, names[2]);
                transfer.Transfer(inner, names[3]);
            }
            else if constexpr (kForm == kNameUnended)
            {
                // "m_Value" without its end, in an array the next bytes of
                // which give the text "m_Values": the array's bytes equal
                // the stored name's first ones, but the texts differ.
                const struct
                {
                    char text[7];
                    char rest[2];
                } unended = { { 'm', '_', 'V', 'a', 'l', 'u', 'e' }, "s" };
                transfer.Transfer(value, unended.text);
                transfer.Transfer(name, "m_Name");
                transfer.Transfer(samples, "m_Samples");
                transfer.Transfer(inner, "m_InnerIntsInOrder");
            }
            else if constexpr (kForm == kNameOther)
            {
                // The plan names the stored fields of the names above: each
                // of these differs from its field's only in its first or its
                // last bytes, at each width the whole-array compare takes.
                transfer.Transfer(value, "m_Valu");
                transfer.Transfer(name, "x_Name");
                transfer.Transfer(samples, "x_Samples");
                transfer.Transfer(inner, "m_InnerIntsInOrder");
            }
            else
            {
                // Arrays longer than their texts, with bytes after the end
                // (and an end as their last byte).
                char names[4][24];
                const char* const texts[] = { "m_Value", "m_Name", "m_Samples", "m_InnerIntsInOrder" };
                for (int i = 0; i < 4; ++i)
                {
                    memset(names[i], 'x', sizeof(names[i]) - 1);
                    names[i][sizeof(names[i]) - 1] = '\0';
                    memcpy(names[i], texts[i], strlen(texts[i]) + 1);
                }
                transfer.Transfer(value, names[0]);
                transfer.Transfer(name, names[1]);
                transfer.Transfer(samples, names[2]);
                transfer.Transfer(inner, names[3]);
            }
        }
    };

    // The whole-array name compare must tell apart any two blocks memcmp
    // tells apart, at each width it takes: a byte that differs at either
    // end or in the middle.
    TEST(SafeReaderNames, SameBytesAgreesWithMemcmp)
    {
        const size_t sizes[] = { 5, 8, 9, 16, 17, 24 };
        for (size_t size : sizes)
        {
            char a[32];
            for (size_t i = 0; i < size; ++i)
                a[i] = char('a' + i);
            const size_t differing[] = { size, 0, size / 2, size - 1 };
            for (size_t at : differing)
            {
                SCOPED_TRACE(testing::Message() << size << " bytes, differing at " << at);
                char b[32];
                memcpy(b, a, size);
                if (at < size)
                    b[at] = '#';
                EXPECT_EQ(memcmp(a, b, size) == 0, SafeReaderNodes::SameBytes(a, b, size));
            }
        }
    }

    TEST_F(SafeReading, NamesAskedAsArraysFindWhatNamesAskedAsTextsFind)
    {
        struct Row
        {
            const char* what;
            const char* rootName;
            const char* storedNames[4];
            // The last field's name copied to the end of the tree's strings.
            bool lastNameAtEnd;
            std::array<bool, 4> found;
        };
        const Row rows[] = {
            { "names as asked", "Base", { "m_Value", "m_Name", "m_Samples", "m_InnerIntsInOrder" }, false, { true, true, true, true } },
            { "names longer or shorter than asked", "Base", { "m_Values", "m_Nam", "m_Sample", "m_InnerIntsInOrders" }, false,
                { false, false, false, false } },
            { "a name at the end of the strings", "Base", { "m_Value", "m_Name", "m_Samples", "m_InnerIntsInOrder" }, true,
                { true, true, true, true } },
            { "a shorter name at the end of the strings", "Base", { "m_Value", "m_Name", "m_Samples", "m_InnerIntsInOrd" }, true,
                { true, true, true, false } },
            { "another root name", "Stored", { "m_Value", "m_Name", "m_Samples", "m_InnerIntsInOrder" }, false, { true, true, true, true } },
        };
        NamedFields<kNameArray> written;
        written.value = 7;
        written.name = "seven";
        written.samples.resize_initialized(3, 0.5f);
        written.inner = ThreeInts{ 1, 2, 3 };
        const Bytes bytes = WriteFields(written);
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.what);
            TypeTree tree;
            BuildTestTypeTree(tree, {
                { 0, "NamedFields", row.rootName, -1, kMetaAnyChildAligned },
                { 1, "int", row.storedNames[0], 4 },
                { 1, "string", row.storedNames[1], -1, kMetaAnyChildAligned },
                { 2, "Array", "Array", -1, kMetaAlignBytes, true },
                { 3, "int", "size", 4 },
                { 3, "char", "data", 1 },
                { 1, "vector", row.storedNames[2], -1 },
                { 2, "Array", "Array", -1, 0, true },
                { 3, "int", "size", 4 },
                { 3, "float", "data", 4 },
                { 1, "ThreeInts", row.storedNames[3], 12 },
                { 2, "int", "A", 4 },
                { 2, "int", "B", 4 },
                { 2, "int", "C", 4 },
            });
            // The tree's own strings end right before a page no read may
            // touch: a whole-array compare must not run past them (the long
            // buffers do, unless they are compared as texts).
            DebugAllocator guarded("ALLOC_DEBUG");
            uint8_t* strings = nullptr;
            if (row.lastNameAtEnd)
            {
                UseOwnNameCopy(tree, 10, &TypeTreeNode::m_FieldNameOffset);
                const size_t size = tree.m_StringBuffer.size();
                strings = static_cast<uint8_t*>(guarded.Allocate(size, 1));
                ASSERT_NE(nullptr, strings);
                memcpy(strings, tree.m_StringBuffer.data(), size);
                tree.m_StringBuffer.assign_external(reinterpret_cast<char*>(strings), reinterpret_cast<char*>(strings) + size);
            }
            // Each form twice, the first read recording the plan the others follow.
            const auto expectRead = [&](auto value, const std::array<bool, 4>& found) {
                LogCapture capture;
                const uint64_t end = SafeReadObject(tree, bytes, value, "NamedFields");
                if (found[3])
                {
                    EXPECT_EQ(bytes.size(), end);
                }
                // An unclaimed error fails the test: the root asked as "Base"
                // and stored so reports nothing.
                if (strcmp(row.rootName, "Base") != 0)
                {
                    EXPECT_TRUE(capture.ExpectMessage("name != m_OldBaseType.Name()", kLogTypeError));
                }
                EXPECT_EQ(found[0] ? 7 : -1, value.value);
                EXPECT_EQ(found[1] ? "seven" : "", std::string(value.name.c_str()));
                EXPECT_EQ(found[2] ? 3u : 0u, value.samples.size());
                EXPECT_EQ(found[3] ? 3 : -1, value.inner.c);
            };
            for (int pass = 0; pass < 2; ++pass)
            {
                SCOPED_TRACE(pass);
                expectRead(NamedFields<kNamePointer>(), row.found);
                expectRead(NamedFields<kNameArray>(), row.found);
                expectRead(NamedFields<kNameBuffer>(), row.found);
                expectRead(NamedFields<kNameOther>(), { false, false, false, row.found[3] });
                // Its first name is the text "m_Values".
                expectRead(NamedFields<kNameUnended>(), { strcmp(row.storedNames[0], "m_Values") == 0, row.found[1], row.found[2], row.found[3] });
            }
            if (strings != nullptr)
            {
                tree.m_StringBuffer.clear_dealloc();
                guarded.Deallocate(strings);
            }
        }
    }

    // One field asked under a name given as a text, or with a size as
    // TransferWithNameSize takes it.
    constexpr uint32_t kAskedAsText = UINT32_MAX;
    template<class Value>
    struct AskedField
    {
        const char* name;
        uint32_t nameSize;
        Value value;

        static const char* GetTypeString() { return "AskedField"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            if (nameSize == kAskedAsText)
                transfer.Transfer(value, name);
            else
                transfer.TransferWithNameSize(value, name, nameSize);
        }
    };

    // A name handed over with its size is compared as a block where the
    // text form compares texts: both find the same fields, through the
    // search and through a recorded plan, for a scalar (the planned value
    // read) and for a structure (the opener).
    TEST_F(SafeReading, NamesGivenWithTheirSizeFindWhatNamesGivenAsTextsFind)
    {
        struct Row
        {
            const char* stored;
            const char* asked;
            // 0: the asked text's own size with its end.
            uint32_t claimedSize;
        };
        const Row rows[] = {
            { "speed", "speed", 0 },
            { "speed", "speex", 0 },
            { "position", "position", 0 },
            { "position", "positiom", 0 },
            { "m_InnerIntsInOrder", "m_InnerIntsInOrder", 0 },
            { "m_InnerIntsInOrder", "m_InnerIntsInOrdeR", 0 },
            { "speed", "speedy", 0 },
            { "speedy", "speed", 0 },
            { "positions", "position", 0 },
            { "", "", 0 },
            { "", "speed", 0 },
            { "speed", "", 0 },
            { "gr\xC3\xB6\xC3\x9F" "e", "gr\xC3\xB6\xC3\x9F" "e", 0 },
            { "gr\xC3\xB6\xC3\x9F" "e", "gr\xC3\xB6\xC3\x9F" "f", 0 },
            { "m_Wert\xFF", "m_Wert\xFE", 0 },
            // A size that stops short of the text's end is not taken: the
            // texts differ though the bytes it covers are the stored name's.
            { "speed", "speedy", 5 },
            { "position", "positions", 8 },
        };
        // Each read on a tree of its own (built by build), its plan
        // recorded, when planned, by a read asking for the stored name.
        const auto expectSame = [](const Row& row, auto build, const Bytes& bytes, auto askedValue, auto found) {
            const bool expected = strcmp(row.stored, row.asked) == 0;
            const uint32_t size = row.claimedSize != 0 ? row.claimedSize : uint32_t(strlen(row.asked) + 1);
            for (const uint32_t nameSize : { kAskedAsText, size })
            {
                SCOPED_TRACE(nameSize);
                for (bool planned : { false, true })
                {
                    SCOPED_TRACE(planned);
                    TypeTree tree;
                    build(tree, row.stored);
                    if (planned)
                    {
                        auto storedValue = askedValue;
                        storedValue.name = row.stored;
                        storedValue.nameSize = kAskedAsText;
                        SafeReadObject(tree, bytes, storedValue, "AskedField");
                        ASSERT_TRUE(found(storedValue.value));
                    }
                    auto value = askedValue;
                    value.name = row.asked;
                    value.nameSize = nameSize;
                    SafeReadObject(tree, bytes, value, "AskedField");
                    EXPECT_EQ(expected, found(value.value));
                }
            }
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(std::string(row.stored) + " asked as " + row.asked);
            const auto scalar = [](TypeTree& tree, const char* stored) {
                BuildTestTypeTree(tree, { { 0, "AskedField", "Base", -1 }, { 1, "int", stored, 4 } });
            };
            expectSame(row, scalar, { 9, 0, 0, 0 }, AskedField<int32_t>{ nullptr, 0, -1 }, [](int32_t value) { return value == 9; });
            const auto structure = [](TypeTree& tree, const char* stored) {
                BuildTestTypeTree(tree, {
                    { 0, "AskedField", "Base", -1 },
                    { 1, "ThreeInts", stored, 12 },
                    { 2, "int", "A", 4 },
                    { 2, "int", "B", 4 },
                    { 2, "int", "C", 4 },
                });
            };
            expectSame(row, structure, { 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0 }, AskedField<ThreeInts>{ nullptr, 0, {} },
                [](const ThreeInts& value) { return value.c == 3; });
        }
    }

    TEST_F(SafeReading, SkippingACorruptCountStopsAtTheObjectsEnd)
    {
        TypeTree tree;
        BuildTestTypeTree(tree, {
            { 0, "Holder", "Base", -1 },
            { 1, "vector", "m_Strings", -1 },
            { 2, "Array", "Array", -1, 0, true },
            { 3, "int", "size", 4 },
            { 3, "string", "data", -1, kMetaAnyChildAligned },
            { 4, "Array", "Array", -1, kMetaAlignBytes, true },
            { 5, "int", "size", 4 },
            { 5, "char", "data", 1 },
            { 1, "int", "m_After", 4 },
        });
        const Bytes bytes = { 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0, 'x', 0, 0, 0, 5, 0, 0, 0 };
        LogCapture capture;
        ThreeInts value;
        SafeReadWith(tree, bytes, [&](SafeReader& reader) {
            reader.BeginField("Base", "Holder", nullptr, true);
            uint64_t position = 0;
            EXPECT_FALSE(reader.SkipNodeData(tree.Root().Children(), position, false));
            EXPECT_EQ(bytes.size(), position);
            // A field behind the corrupt array is not found.
            EXPECT_EQ(kSafeReadAbsent, reader.BeginField("m_After", "int", nullptr, false));
            reader.EndField();
        });
        ExpectOneCorruptFileReport(capture);
    }

    TEST_F(SafeReading, SkippingStepsOverEveryStoredLayout)
    {
        TypeTree tree;
        BuildTestTypeTree(tree, {
            { 0, "Holder", "Base", -1, kMetaAnyChildAligned },
            { 1, "bool", "m_Flag", 1, kMetaAlignBytes },
            { 1, "vector", "m_Shorts", -1, kMetaAlignBytes },
            { 2, "Array", "Array", -1, 0, true },
            { 3, "int", "size", 4 },
            { 3, "SInt16", "data", 2 },
            { 1, "vector", "m_Strings", -1 },
            { 2, "Array", "Array", -1, 0, true },
            { 3, "int", "size", 4 },
            { 3, "string", "data", -1, kMetaAnyChildAligned },
            { 4, "Array", "Array", -1, kMetaAlignBytes, true },
            { 5, "int", "size", 4 },
            { 5, "char", "data", 1 },
            { 1, "int", "m_After", 4 },
        });
        const Bytes bytes = {
            1, 0, 0, 0,                   // m_Flag, aligned
            3, 0, 0, 0, 1, 0, 2, 0, 3, 0, 0, 0,  // three shorts, aligned
            2, 0, 0, 0, 1, 0, 0, 0, 'x', 0, 0, 0, 5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o', 0, 0, 0,
            42, 0, 0, 0 };
        for (int pass = 0; pass < 2; ++pass)
        {
            SafeReadWith(tree, bytes, [&](SafeReader& reader) {
                uint64_t position = 0;
                EXPECT_TRUE(reader.SkipNodeData(tree.Root(), position, false));
                EXPECT_EQ(bytes.size(), position);
                reader.BeginField("Base", "Holder", nullptr, true);
                int32_t after = 0;
                reader.Transfer(after, "m_After");
                EXPECT_EQ(42, after);
                reader.EndField();
            });
        }
    }
}

namespace
{
    // An object's safe-read operation reads what its streamed writer wrote,
    // through the tree generated for its class.
    TEST(ObjectSafeRead, GameObjectReadsThroughItsGeneratedTree)
    {
        TestGameObjects objects;
        GameObject* hero = objects.MakeGameObject("Hero");
        TestComponent* component = objects.AddComponent<TestComponent>(*hero);
        hero->SetLayer(5);
        TypeTree tree;
        GenerateTypeTree(*hero, tree, 0);
        dynamic_array<uint8_t> buffer;
        WriteObjectToBuffer(*hero, buffer, 0);

        GameObject* copy = objects.Make<GameObject>();
        MemoryCacheReader source(buffer);
        SafeReader reader;
        reader.Init(tree.Root(), 0, buffer.size(), 0, copy->GetMemoryLabel()).InitRead(source, 0, buffer.size());
        copy->SerializeSafeRead(reader);
        EXPECT_EQ(buffer.size(), reader.GetCachedReader().End());
        ASSERT_EQ(2, copy->GetComponentCount());
        EXPECT_EQ(component, copy->GetComponentAt(1));
        EXPECT_STREQ("Hero", copy->GetName());
        EXPECT_EQ(5u, copy->GetLayer());
        // The copy borrowed the components only for the check.
        copy->GetComponentContainerInternal().clear();
    }
}

/*
 * Checks the generator by running small serialize functions through it and comparing the resulting
 * tree node by node. Generate treats the given struct as the native object and opens the root
 * "Base"; ExpectNodes then compares the flat node array with rows written in the same order,
 * fathers before their children. String offsets, index numbers and byte offsets are checked apart
 * from the rows where a test is about them. The last tests drive the generator by hand and go
 * through GenerateTypeTree with a real Object.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Strings/CommonStrings.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/BaseClasses/ObjectTestClasses.h"
#include "Runtime/Objects/Types/TypeRecord.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"
#include "Runtime/Serialization/ValueTypes/PPtrSerialization.h"

namespace
{
// One row per node. Rows are positional, so the order of these members is the order of the values
// in each test's table.
struct ExpectedNode
{
    int depth;
    const char* type;
    const char* name;
    int32_t byteSize;
    int32_t index;
    uint32_t metaFlag;
    int isArray;
};

// Also expects version 1 on each node, so a tree whose serialize function sets a version cannot be
// checked with it.
void ExpectNodes(const TypeTree& tree, std::initializer_list<ExpectedNode> rows)
{
    // A wrong count leaves this helper only, before a node out of range is touched; the calling
    // test carries on.
    ASSERT_EQ(rows.size(), tree.m_Nodes.size());
    size_t i = 0;
    for (const ExpectedNode& row : rows)
    {
        const TypeTreeIterator it(&tree, i);
        SCOPED_TRACE(testing::Message() << "node " << i << " " << row.name);
        EXPECT_EQ(row.depth, it.GetNode().m_Depth);
        EXPECT_STREQ(row.type, it.Type());
        EXPECT_STREQ(row.name, it.Name());
        EXPECT_EQ(row.byteSize, it.GetNode().m_ByteSize);
        EXPECT_EQ(row.index, it.GetNode().m_Index);
        EXPECT_EQ(row.metaFlag, it.GetNode().m_MetaFlag);
        EXPECT_EQ(row.isArray, it.GetNode().m_IsArray);
        EXPECT_EQ(1, it.GetNode().m_Version);
        ++i;
    }
}

// Runs data's serialize function as the root "Base" of a fresh tree, with
// data's memory as the native object.
template<class T>
void Generate(TypeTree& tree, T& data, uint32_t flags = 0, const void* scriptBase = nullptr, uint32_t scriptSize = 0)
{
    tree.Reset();
    // The root's data is the native base itself, so the root gets byte offset 0.
    TypeTreeGenerator generator(tree, flags, &data, sizeof(T), scriptBase, scriptSize);
    generator.Transfer(data, "Base");
}

struct OneInt
{
    int32_t m_Value = 0;
    static const char* GetTypeString() { return "OneInt"; }
    template<class T> void Transfer(T& transfer) { transfer.Transfer(m_Value, "m_Value"); }
};

// The root has no size of its own: its 4 bytes are added when "m_Value" closes.
TEST(TypeTreeGenerator, OneIntFieldUnderTheRoot)
{
    OneInt data;
    TypeTree tree;
    Generate(tree, data);
    ExpectNodes(tree, {
        {0, "OneInt", "Base", 4, 0, 0, 0},
        {1, "int", "m_Value", 4, 1, 0, 0},
    });
    // "int" and "Base" are common strings, named by their fixed places 222 and 55 in the shared
    // table with the top bit set. Moving entries in that table breaks these two lines.
    EXPECT_EQ(222u | kCommonStringOffsetBit, tree.m_Nodes[1].m_TypeNameOffset);
    EXPECT_EQ(55u | kCommonStringOffsetBit, tree.m_Nodes[0].m_FieldNameOffset);
    EXPECT_EQ(0u, tree.m_Nodes[0].m_TypeNameOffset); // "OneInt" opens the own buffer
}

// Gives the offset a node stores for a common string. The text must be in the common table, as the
// result is a distance from its start.
uint32_t CommonOffset(const char* text)
{
    return uint32_t(CommonStringIndex::Find(text) - kCommonStringTable) | kCommonStringOffsetBit;
}

// The type string is a common one on purpose of the expected offsets: it keeps the root out of the
// tree's own buffer, which then starts with "m_Speed". That name occurs at two depths, so its
// second use has to find the first.
struct Speeds
{
    struct Inner
    {
        float m_Speed = 0;
        static const char* GetTypeString() { return "Inner"; }
        template<class T> void Transfer(T& transfer) { transfer.Transfer(m_Speed, "m_Speed"); }
    };
    float m_Speed = 0;
    Inner m_Inner;
    float m_Other = 0;
    static const char* GetTypeString() { return "Vector3f"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.Transfer(m_Speed, "m_Speed");
        transfer.Transfer(m_Inner, "m_Inner");
        transfer.Transfer(m_Other, "m_Other");
    }
};

// Own strings are laid out in order of first use, type before field, each with its terminator:
// "m_Speed" takes 0 to 7, "Inner" starts at 8, "m_Inner" at 14 and "m_Other" at 22. The second
// "m_Speed" adds nothing, so the buffer ends at 22 + 8 = 30.
TEST(TypeTreeGenerator, UncommonNamesAreStoredOncePerTree)
{
    Speeds data;
    TypeTree tree;
    Generate(tree, data);
    const uint32_t vector3f = CommonOffset("Vector3f");
    const uint32_t floatType = CommonOffset("float");
    const uint32_t expected[][2] = {
        // type offset, field offset
        {vector3f, 55u | kCommonStringOffsetBit}, // "Base"
        {floatType, 0},                           // "m_Speed"
        {8, 14},                                  // "Inner" "m_Inner"
        {floatType, 0},
        {floatType, 22},                          // "m_Other"
    };
    ASSERT_EQ(5u, tree.m_Nodes.size());
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(expected[i][0], tree.m_Nodes[i].m_TypeNameOffset) << i;
        EXPECT_EQ(expected[i][1], tree.m_Nodes[i].m_FieldNameOffset) << i;
    }
    EXPECT_EQ(30u, tree.m_StringBuffer.size());
}

struct Arrays
{
    dynamic_array<float> m_Values;
    core::string m_Text;
    static const char* GetTypeString() { return "Arrays"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_Text, "m_Text");
    }
};

// Both containers are empty, yet each array has one "data" node, because the tree records the
// layout and not the contents. The string's array is followed by alignment, which marks "m_Text"
// and the root; its children inherit the internal flag but not the align flag, set after they were
// closed. The variable size -1 climbs from each array to the root.
TEST(TypeTreeGenerator, ArraysAndStringsGetArrayNodesWithSizeAndData)
{
    Arrays data;
    TypeTree tree;
    Generate(tree, data);
    ExpectNodes(tree, {
        {0, "Arrays", "Base", -1, 0, kMetaAnyChildAligned, 0},
        {1, "vector", "m_Values", -1, 1, 0, 0},
        {2, "Array", "Array", -1, 2, 0, 1},
        {3, "int", "size", 4, 3, 0, 0},
        {3, "float", "data", 4, 4, 0, 0},
        {1, "string", "m_Text", -1, 5, kMetaAnyChildAligned, 0},
        {2, "Array", "Array", -1, 6, kMetaInternalField | kMetaAlignBytes, 1},
        {3, "int", "size", 4, 7, kMetaInternalField, 0},
        {3, "char", "data", 1, 8, kMetaInternalField, 0},
    });
}

struct Aligned
{
    // Aligns without having a field of its own, so there is nothing for the mark to land on.
    struct Empty
    {
        static const char* GetTypeString() { return "Empty"; }
        template<class T> void Transfer(T& transfer) { transfer.Align(); }
    };
    struct Flags
    {
        bool m_A = false;
        bool m_B = false;
        static const char* GetTypeString() { return "Flags"; }
        template<class T> void Transfer(T& transfer)
        {
            transfer.Transfer(m_A, "m_A");
            transfer.Transfer(m_B, "m_B");
            transfer.Align();
        }
    };
    struct Outer
    {
        Flags m_Flags;
        static const char* GetTypeString() { return "Outer"; }
        template<class T> void Transfer(T& transfer) { transfer.Transfer(m_Flags, "m_Flags"); }
    };
    int32_t m_Before = 0;
    Empty m_Empty;
    Outer m_Outer;
    int32_t m_After = 0;
    static const char* GetTypeString() { return "Aligned"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.Transfer(m_Before, "m_Before");
        transfer.Transfer(m_Empty, "m_Empty");
        transfer.Transfer(m_Outer, "m_Outer");
        transfer.Transfer(m_After, "m_After");
    }
};

// The root's 10 bytes are 4 + 0 + 2 + 4, with no padding counted. "m_Before" stays unmarked: when
// Empty aligns, the field closed last is node 1, which comes before the current node 2 and so is
// no child of it. "m_After" opens when the root already carries the any-child-aligned mark, and
// its 0 shows that the mark is not passed down.
TEST(TypeTreeGenerator, AlignMarksTheFieldBeforeAndEveryAncestor)
{
    Aligned data;
    TypeTree tree;
    Generate(tree, data);
    ExpectNodes(tree, {
        {0, "Aligned", "Base", 10, 0, kMetaAnyChildAligned, 0},
        {1, "int", "m_Before", 4, 1, 0, 0},
        {1, "Empty", "m_Empty", 0, 2, 0, 0},
        {1, "Outer", "m_Outer", 2, 3, kMetaAnyChildAligned, 0},
        {2, "Flags", "m_Flags", 2, 4, kMetaAnyChildAligned, 0},
        {3, "bool", "m_A", 1, 5, 0, 0},
        {3, "bool", "m_B", 1, 6, kMetaAlignBytes, 0},
        {1, "int", "m_After", 4, 7, 0, 0},
    });
}

struct Counted
{
    struct Hidden
    {
        int32_t m_X = 0;
        static const char* GetTypeString() { return "Hidden"; }
        template<class T> void Transfer(T& transfer) { transfer.Transfer(m_X, "m_X"); }
    };
    int32_t m_A = 0;
    Hidden m_Hidden;
    int32_t m_B = 0;
    static const char* GetTypeString() { return "Counted"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.Transfer(m_A, "m_A");
        // The flag is given to the struct field alone; "m_X" below it gets it by inheritance.
        transfer.Transfer(m_Hidden, "m_Hidden", kMetaNotCountedInIndex);
        transfer.Transfer(m_B, "m_B");
    }
};

// With the transfer flag, "m_Hidden" and "m_X" get -1 and use up no number, so "m_B" gets 2
// instead of 4. Without it the meta flag is still stored but the numbering ignores it.
TEST(TypeTreeGenerator, NotCountedFieldsAreSkippedInTheIndexOnlyWhenAsked)
{
    struct Row { uint32_t flags; int32_t indices[5]; };
    const Row rows[] = {
        {0, {0, 1, 2, 3, 4}},
        {kTransferIgnoreNotCountedFieldsInIndex, {0, 1, -1, -1, 2}},
    };
    for (const Row& row : rows)
    {
        Counted data;
        TypeTree tree;
        Generate(tree, data, row.flags);
        ASSERT_EQ(5u, tree.m_Nodes.size());
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(row.indices[i], tree.m_Nodes[i].m_Index) << "flags " << row.flags << " node " << i;
        // The child inherits the flag.
        EXPECT_EQ(kMetaNotCountedInIndex, tree.m_Nodes[3].m_MetaFlag);
    }
}

struct Placed
{
    int32_t m_Native = 0;
    PPtr<TestObject> m_Reference;
    // Points at memory outside this struct, standing for a field kept in the script object.
    int32_t* m_ScriptField = nullptr;
    static const char* GetTypeString() { return "Placed"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.Transfer(m_Native, "m_Native");
        transfer.Transfer(m_Reference, "m_Reference");
        // A local lies in neither the native nor the script range, so its node gets no offset.
        int32_t local = 0;
        transfer.Transfer(local, "m_Local");
        transfer.Transfer(*m_ScriptField, "m_Script");
        uint32_t byteCount = 0;
        transfer.TransferTypelessSize(byteCount, "m_Blob");
        transfer.TransferTypelessBytes(byteCount, nullptr);
    }
};

// "m_Reference" and its "m_FileID" share one offset, since the instance ID sits at the start of
// the reference; "m_PathID" has no memory behind it. The script field is element 2 of an int32_t
// array, hence 8 with the script bit.
TEST(TypeTreeGenerator, RecordsByteOffsetsOfNativeAndScriptFieldsOnly)
{
    int32_t script[4] = {};
    Placed data;
    data.m_ScriptField = &script[2];
    TypeTree tree;
    Generate(tree, data, 0, script, sizeof(script));
    ExpectNodes(tree, {
        {0, "Placed", "Base", -1, 0, kMetaAnyChildAligned, 0},
        {1, "int", "m_Native", 4, 1, 0, 0},
        {1, "PPtr<TestObject>", "m_Reference", 12, 2, 0, 0},
        {2, "int", "m_FileID", 4, 3, kMetaInternalField, 0},
        {2, "SInt64", "m_PathID", 8, 4, kMetaInternalField, 0},
        {1, "int", "m_Local", 4, 5, 0, 0},
        {1, "int", "m_Script", 4, 6, 0, 0},
        {1, "TypelessData", "m_Blob", -1, 7, kMetaAlignBytes, 1},
        {2, "int", "size", 4, 8, 0, 0},
        {2, "UInt8", "data", 1, 9, 0, 0},
    });
    const uint32_t expected[] = {
        0, offsetof(Placed, m_Native), offsetof(Placed, m_Reference), offsetof(Placed, m_Reference),
        kNoTypeTreeByteOffset, kNoTypeTreeByteOffset, 8 | kScriptByteOffsetBit,
        kNoTypeTreeByteOffset, kNoTypeTreeByteOffset, kNoTypeTreeByteOffset,
    };
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(expected[i], TypeTreeIterator(&tree, i).GetByteOffset()) << i;
    // The offset table ends at node 6, "m_Script", the last field located. Nodes 7 to 9 have no
    // entry and still read as having no offset.
    EXPECT_EQ(7u, tree.m_ByteOffsets.size());
}

TEST(TypeTreeGenerator, TypelessDataIsPendingUntilItsBytesAreTransferred)
{
    TypeTree tree;
    TypeTreeGenerator generator(tree, 0, nullptr, 0);
    // The root is opened by hand because the alignment after the typeless data needs an enclosing
    // field to be recorded in.
    generator.BeginField("Base", "Blob", nullptr, 0);
    uint32_t byteCount = 3;
    generator.TransferTypelessSize(byteCount, "m_Data");
    EXPECT_TRUE(generator.IsTypelessDataPending());
    generator.TransferTypelessBytes(byteCount, nullptr);
    EXPECT_FALSE(generator.IsTypelessDataPending());
    // The typeless array is closed by now, so the version and the flag go to the root.
    generator.SetVersion(3);
    generator.AddMetaFlag(0x100);
    generator.EndField();
    EXPECT_EQ(3, tree.m_Nodes[0].m_Version);
    EXPECT_EQ(0x100u | kMetaAnyChildAligned, tree.m_Nodes[0].m_MetaFlag);
    EXPECT_EQ(4u, tree.m_Nodes.size());
    // byteCount has a real address, but with a null native base nothing is recorded.
    EXPECT_TRUE(tree.m_ByteOffsets.empty());
}

// An object whose serialize function records one int at its real place.
class GeneratedObject : public Object
{
public:
    GeneratedObject() : Object(kMemBaseObject) {}
    const TypeRecord* GetTypeRecord() const override { return &s_Record; }
    void SerializeTypeTree(TypeTreeGenerator& generator) override
    {
        // GenerateTypeTree opens no root itself, so the object's serialize function has to open
        // and close it.
        generator.BeginField("Base", s_Record.className, this, 0);
        generator.Transfer(m_Value, "m_Value");
        generator.EndField();
    }

    int32_t m_Value = 0;
    static TypeRecord s_Record;
};
// The instance size given here bounds the native range; with 0 in its place "m_Value" would get no
// offset.
TypeRecord GeneratedObject::s_Record = { nullptr, nullptr, "GeneratedObject", "", 90999, int32_t(sizeof(GeneratedObject)), kUndefinedRuntimeTypeIndex, 0, false, false, false };

TEST(TypeTreeGenerator, GenerateTypeTreeResetsTheTreeAndUsesTheObjectsMemory)
{
    GeneratedObject object;
    TypeTree tree;
    // Leaves the tree used before the call, so that it starts out different from the fresh one it
    // is compared with below.
    tree.InternString("m_Stale");
    GenerateTypeTree(object, tree, 0);
    ExpectNodes(tree, {
        {0, "GeneratedObject", "Base", 4, 0, 0, 0},
        {1, "int", "m_Value", 4, 1, 0, 0},
    });
    // Measured from the live object, as offsetof is not guaranteed to work for a class with
    // virtual functions.
    EXPECT_EQ(uint32_t(reinterpret_cast<uint8_t*>(&object.m_Value) - reinterpret_cast<uint8_t*>(&object)), TypeTreeIterator(&tree, 1).GetByteOffset());

    TypeTree again;
    GenerateTypeTree(object, again, 0);
    EXPECT_TRUE(tree.Root().IsEqual(again.Root()));
}
}

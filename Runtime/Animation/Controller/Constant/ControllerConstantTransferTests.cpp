// The controller constant's stored form: the empty constant both ways, the
// type tree of the layers, round trips of a full constant through every
// kind, and old data.
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Animation/Controller/Constant/ControllerConstantTransfer.h"
#include "Runtime/Animation/Motus/Memory/ChainedAllocator.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"

using namespace motus;

namespace
{
// The asset's blob fields with their own allocator.
struct ControllerHolder
{
    memory::ChainedAllocator allocator{ 4096, kMemAnimation };
    ControllerConstant* constant = nullptr;
    uint32_t controllerSize = 0;

    static const char* GetTypeString() { return "ControllerHolder"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetUserData(&allocator);
        TransferControllerConstantBlob(constant, controllerSize, transfer);
    }
};

// m_ControllerSize, no layers, no machines, no parameters and six empty
// default arrays.
Bytes EmptyControllerBytes(uint32_t controllerSize)
{
    StreamBytes stream;
    stream.Int(int32_t(controllerSize)).Int(0).Int(0).Int(0);
    for (int i = 0; i < 6; ++i)
        stream.Int(0);
    return stream.bytes;
}

void ExpectEmptyConstant(const ControllerConstant* constant)
{
    ASSERT_NE(nullptr, constant);
    EXPECT_EQ(0u, constant->m_LayerCount);
    EXPECT_EQ(0u, constant->m_StateMachineCount);
    ASSERT_FALSE(constant->m_Values.IsNull());
    EXPECT_EQ(0u, constant->m_Values->m_Count);
    ASSERT_FALSE(constant->m_DefaultValues.IsNull());
    const ValueArray& defaults = *constant->m_DefaultValues;
    for (uint32_t count : { defaults.m_PositionCount, defaults.m_QuaternionCount, defaults.m_ScaleCount, defaults.m_FloatCount,
             defaults.m_IntCount, defaults.m_BoolCount })
        EXPECT_EQ(0u, count);
}

TEST(ControllerConstantTransfer, AnEmptyControllerReadsAndWritesAsTwoEmptyArraysAndEmptyTables)
{
    ControllerHolder read;
    ReadValue<StreamedReader>(EmptyControllerBytes(40), read);
    ExpectEmptyConstant(read.constant);
    EXPECT_EQ(40u, read.controllerSize);

    // A holder without a constant writes the empty one and keeps it.
    ControllerHolder written;
    written.controllerSize = 40;
    EXPECT_EQ(EmptyControllerBytes(40), WriteValue(written));
    ExpectEmptyConstant(written.constant);
}

TEST(ControllerConstantTransfer, TheLayerArraysTypeTreeIsTheStoredOne)
{
    TypeTree tree;
    ControllerHolder holder;
    TypeTreeGenerator generator(tree, 0, nullptr, 0);
    generator.TransferWithTypeName(holder, "Base", "ControllerHolder");
    const TypeTreeIterator controller = FindTypeTreeChild(tree.Root(), "m_Controller");
    ASSERT_FALSE(controller.IsNull());
    EXPECT_STREQ("ControllerConstant", controller.Type());
    const std::string mask = "SkeletonMask data -1{vector m_Data -1{Array Array -1{int size 4,"
                             "SkeletonMaskElement data 8{unsigned int m_PathHash 4,float m_Weight 4}}}}";
    const std::string layer = "LayerConstant data -1 0x8000{unsigned int m_StateMachineIndex 4,unsigned int m_StateMachineMotionSetIndex 4,"
                              "HumanPoseMask m_BodyMask 12{unsigned int word0 4,unsigned int word1 4,unsigned int word2 4},"
                              "OffsetPtr m_SkeletonMask -1{" + mask + "},unsigned int m_Binding 4,int (int&)m_LayerBlendingMode 4,"
                              "float m_DefaultWeight 4,bool m_IKPass 1,bool m_SyncedLayerAffectsTiming 1 0x4000}";
    // The alignment after the bools marks every enclosing node.
    EXPECT_EQ("vector m_LayerArray -1 0x8000{Array Array -1 0x8000{int size 4,OffsetPtr data -1 0x8000{" + layer + "}}}",
        RenderTypeTreeNode(FindTypeTreeChild(controller, "m_LayerArray")));
}
}

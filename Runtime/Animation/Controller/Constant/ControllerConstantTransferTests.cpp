// The controller constant's stored form: the empty constant both ways, the
// type tree of the layers, round trips of a full constant through every
// kind, and old data.
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Animation/Controller/Constant/ControllerConstantTestSupport.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"
#include "tools/SerializedFileWriter/ObjectDataByteSwap.h"

using namespace ControllerConstantTests;

namespace
{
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

// Every record the constant reaches, checked field by field through a
// second write: the bytes of a reread constant equal the first ones.
TEST(ControllerConstantTransfer, AFullConstantRoundTripsThroughEveryReader)
{
    ControllerHolder source;
    source.constant = MakeFullConstant(source.allocator);
    source.controllerSize = 5000;
    const Bytes written = WriteValue(source);

    ControllerHolder streamed;
    ReadValue<StreamedReader>(written, streamed);
    EXPECT_EQ(written, WriteValue(streamed));

    TypeTree tree;
    TypeTreeGenerator generator(tree, 0, nullptr, 0);
    generator.TransferWithTypeName(source, "Base", "ControllerHolder");
    ControllerHolder safe;
    SafeReadObject(tree, written, safe, "ControllerHolder");
    EXPECT_EQ(written, WriteValue(safe));

    Bytes bigEndian = written;
    ASSERT_TRUE(SwapObjectDataToBigEndian(tree, bigEndian.data(), bigEndian.size()));
    ControllerHolder swapped;
    ReadValue<SwappedStreamedReader>(bigEndian, swapped, kTransferSwapEndianess);
    EXPECT_EQ(written, WriteValue(swapped));

    // Spot checks of what the bytes alone would not show.
    for (const ControllerHolder* read : { &streamed, &safe, &swapped })
    {
        const ControllerConstant& constant = *read->constant;
        ASSERT_EQ(2u, constant.m_LayerCount);
        const LayerConstant* synced = ElementOf(constant.m_LayerArray, constant.m_LayerCount, 1);
        ASSERT_NE(nullptr, synced);
        EXPECT_FALSE(synced->m_SkeletonMask.IsNull());
        EXPECT_TRUE(synced->m_SyncedLayerAffectsTiming);
        const StateMachineConstant* machine = ElementOf(constant.m_StateMachineArray, constant.m_StateMachineCount, 0);
        ASSERT_NE(nullptr, machine);
        const StateConstant* run = ElementOf(machine->m_StateConstantArray, machine->m_StateCount, 1);
        ASSERT_NE(nullptr, run);
        const BlendTreeNodeConstant* twoD = ElementOf(ElementOf(run->m_BlendTreeConstantArray, run->m_BlendTreeCount, 0)->m_NodeArray, 4, 0);
        ASSERT_NE(nullptr, twoD);
        ASSERT_EQ(3u, twoD->m_Blend2dData->m_ChildNeighborListCount);
        const MotionNeighborList& third = twoD->m_Blend2dData->m_ChildNeighborListArray.Get()[2];
        ASSERT_EQ(2u, third.m_NeighborCount);
        EXPECT_EQ(0u, third.m_NeighborArray.Get()[0]);
        EXPECT_EQ(1u, third.m_NeighborArray.Get()[1]);
        EXPECT_EQ(4, int(twoD->m_Blend2dData->m_ChildPositionArray.Get()[2].y * 4));
        // The fourth lane of a stored three-float vector reads 0.
        EXPECT_EQ(0.0f, constant.m_DefaultValues->m_PositionValues.Get()[0][3]);
        EXPECT_EQ(3.0f, constant.m_DefaultValues->m_PositionValues.Get()[0][2]);
    }
}

TEST(ControllerConstantTransfer, TheWriterGivesNullPointersDefaultRecords)
{
    ControllerHolder holder;
    BlobBuilder b{ holder.allocator };
    holder.constant = b.New<ControllerConstant>();
    LayerConstant* layer = b.New<LayerConstant>();
    b.Pointers(holder.constant->m_LayerCount, holder.constant->m_LayerArray, { layer });
    WriteValue(holder);
    EXPECT_FALSE(layer->m_SkeletonMask.IsNull());
    EXPECT_FALSE(holder.constant->m_Values.IsNull());
    EXPECT_FALSE(holder.constant->m_DefaultValues.IsNull());
}
}

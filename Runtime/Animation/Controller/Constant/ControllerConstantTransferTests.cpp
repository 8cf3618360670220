// The controller constant's stored form: the empty constant both ways, the
// type tree of the layers, round trips of a full constant through every
// kind, and old data.
#include <gtest/gtest.h>
#include <string>
#include <vector>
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
    // Ten integers in all: the size, three counts and six more counts, so the stream comes to 40
    // bytes. The order is the stored one, and both the read and the write test compare against it.
    StreamBytes stream;
    stream.Int(int32_t(controllerSize)).Int(0).Int(0).Int(0);
    // A count of 0 is all that an empty array stores, so each of the six arrays takes one integer
    // here and has one count checked in ExpectEmptyConstant.
    for (int i = 0; i < 6; ++i)
        stream.Int(0);
    return stream.bytes;
}

// A failed ASSERT in here leaves only this helper, and the calling test carries on with its next
// line.
void ExpectEmptyConstant(const ControllerConstant* constant)
{
    ASSERT_NE(nullptr, constant);
    EXPECT_EQ(0u, constant->m_LayerCount);
    EXPECT_EQ(0u, constant->m_StateMachineCount);
    // The two tables must exist even when nothing is in them. The pointers are checked first
    // because the lines after them read through them.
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
    // The size is written as the holder has it and is not worked out from the constant, so it is
    // set by hand to match the expected bytes.
    written.controllerSize = 40;
    // Writing changes the holder: the constant made during this call stays in it, which is why the
    // next line can look at it.
    EXPECT_EQ(EmptyControllerBytes(40), WriteValue(written));
    ExpectEmptyConstant(written.constant);
}

TEST(ControllerConstantTransfer, TheLayerArraysTypeTreeIsTheStoredOne)
{
    // The holder has no constant and no layers, yet the layer's fields are expected in full, since
    // the tree describes an array's element whether or not the array holds one.
    TypeTree tree;
    ControllerHolder holder;
    TypeTreeGenerator generator(tree, 0, nullptr, 0);
    generator.TransferWithTypeName(holder, "Base", "ControllerHolder");
    const TypeTreeIterator controller = FindTypeTreeChild(tree.Root(), "m_Controller");
    ASSERT_FALSE(controller.IsNull());
    EXPECT_STREQ("ControllerConstant", controller.Type());
    // A node renders as type, name, size, then flags if it has some, with its children in braces.
    // A size of -1 marks a node that holds an array somewhere below it; SkeletonMaskElement has
    // none, so its size is the sum of its fields, 4 + 4 = 8.
    const std::string mask = "SkeletonMask data -1{vector m_Data -1{Array Array -1{int size 4,"
                             "SkeletonMaskElement data 8{unsigned int m_PathHash 4,float m_Weight 4}}}}";
    // Fields stand in stored order, so moving one in the layer's transfer breaks this text.
    // HumanPoseMask is three words, 3 * 4 = 12. The last bool carries 0x4000 for its own
    // alignment, while the nodes around it carry 0x8000.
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
    // This one constant is the source for all three readers, and the bytes written from it are the
    // reference each reread constant must reproduce.
    source.constant = MakeFullConstant(source.allocator);
    // The size need not match the data. 5000 is below the 256 KiB that a reader always allows for,
    // so it counts as believable however short the stream is.
    source.controllerSize = 5000;
    const Bytes written = WriteValue(source);

    ControllerHolder streamed;
    ReadValue<StreamedReader>(written, streamed);
    EXPECT_EQ(written, WriteValue(streamed));

    // The tree describes the layout of the written bytes. It is used twice: the safe reader finds
    // fields through it, and the byte swap learns from it how wide each field is.
    TypeTree tree;
    TypeTreeGenerator generator(tree, 0, nullptr, 0);
    generator.TransferWithTypeName(source, "Base", "ControllerHolder");
    ControllerHolder safe;
    SafeReadObject(tree, written, safe, "ControllerHolder");
    EXPECT_EQ(written, WriteValue(safe));

    // The swap works in place, so it gets a copy and the first bytes stay as they were for the
    // comparison.
    Bytes bigEndian = written;
    ASSERT_TRUE(SwapObjectDataToBigEndian(tree, bigEndian.data(), bigEndian.size()));
    ControllerHolder swapped;
    ReadValue<SwappedStreamedReader>(bigEndian, swapped, kTransferSwapEndianess);
    // The swapped reader turns the values back to native order in memory, so an ordinary write has
    // to give the native bytes again, not the big-endian ones.
    EXPECT_EQ(written, WriteValue(swapped));

    // Spot checks of what the bytes alone would not show.
    for (const ControllerHolder* read : { &streamed, &safe, &swapped })
    {
        const ControllerConstant& constant = *read->constant;
        ASSERT_EQ(2u, constant.m_LayerCount);
        // Index 1 is the synced layer of the constant that MakeFullConstant builds. These checks
        // depend on the order in which it adds layers, states and nodes.
        const LayerConstant* synced = ElementOf(constant.m_LayerArray, constant.m_LayerCount, 1);
        ASSERT_NE(nullptr, synced);
        EXPECT_FALSE(synced->m_SkeletonMask.IsNull());
        EXPECT_TRUE(synced->m_SyncedLayerAffectsTiming);
        const StateMachineConstant* machine = ElementOf(constant.m_StateMachineArray, constant.m_StateMachineCount, 0);
        ASSERT_NE(nullptr, machine);
        const StateConstant* run = ElementOf(machine->m_StateConstantArray, machine->m_StateCount, 1);
        ASSERT_NE(nullptr, run);
        // The 4 is passed as the node count, so it has to follow the tree that MakeFullConstant
        // builds.
        const BlendTreeNodeConstant* twoD = ElementOf(ElementOf(run->m_BlendTreeConstantArray, run->m_BlendTreeCount, 0)->m_NodeArray, 4, 0);
        ASSERT_NE(nullptr, twoD);
        ASSERT_EQ(3u, twoD->m_Blend2dData->m_ChildNeighborListCount);
        // Each neighbour list is an array inside an array element. The third list is taken so that
        // an error in stepping from one element to the next would show.
        const MotionNeighborList& third = twoD->m_Blend2dData->m_ChildNeighborListArray.Get()[2];
        ASSERT_EQ(2u, third.m_NeighborCount);
        EXPECT_EQ(0u, third.m_NeighborArray.Get()[0]);
        EXPECT_EQ(1u, third.m_NeighborArray.Get()[1]);
        // Scaling by 4 and cutting to an integer accepts a y from 1 up to, but not including,
        // 1.25.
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
    // The builder takes the count and the array together, so the two agree. The layer itself is
    // left without a mask.
    b.Pointers(holder.constant->m_LayerCount, holder.constant->m_LayerArray, { layer });
    // The bytes are of no interest here. What is tested is that the writer puts the new records
    // into the source constant itself, so the local layer pointer sees its mask afterwards.
    WriteValue(holder);
    EXPECT_FALSE(layer->m_SkeletonMask.IsNull());
    EXPECT_FALSE(holder.constant->m_Values.IsNull());
    EXPECT_FALSE(holder.constant->m_DefaultValues.IsNull());
}
}

namespace
{
// Old stored layouts, written by a fixture's own fields: a record behind an
// offset pointer, and the few fields each case needs.
template<class T>
struct FixturePointer
{
    // The record is held by value, with no pointer at all. Only the stored shape has to match: a
    // node of type OffsetPtr with one child named data, as in the layer's type tree above.
    T record;

    static const char* GetTypeString() { return "OffsetPtr"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { transfer.Transfer(record, "data"); }
};

struct OldLayer
{
    uint32_t m_Binding = 42;

    static const char* GetTypeString() { return "LayerConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { transfer.Transfer(m_Binding, "m_Binding"); }
};

struct OldController
{
    // The array has another name than today's m_LayerArray. It starts with one element, so a
    // default fixture already gives the one layer the test expects.
    std::vector<FixturePointer<OldLayer> > m_HumanLayerArray{ FixturePointer<OldLayer>() };

    static const char* GetTypeString() { return "ControllerConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { transfer.Transfer(m_HumanLayerArray, "m_HumanLayerArray"); }
};

struct OldTransition
{
    // The fixture machine has only state 0, so this names a state that is not there. Reading does
    // not check destinations and keeps the 1; ValidateControllerConstant is what would refuse it.
    uint32_t m_DestinationState = 1;

    static const char* GetTypeString() { return "TransitionConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { transfer.Transfer(m_DestinationState, "m_DestinationState"); }
};

// A version-1 node: its 1D thresholds on the node itself.
struct OldNode
{
    uint32_t m_ClipID = 0;
    std::vector<float> m_ChildThresholdArray;

    static const char* GetTypeString() { return "BlendTreeNodeConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(m_ClipID, "m_ClipID");
        transfer.Transfer(m_ChildThresholdArray, "m_ChildThresholdArray");
    }
};

struct OldTree
{
    std::vector<FixturePointer<OldNode> > m_NodeArray;

    static const char* GetTypeString() { return "BlendTreeConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { transfer.Transfer(m_NodeArray, "m_NodeArray"); }
};

struct OldLeafInfo
{
    // An id's place in this list, added to m_IndexOffset, gives the clip index that replaces it.
    // With ids 100 and 200 and offset 5, a node storing 100 gets 5 + 0 = 5 and one storing 200
    // gets 5 + 1 = 6.
    std::vector<uint32_t> m_IDArray;
    uint32_t m_IndexOffset = 0;

    static const char* GetTypeString() { return "LeafInfoConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_IDArray, "m_IDArray");
        transfer.Transfer(m_IndexOffset, "m_IndexOffset");
    }
};

// The version is the type's, not the value's: the type tree describes array
// elements from a default one.
struct OldState
{
    // Being static, it is shared by every OldState and lasts beyond a test, so a test sets it
    // before the fixture is described or written.
    static inline int32_t s_Version = 1;
    std::vector<FixturePointer<OldTransition> > m_TransitionConstantArray{ FixturePointer<OldTransition>() };
    std::vector<FixturePointer<OldTree> > m_BlendTreeConstantArray;
    uint32_t m_ID = 0x77;
    float m_CycleOffset = 0.7f;
    std::vector<OldLeafInfo> m_LeafInfoArray;

    static const char* GetTypeString() { return "StateConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(s_Version);
        transfer.Transfer(m_TransitionConstantArray, "m_TransitionConstantArray");
        transfer.Transfer(m_BlendTreeConstantArray, "m_BlendTreeConstantArray");
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_CycleOffset, "m_CycleOffset");
        // This function makes both the type tree and the bytes, so a version-1 state lacks the
        // field in both and the two stay in step.
        if (s_Version == 2)
            transfer.Transfer(m_LeafInfoArray, "m_LeafInfoArray");
    }
};

struct OldMachine
{
    std::vector<FixturePointer<OldState> > m_StateConstantArray{ FixturePointer<OldState>() };

    static const char* GetTypeString() { return "StateMachineConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { transfer.Transfer(m_StateConstantArray, "m_StateConstantArray"); }
};

struct OldMachineController
{
    // The defaults nest: one machine holding one state holding one transition. The test can
    // therefore reach the state through index 0 without building anything first.
    std::vector<FixturePointer<OldMachine> > m_StateMachineArray{ FixturePointer<OldMachine>() };

    static const char* GetTypeString() { return "ControllerConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { transfer.Transfer(m_StateMachineArray, "m_StateMachineArray"); }
};

// The asset's fields around an old controller.
template<class Controller>
struct OldHolder
{
    // The upgrade tests leave this at 0 although data follows. The reads still succeed, so a
    // stored size that is too small does no more than fail to reserve enough.
    uint32_t m_ControllerSize = 0;
    Controller m_Controller;

    static const char* GetTypeString() { return "ControllerHolder"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The names must be those of ControllerHolder, because the safe reader pairs stored fields
        // with current ones by name.
        transfer.Transfer(m_ControllerSize, "m_ControllerSize");
        transfer.Transfer(m_Controller, "m_Controller");
    }
};

// The fixture's bytes read by the safe reader, stored as the fixture's own
// types.
template<class Fixture>
void SafeReadFixture(Fixture& fixture, ControllerHolder& holder)
{
    TypeTree tree;
    TypeTreeGenerator generator(tree, 0, nullptr, 0);
    generator.TransferWithTypeName(fixture, "Base", Fixture::GetTypeString());
    // Calling Transfer directly writes the fields with nothing around them. Tree and bytes come
    // from the same fixture, so one cannot describe a layout the other lacks.
    const Bytes bytes = WriteWith([&](StreamedWriter& writer) { fixture.Transfer(writer); });
    SafeReadObject(tree, bytes, holder, "ControllerHolder");
}

TEST(ControllerConstantUpgrade, OldLayerArraysReadIntoTheLayersAndAbsentFieldsKeepTheirDefaults)
{
    OldHolder<OldController> old;
    ControllerHolder holder;
    SafeReadFixture(old, holder);
    ASSERT_NE(nullptr, holder.constant);
    const ControllerConstant& constant = *holder.constant;
    ASSERT_EQ(1u, constant.m_LayerCount);
    const LayerConstant& layer = *ElementOf(constant.m_LayerArray, 1, 0);
    EXPECT_EQ(42u, layer.m_Binding);
    // Fields the data lacks: no records made for them.
    EXPECT_TRUE(layer.m_SkeletonMask.IsNull());
    EXPECT_TRUE(layer.m_IKPass);
    // In the empty stream a stored count of 0 was enough to make this table. Here the data has no
    // such field, and the pointer stays null.
    EXPECT_TRUE(constant.m_Values.IsNull());
}

TEST(ControllerConstantUpgrade, OldStatesZeroTheCycleOffsetOrRemapTheirLeavesClips)
{
    struct Case
    {
        int32_t version;
        std::vector<OldLeafInfo> leafInfo;
        float cycleOffset;
        std::vector<uint32_t> clips; // of the nodes stored with 100, 200, 300
    };
    // Version 1 sets the stored 0.7 cycle offset to 0 and leaves clips alone; version 2 keeps the
    // offset and remaps. 300 is in no list and stays as it is. In the third case 200 is in both
    // entries: the first would give 6, the second gives 10 + 0 = 10.
    const Case cases[] = {
        { 1, {}, 0.0f, { 100, 200, 300 } },
        { 2, { OldLeafInfo{ { 100, 200 }, 5 } }, 0.7f, { 5, 6, 300 } },
        // The last entry holding the stored id decides.
        { 2, { OldLeafInfo{ { 100, 200 }, 5 }, OldLeafInfo{ { 200 }, 10 } }, 0.7f, { 5, 10, 300 } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        OldHolder<OldMachineController> old;
        OldState& oldState = old.m_Controller.m_StateMachineArray[0].record.m_StateConstantArray[0].record;
        // This has to come before SafeReadFixture, where the transfer reads it for the tree and
        // again for the bytes.
        OldState::s_Version = c.version;
        oldState.m_LeafInfoArray = c.leafInfo;
        oldState.m_BlendTreeConstantArray.resize(1);
        // The nodes are added in the order of c.clips, so node n is compared with entry n below.
        for (uint32_t clip : { 100u, 200u, 300u })
            oldState.m_BlendTreeConstantArray[0].record.m_NodeArray.push_back(FixturePointer<OldNode>{ OldNode{ clip, { 0.0f, 0.5f } } });
        ControllerHolder holder;
        SafeReadFixture(old, holder);
        ASSERT_NE(nullptr, holder.constant);
        const StateMachineConstant* machine = ElementOf(holder.constant->m_StateMachineArray, holder.constant->m_StateMachineCount, 0);
        ASSERT_NE(nullptr, machine);
        ASSERT_EQ(1u, machine->m_StateCount);
        const StateConstant& state = *ElementOf(machine->m_StateConstantArray, 1, 0);
        // Comparing floats exactly is fine here, since the value is either copied unchanged or set
        // to 0.
        EXPECT_EQ(c.cycleOffset, state.m_CycleOffset);
        // The state's old id field is its path id.
        EXPECT_EQ(0x77u, state.m_PathID);
        const BlendTreeConstant* tree = ElementOf(state.m_BlendTreeConstantArray, state.m_BlendTreeCount, 0);
        ASSERT_NE(nullptr, tree);
        ASSERT_EQ(3u, tree->m_NodeCount);
        for (uint32_t n = 0; n < 3; ++n)
        {
            const BlendTreeNodeConstant& node = *ElementOf(tree->m_NodeArray, 3, n);
            EXPECT_EQ(c.clips[n], node.m_ClipID);
            // A version-1 node's thresholds move into its 1D data.
            ASSERT_FALSE(node.m_Blend1dData.IsNull());
            ASSERT_EQ(2u, node.m_Blend1dData->m_ChildThresholdCount);
            EXPECT_EQ(0.5f, node.m_Blend1dData->m_ChildThresholdArray.Get()[1]);
        }
        // A transition stored without its other fields keeps its defaults.
        const TransitionConstant& transition = *ElementOf(state.m_TransitionConstantArray, state.m_TransitionCount, 0);
        EXPECT_EQ(1u, transition.m_DestinationState);
        EXPECT_EQ(0.9f, transition.m_ExitTime);
        EXPECT_TRUE(transition.m_OrderedInterruption);
        EXPECT_FALSE(transition.m_CanTransitionToSelf);
    }
    // Puts back the declared value, so that later users of the fixture do not inherit version 2
    // from the last case.
    OldState::s_Version = 1;
}
}

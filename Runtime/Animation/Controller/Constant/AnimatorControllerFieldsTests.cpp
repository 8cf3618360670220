// The asset's stored fields around the constant: the tables, the remap of
// its references, and bad data refused with the controller named.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Animation/Controller/Constant/ControllerConstantTestSupport.h"
#include "Runtime/Serialization/Remapping/GenerateIDFunctor.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"
#include "Tests/Support/AllocationGrowth.h"
#include "Tests/Support/LogSink.h"

using namespace ControllerConstantTests;

namespace
{
// An empty constant, then the tables: names, clips, ranges, indices,
// behaviours, the multi-threaded byte.
StreamBytes EmptyConstant()
{
    // The size comes first in the stored order, followed by the words of a constant whose counts
    // are all zero. Callers append the tables in their stored order.
    StreamBytes stream;
    stream.Int(40);
    for (int i = 0; i < 9; ++i)
        stream.Int(0);
    return stream;
}

// A reference outside file reads: the instance ID and an ignored word.
StreamBytes& Reference(StreamBytes& stream, int32_t instanceID) { return stream.Int(instanceID).Int(0).Int(0); }

// Writes a complete record with the given clip list, so a test can vary the number of clips while
// the constant stays the same.
Bytes FullFields(const std::vector<int32_t>& clips)
{
    // The constant is built in the holder's own allocator, so both live until the bytes have been
    // written.
    FieldsHolder holder;
    holder.fields.m_Controller = MakeFullConstant(holder.fields.m_Allocator);
    holder.fields.m_ControllerSize = 5000;
    for (int32_t clip : clips)
        holder.fields.m_AnimationClips.push_back(PPtr<AnimationClip>(clip));
    return WriteValue(holder);
}

TEST(AnimatorControllerFields, TheTablesKeepTheFirstNameAndOnlyExistingBehaviours)
{
    StreamBytes stream = EmptyConstant();
    // Two names share the id 7. The table keeps the first one, so the second must not replace it.
    stream.Int(2).Int(7).String("first").Int(7).String("second");
    stream.Int(0);
    // Two ranges in key order: (5, layer 0) -> indices 0-2, (5, layer 1) -> 3.
    stream.Int(2).Int(5).Int(0).Int(0).Int(3).Int(5).Int(1).Int(3).Int(1);
    // The four entries are 1, 9, 0, 1. Range (0, 3) takes the first three and range (3, 1) the
    // last; with only two behaviours, 9 is out of range and is passed over when visiting.
    stream.Int(4).Int(1).Int(9).Int(0).Int(1);
    // The inner call runs first, so the stream receives the count 2, then reference 101, then 102.
    Reference(Reference(stream.Int(2), 101), 102);
    // The flag is one byte followed by alignment padding, which a small little-endian word
    // supplies in one go.
    stream.Int(1);
    FieldsHolder holder;
    ReadValue<StreamedReader>(stream.bytes, holder);
    const AnimatorControllerFields& fields = holder.fields;
    ASSERT_NE(nullptr, fields.m_Controller);
    EXPECT_EQ("first", std::string(StringFromID(fields.m_TOS, 7).c_str()));
    EXPECT_EQ("", std::string(StringFromID(fields.m_TOS, 8).c_str()));
    ASSERT_EQ(2u, fields.m_StateMachineBehaviours.size());
    EXPECT_EQ(102, fields.m_StateMachineBehaviours[1].GetInstanceID());
    EXPECT_TRUE(fields.m_MultiThreadedStateMachine);

    struct Case
    {
        uint32_t stateID;
        int32_t layer;
        std::vector<uint32_t> behaviours;
    };
    // Index 9 names no behaviour; an absent key has none.
    const Case cases[] = { { 5, 0, { 1, 0 } }, { 5, 1, { 1 } }, { 5, 2, {} }, { 4, 0, {} } };
    for (const Case& c : cases)
    {
        std::vector<uint32_t> visited;
        // The number of behaviours is passed in because the description does not know it, and
        // indices at or above it are skipped.
        ForEachStateBehaviour(fields.m_StateMachineBehaviourVectorDescription, c.stateID, c.layer, uint32_t(fields.m_StateMachineBehaviours.size()),
            [&](uint32_t index) { visited.push_back(index); });
        EXPECT_EQ(c.behaviours, visited) << c.stateID << " " << c.layer;
    }
    // The stored range still counts three entries: the bad index is skipped during the visit, not
    // removed while reading.
    EXPECT_EQ(3u, FindStateBehaviourRange(fields.m_StateMachineBehaviourVectorDescription, 5, 0).m_Count);
}

// The version of the first node of a type, depth first; -1 when absent.
int32_t VersionOfType(const TypeTree& tree, const char* type)
{
    // Nodes are searched in stored order and the first match wins, so a type that occurs several
    // times reports its earliest node.
    for (size_t i = 0; i < tree.m_Nodes.size(); ++i)
    {
        if (std::string(tree.GetString(tree.m_Nodes[i].m_TypeNameOffset)) == type)
            return tree.m_Nodes[i].m_Version;
    }
    return -1;
}

TEST(AnimatorControllerFields, TheTypeTreeCarriesTheAssetStateAndNodeVersions)
{
    FieldsHolder holder;
    TypeTree tree;
    TypeTreeGenerator generator(tree, 0, nullptr, 0);
    // The holder is empty, yet the record types must still appear in the tree: it describes the
    // layout, not the values present.
    generator.TransferWithTypeName(holder, "Base", "FieldsHolder");
    // The version set inside TransferAnimatorControllerFields lands on the type that calls it,
    // here the holder.
    EXPECT_EQ(5, VersionOfType(tree, "FieldsHolder"));
    EXPECT_EQ(3, VersionOfType(tree, "StateConstant"));
    EXPECT_EQ(2, VersionOfType(tree, "BlendTreeNodeConstant"));
    EXPECT_EQ(1, VersionOfType(tree, "TransitionConstant"));
}

TEST(AnimatorControllerFields, TheRemapVisitsTheClipAndBehaviourListsOnly)
{
    FieldsHolder holder;
    holder.fields.m_AnimationClips.push_back(PPtr<AnimationClip>(10));
    holder.fields.m_StateMachineBehaviours.push_back(PPtr<MonoBehaviour>(20));
    struct Recording : GenerateIDFunctor
    {
        std::vector<int32_t> visited;
        // Returning a different id lets the test tell a reference that was written back from one
        // that was merely visited.
        int32_t MapInstanceID(int32_t instanceID, uint32_t) override
        {
            visited.push_back(instanceID);
            return instanceID + 1;
        }
    } functor;
    PPtrRemapper remapper(0, true);
    remapper.SetGenerateIDFunctor(&functor);
    holder.Transfer(remapper);
    // The order matters as well: clips are transferred before behaviours.
    EXPECT_EQ((std::vector<int32_t>{ 10, 20 }), functor.visited);
    EXPECT_EQ(11, holder.fields.m_AnimationClips[0].GetInstanceID());
    EXPECT_EQ(nullptr, holder.fields.m_Controller);
}

TEST(AnimatorControllerFields, BadDataLeavesNoConstantAndNamesTheControllerAndTheFault)
{
    // Seven clips are just enough, since the constant's highest clip index is 6; the case with six
    // clips relies on that.
    const Bytes full = FullFields({ 1, 2, 3, 4, 5, 6, 7 });
    struct Case
    {
        const char* fault;
        Bytes bytes;
    };
    // The first case loses only the final eight bytes, the empty behaviour list's count and the
    // padded flag, so even a cut after the constant refuses it. The last two are tiny inputs that
    // claim a huge count or size.
    const Case cases[] = {
        { "the data ends early", Bytes(full.begin(), full.end() - 8) },
        // The same constant with one clip fewer than its leaves name.
        { "state 1: tree 0: node 3: clip past the clip list", FullFields({ 1, 2, 3, 4, 5, 6 }) },
        { "the data ends early", StreamBytes().Int(64).Int(int32_t(0x80000000u)).Int(0).bytes },
        { "the data ends early", StreamBytes().Int(-1).Int(0).bytes },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fault);
        LogCapture log(LogCapture::kAllowErrors);
        FieldsHolder holder;
        // Growth is measured around the read alone, so the holder's own construction does not
        // count.
        const uint64_t growth = AllocationGrowthDuring({ kMemAnimation, kMemTempAlloc }, [&] { ReadValue<StreamedReader>(c.bytes, holder); });
        // The limit follows the input size: twelve bytes that claim 0x80000000 elements may cost
        // at most 48 bytes plus 320 KiB, so memory must not be reserved on the strength of a count
        // alone.
        EXPECT_LE(growth, 4 * c.bytes.size() + 256 * 1024 + 64 * 1024);
        EXPECT_EQ(nullptr, holder.fields.m_Controller);
        EXPECT_TRUE(log.ExpectMessage(std::string("The controller constant of animator controller 'Hero' is corrupt (") + c.fault + "); the controller holds none",
            kLogTypeError));
    }
    // The complete data passes.
    LogCapture clean;
    FieldsHolder holder;
    // The untouched bytes must load, or the refusals above could come from a fault in the test
    // data itself.
    ReadValue<StreamedReader>(full, holder);
    EXPECT_NE(nullptr, holder.fields.m_Controller);
}
}

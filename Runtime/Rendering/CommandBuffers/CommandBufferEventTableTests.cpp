// Event lists: which buffers an execution runs and in what order, the
// clean-up after a camera, and the duplicate a light's shared data makes.
#include <cstring>
#include <gtest/gtest.h>
#include "Runtime/Rendering/CommandBuffers/CommandBufferEventTable.h"
#include "Runtime/Rendering/CommandBuffers/CommandBufferTestRecorder.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

namespace
{
// Runs small tagged buffers through a table and reads the results from the shader context's global
// properties. Each buffer sets a float of its own, which shows that it ran, and one float shared
// by all, which shows which ran last. Reference counts and stream contents show who owns what
// after clean-up and duplication. Tags start at 1, since a tag of 0 would make the two names the
// same.
const int32_t kEventTableOrderName = 700;

// A buffer setting its own float (700 + tag) and the shared one to `tag`.
RenderingCommandBuffer* NewTaggedBuffer(int32_t tag)
{
    // Returned with its first reference, which the caller has to release.
    RenderingCommandBuffer* buffer = new RenderingCommandBuffer(kMemRenderer);
    CommandBufferTestRecorder recorder(*buffer);
    // Kind and name fill the first eight bytes, so the float goes to offset 8 of 12.
    recorder.Words(kCommandSetGlobalFloat, 12, { kEventTableOrderName + tag }).Put(8, 1.0f);
    recorder.Words(kCommandSetGlobalFloat, 12, { kEventTableOrderName }).Put(8, float(tag));
    return buffer;
}

class CommandBufferEventTableTest : public testing::Test
{
protected:
    void SetUp() override { SetGfxDevice(&device); }
    void TearDown() override { SetGfxDevice(nullptr); }

    // Adds a tagged buffer to the table, which then holds the only reference.
    RenderingCommandBuffer* Add(int32_t event, int32_t tag, uint32_t mask)
    {
        RenderingCommandBuffer* buffer = NewTaggedBuffer(tag);
        table.AddBuffer(event, buffer, mask);
        // Drops the creation reference; the pointer returned stays valid as long as a table holds
        // the buffer.
        buffer->Release();
        return buffer;
    }

    bool Ran(int32_t tag) const
    {
        // A negative index means the property was not set, so no buffer with this tag ran.
        return context.globalProperties.FindProperty(kEventTableOrderName + tag, ShaderPropertySheet::kFloat) >= 0;
    }

    TestGfxDevice device;
    CommandBufferEventTable table{ kLightBufferEventCount };
    ShaderPassContext context;
    RenderNodeQueue queue{ kMemRenderer };
};

TEST_F(CommandBufferEventTableTest, MaskPicksBuffersWhichRunInListOrder)
{
    Add(4, 1, 1024);
    Add(4, 2, 64);
    // One shared bit is enough: 1025 & 1024 is 1024, while 64 & 1024 is 0.
    Add(4, 3, 1024 | 1);
    Add(5, 4, 1024);
    table.Execute(4, 1024, context, &queue);
    EXPECT_TRUE(Ran(1));
    EXPECT_FALSE(Ran(2));
    EXPECT_TRUE(Ran(3));
    EXPECT_FALSE(Ran(4)); // another event
    const ShaderPropertySheet& sheet = context.globalProperties;
    // Buffers 1 and 3 both write this float, and 3 remains only if it ran last.
    EXPECT_EQ(3.0f, sheet.GetFloat(sheet.FindProperty(kEventTableOrderName, ShaderPropertySheet::kFloat)));
    // Counts the entries of events 4 and 5, whether or not they ran.
    EXPECT_EQ(4u, table.GetTotalCount());
    table.ClearAll();
    EXPECT_EQ(0u, table.GetTotalCount());
}

TEST_F(CommandBufferEventTableTest, ReleaseTemporariesDropsRetainedStates)
{
    RenderingCommandBuffer* buffer = Add(0, 1, 63);
    SharedMaterialData* state = SharedMaterialData::Create();
    // The buffer adds its own reference to the one held here, so the state can still be inspected
    // after the clean-up.
    buffer->RetainMaterialState(state);
    table.Execute(0, 63, context, &queue);
    EXPECT_EQ(&buffer->GetOwnTempRTs(), buffer->GetActiveTempRTs());

    table.ReleaseTemporaries();
    // Only the reference from Create is left, and the test releases it at the end.
    EXPECT_EQ(1, state->GetRefCount());
    EXPECT_EQ(0u, buffer->GetRetainedMaterialStateCount());
    EXPECT_EQ(nullptr, buffer->GetActiveTempRTs());
    state->Release(kMemMaterial);
}

TEST_F(CommandBufferEventTableTest, DuplicateKeepsRegisteredBuffersAndLeavesCopies)
{
    RenderingCommandBuffer* first = Add(1, 1, 960);
    RenderingCommandBuffer* second = Add(1, 2, 1024);
    first->Retain(); // watch it beyond the tables

    CommandBufferEventTable* duplicate = new CommandBufferEventTable(table);
    ASSERT_EQ(2u, duplicate->GetBuffers(1).size());
    // The duplicate holds the very objects that were registered, so pointers kept by their owner
    // now refer to its entries and not to the source's.
    EXPECT_EQ(first, duplicate->GetBuffers(1)[0]);
    EXPECT_EQ(second, duplicate->GetBuffers(1)[1]);
    EXPECT_EQ(1024u, duplicate->GetMasks(1)[1]);
    EXPECT_EQ(1024u, table.GetMasks(1)[1]);
    for (size_t i = 0; i < 2; ++i)
    {
        const RenderingCommandBuffer* original = duplicate->GetBuffers(1)[i];
        const RenderingCommandBuffer* copy = table.GetBuffers(1)[i];
        EXPECT_NE(original, copy);
        ASSERT_EQ(original->GetStream().size(), copy->GetStream().size());
        // The copies are separate objects with byte-identical streams, so both tables replay the
        // same commands.
        EXPECT_EQ(0, std::memcmp(original->GetStream().data(), copy->GetStream().data(), copy->GetStream().size()));
    }
    EXPECT_EQ(2, first->GetRefCount()); // the duplicate's and ours
    delete duplicate;
    // Deleting the duplicate released its entry; the source table holds a copy and has no claim on
    // this object.
    EXPECT_EQ(1, first->GetRefCount());
    first->Release();
}
}

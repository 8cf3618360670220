// Resolving the render textures records name: built-in types, temporaries
// by name, and the warnings of the missing ones.
#include <gtest/gtest.h>
#include "Runtime/Rendering/CommandBuffers/CommandBufferTargets.h"
#include "Runtime/Rendering/CommandBuffers/RenderingCommandBuffer.h"
#include "Runtime/Core/Logging/LogMessageOnce.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Stand-ins the resolution hands back without touching.
RenderTexture* TargetMarker(uintptr_t n)
{
    // Multiplying by 16 gives distinct non-null addresses for n of 1 and up: 3 becomes 48, 6
    // becomes 96. They are compared as values and must not be dereferenced.
    return reinterpret_cast<RenderTexture*>(n * 16);
}

TEST(CommandBufferTargetsTest, ResolvesByTypeOrTemporaryName)
{
    struct Case
    {
        const char* rule;
        RenderTargetRef target;
        bool resolved;
        RenderTexture* texture;
        const char* warning;
    };
    const int32_t present = Varnith::MakeFastPropertyName("_TarvoPresentTemp");
    const int32_t missing = Varnith::MakeFastPropertyName("_TarvoMissingTemp");
    // Each case starts with TargetMarker(9) in the in/out pointer, so an expected null proves the
    // marker was overwritten and the instance id case proves it was kept. The missing temporary
    // carries type 20, equal to kCommandBufferBuiltinTargetCount and so one past the last table
    // index, 19; its expected warning is the one about the name, not the one about a type.
    const Case cases[] = {
        { "type 1 is the active target (the back buffer here)", { 0, 1, -1 }, true, nullptr, nullptr },
        { "type 2 may be empty", { 0, 2, -1 }, true, nullptr, nullptr },
        { "filled built-in type", { 0, 6, -1 }, true, TargetMarker(6), nullptr },
        { "missing built-in type", { 0, 5, -1 }, false, nullptr,
          "CommandBuffer: built-in render texture type 5 not found while executing tarvo_targets (Blit source)" },
        { "instance id alone", { 42, 0, -1 }, true, TargetMarker(9), nullptr },
        { "temporary by name", { 0, 0, present }, true, TargetMarker(3), nullptr },
        { "missing temporary", { 0, 20, missing }, false, nullptr,
          "CommandBuffer: temporary render texture _TarvoMissingTemp not found while executing tarvo_targets (Blit source)" },
    };
    RenderingCommandBuffer buffer(kMemRenderer);
    buffer.SetName("tarvo_targets");
    // Slot 6 is the one slot filled. The constructor nulls the whole table, so types 2 and 5 are
    // both empty and differ in the outcome: 2 succeeds with null, 5 fails.
    buffer.SetBuiltinTarget(6, TargetMarker(6));
    buffer.GetOwnTempRTs().push_back(CommandBufferTempRT{ present, TargetMarker(3) });
    // The lookup by name goes through the active list, so filling the own list is not enough.
    buffer.SetActiveTempRTs(&buffer.GetOwnTempRTs());
    for (const Case& test : cases)
    {
        // Without this, a warning already logged earlier in the process could stay silent here and
        // the count of one below would fail.
        ClearLogMessageOnceSet();
        LogCapture log;
        RenderTexture* texture = TargetMarker(9); // what the instance id gave
        EXPECT_EQ(test.resolved, ResolveCommandBufferTarget(buffer, test.target, "Blit source", texture)) << test.rule;
        EXPECT_EQ(test.texture, texture) << test.rule;
        if (test.warning != nullptr)
        {
            EXPECT_TRUE(log.ExpectMessage(test.warning, kLogTypeWarning)) << test.rule;
        }
        EXPECT_EQ(test.warning != nullptr ? 1u : 0u, log.GetMessages().size()) << test.rule;
    }
}

TEST(CommandBufferTargetsTest, LookupOutsideExecutionFindsNothing)
{
    RenderingCommandBuffer buffer(kMemRenderer);
    buffer.SetName("tarvo_idle");
    const int32_t name = Varnith::MakeFastPropertyName("_TarvoIdleTemp");
    // The name is in the own list, but the active list keeps the constructor's null, which marks
    // the buffer as not executing.
    buffer.GetOwnTempRTs().push_back(CommandBufferTempRT{ name, TargetMarker(3) });
    LogCapture log;
    EXPECT_EQ(nullptr, FindCommandBufferTempRT(buffer, name));
    EXPECT_TRUE(log.ExpectMessage("CommandBuffer tarvo_idle FindTempRT _TarvoIdleTemp called while command buffer is not setup for execution "
                                  "(m_ActiveTempRTs is NULL)",
                                  kLogTypeError));
}
}

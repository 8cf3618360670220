// Temporaries a buffer takes from the pool while it runs, and their return
// after the camera's render.
#include <gtest/gtest.h>
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/Rendering/CommandBuffers/CommandBufferEventTable.h"
#include "Runtime/Rendering/CommandBuffers/CommandBufferTestRecorder.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture/RenderTextureTestSupport.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

namespace
{
class CommandBufferTemporariesTest : public CameraTest
{
protected:
    CommandBufferTemporariesTest()
    {
        AllowEveryRenderTexture(caps);
        Texture::TextureIdMap::Initialize();
    }
    // The body runs before the members are destroyed, so the pool is cleaned up while the caps and
    // the recording device still exist.
    ~CommandBufferTemporariesTest() override { GetRenderBufferManager()->Cleanup(); }

    ScopedGraphicsCaps caps;
    RenderTargetRecordingDevice device;
};

TEST_F(CommandBufferTemporariesTest, TemporaryIsSetGloballyAndReturnedAfterTheRender)
{
    const int32_t name = 880;
    RenderingCommandBuffer* buffer = new RenderingCommandBuffer(kMemRenderer);
    CommandBufferTestRecorder recorder(*buffer);
    // The kind word and twelve fields fill 52 bytes; the last four of the 56 stay zero from Begin.
    // The checks below expect the width of 16 and the filter mode of 1 to come back from these
    // fields.
    recorder.Words(kCommandGetTemporaryRT, 56, { name, 16, 16, 1, 1, RenderTexture::kFormatDefault, 0, 2, 0, 0, 0, 1 });
    CommandBufferEventTable table(kCameraBufferEventCount);
    table.AddBuffer(10, buffer, 0xFFFFFFFFu);
    // The test gives up its own reference here and still reads `buffer` afterwards, so the table
    // has to hold one.
    buffer->Release();
    ShaderPassContext context;
    RenderNodeQueue queue(kMemRenderer);
    RenderBufferManager& pool = *GetRenderBufferManager();

    table.Execute(10, 0xFFFFFFFFu, context, &queue);
    ASSERT_EQ(1u, buffer->GetOwnTempRTs().size());
    RenderTexture* texture = buffer->GetOwnTempRTs()[0].texture;
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(16, texture->GetWidth());
    EXPECT_EQ(1, texture->GetFilterMode());
    const int32_t offset = context.globalProperties.FindTextureOffset(name);
    ASSERT_GE(offset, 0);
    EXPECT_EQ(int32_t(texture->GetTextureID()), context.globalProperties.GetTextureEntry(offset).textureID);
    EXPECT_EQ(1u, pool.GetInUseCount());

    table.ReleaseTemporaries();
    EXPECT_EQ(0u, pool.GetInUseCount());
    // The texture goes to the pool's free list instead of being destroyed, and the buffer's own
    // list is emptied so that a second release would not return it again.
    EXPECT_EQ(1u, pool.GetFreeCount());
    EXPECT_TRUE(buffer->GetOwnTempRTs().empty());
}
}

// The buffer object: references it holds on its shared objects and material
// states, and what a copy shares and what it owns.
#include <cstring>
#include <gtest/gtest.h>
#include "Runtime/Rendering/CommandBuffers/CommandBufferTestRecorder.h"
#include "Runtime/Rendering/CommandBuffers/RenderingCommandBuffer.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
TEST(RenderingCommandBufferTest, CopyOwnsItsStreamAndSharesReferencedObjects)
{
    ShaderPropertySheet* sheet = NewWithLabel<ShaderPropertySheet>(kMemShader, kMemShader);
    SharedMaterialData* state = SharedMaterialData::Create();
    RenderingCommandBuffer* buffer = new RenderingCommandBuffer(kMemRenderer);
    buffer->SetName("tarvo_buffer");
    buffer->AddSharedObject(sheet);
    // Create gives the test one reference and this adds the buffer's, so the state also stands at
    // 2 before the copy.
    buffer->RetainMaterialState(state);
    buffer->SetBuiltinTarget(2, reinterpret_cast<RenderTexture*>(buffer)); // any non-null marker
    buffer->SetActiveTempRTs(&buffer->GetOwnTempRTs());
    // The kind word plus three words make exactly 16 bytes, and Begin counts one render node for
    // this kind, which the copy must report below.
    CommandBufferTestRecorder(*buffer).Words(kCommandDrawRenderer, 16, {11, 12, 0});
    ASSERT_EQ(2, sheet->GetRefCount()); // ours and the buffer's

    RenderingCommandBuffer* copy = new RenderingCommandBuffer(*buffer);
    // Three holders now: the test, the source and the copy.
    EXPECT_EQ(3, sheet->GetRefCount());
    EXPECT_EQ(3, state->GetRefCount());
    EXPECT_EQ(buffer->GetStream().capacity(), copy->GetStream().capacity());
    EXPECT_EQ(buffer->GetStream().get_memory_label(), copy->GetStream().get_memory_label());
    // The stream type asks for 64-byte alignment, and the copy's own allocation has to keep it.
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(copy->GetStream().data()) % 64);
    ASSERT_EQ(buffer->GetStream().size(), copy->GetStream().size());
    EXPECT_NE(buffer->GetStream().data(), copy->GetStream().data());
    EXPECT_EQ(0, std::memcmp(buffer->GetStream().data(), copy->GetStream().data(), copy->GetStream().size()));
    EXPECT_EQ(1u, copy->GetRenderNodeCount());
    EXPECT_EQ("tarvo_buffer", copy->GetName());
    EXPECT_EQ(nullptr, copy->GetBuiltinTarget(2));
    // An active list that was the source's own becomes the copy's own.
    EXPECT_EQ(&copy->GetOwnTempRTs(), copy->GetActiveTempRTs());

    // The last reference to the source goes, taking sheet and state from 3 to 2, and the copy must
    // stay usable without it. ReleaseTemporaries then takes the state to 1, while the sheet keeps
    // the copy's reference until the copy is destroyed.
    buffer->Release();
    EXPECT_EQ(2, sheet->GetRefCount());
    copy->ReleaseTemporaries();
    EXPECT_EQ(1, state->GetRefCount());
    EXPECT_EQ(nullptr, copy->GetActiveTempRTs());
    copy->Release();
    EXPECT_EQ(1, sheet->GetRefCount());
    sheet->Release(kMemShader);
    state->Release(kMemMaterial);
}
}

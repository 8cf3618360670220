// The batch build through the job chain and the device's fill job, over a
// device double whose buffers map their own memory: the result of a request,
// the buffers kept or replaced, and a request with nothing to draw.
#include <cstring>
#include <vector>
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"
#include "Runtime/UI/Batching/CanvasBatchBuild.h"
#include "Runtime/UI/Batching/CanvasBatchTestSupport.h"
#include "Runtime/UI/UITestSupport.h"

namespace CanvasBatchBuildTests
{
    class CanvasBatchBuildTest : public UITest
    {
    protected:
        ~CanvasBatchBuildTest() override
        {
            // The jobs write into data and its buffers, so they have to finish before anything is
            // released.
            UI::WaitForCanvasBatches(data);
            for (UI::CanvasDrawCall& call : data.drawCalls)
                if (call.sheet != nullptr)
                    call.sheet->Release(call.sheet->GetMemoryLabel());
            for (SharedGfxBuffer* buffer : { data.vertexBuffer, data.indexBuffer })
                if (buffer != nullptr)
                    buffer->Release();
        }

        // Makes a record for a unit quad moved to x, with one draw and no reference taken on the
        // mesh data.
        UI::CanvasRenderData Record(Mesh& mesh, float x)
        {
            UI::CanvasRenderData record;
            record.drawCount = 1;
            // The mesh's own ID serves as the material ID, so records of one mesh share a material
            // and can batch.
            record.materials[0] = mesh.GetInstanceID();
            record.subMeshes[0] = mesh.GetSharedMeshData().m_SubMeshes[0];
            record.meshData = const_cast<SharedMeshData*>(&mesh.GetSharedMeshData());
            record.localToCanvas.SetTranslate(Vector3f(x, 0, 0));
            // Each array holds one corner followed by the opposite corner negated. For x = 5, lo
            // is 5, 0, -6, -1 and hi is 6, 1, -5, 0.
            const float lo[4] = { x, 0, -(x + 1), -1 };
            const float hi[4] = { x + 1, 1, -x, 0 };
            std::copy(lo, lo + 4, record.rectLo);
            std::copy(hi, hi + 4, record.rectHi);
            record.canvasBounds = MinMaxAABB(Vector3f(x, 0, 0), Vector3f(x + 1, 1, 0));
            return record;
        }

        const std::vector<uint8_t>& Bytes(SharedGfxBuffer* buffer) { return static_cast<TestGfxBuffer*>(buffer->GetBuffer())->data; }

        // Made first, gone last: the batch data's buffers are the device's.
        ScopedCanvasMappingDevice m_Device;
        UI::CanvasBatchData data;
    };

    TEST_F(CanvasBatchBuildTest, ARequestBatchesTheRecordsAndFillsTheBuffers)
    {
        Mesh& mesh = AddQuadMesh(1);
        // Counted before the request, to compare once the build has finished.
        const int32_t references = mesh.GetSharedMeshData().GetRefCount();
        const std::vector<UI::CanvasRenderData> records = { Record(mesh, 0), Record(mesh, 5) };
        // The totals are the caller's to supply: two quads make 8 vertices and 12 indices.
        UI::RequestCanvasBatchRebuild(data, 2, records.data(), 8, 12, UI::CanvasBatchOptions(), 0.5f);
        UI::WaitForCanvasBatches(data);
        ASSERT_EQ(1u, data.batches.size());
        EXPECT_EQ(1, data.batches[0].drawCallCount) << "one material and texture, no overlap";
        EXPECT_EQ(8u, data.drawCalls[0].vertexCount);
        // The second quad reaches from 5 to 6.
        EXPECT_EQ(6.0f, data.bounds.m_Max.x);
        EXPECT_EQ(24, data.vertexStride);
        std::vector<uint16_t> indices(12);
        memcpy(indices.data(), Bytes(data.indexBuffer).data(), 24);
        // The second quad's indices are raised by 4, the number of vertices the first one put
        // before them.
        EXPECT_EQ((std::vector<uint16_t>{ 0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4 }), indices);
        // The second quad's first vertex: x moved by 5, alpha byte 128.
        float x = 0;
        // Vertex 4 starts at byte 4 * 24 = 96, with x as its first float.
        memcpy(&x, Bytes(data.vertexBuffer).data() + 4 * 24, sizeof(x));
        EXPECT_EQ(5.0f, x);
        // The position takes 12 bytes and the colour the next 4, so alpha is byte 15 of the
        // vertex. A canvas alpha of 0.5 gives 127.5, rounded to 128.
        EXPECT_EQ(128, Bytes(data.vertexBuffer)[4 * 24 + 15]);
        EXPECT_EQ(references, mesh.GetSharedMeshData().GetRefCount()) << "every reference the build took went back";
    }

    TEST_F(CanvasBatchBuildTest, ABufferHeldElsewhereIsReplacedAndNothingToDrawEmptiesTheResult)
    {
        Mesh& mesh = AddQuadMesh(1);
        const std::vector<UI::CanvasRenderData> records = { Record(mesh, 0) };
        UI::RequestCanvasBatchRebuild(data, 1, records.data(), 4, 6, UI::CanvasBatchOptions(), 1.0f);
        UI::WaitForCanvasBatches(data);
        SharedGfxBuffer* first = data.vertexBuffer;
        UI::RequestCanvasBatchRebuild(data, 1, records.data(), 4, 6, UI::CanvasBatchOptions(), 1.0f);
        UI::WaitForCanvasBatches(data);
        EXPECT_EQ(first, data.vertexBuffer) << "held by the canvas alone and large enough";
        // The second reference makes the count 2, which forces a replacement. It also keeps the
        // old buffer alive, so the new one cannot turn up at the same address and spoil the
        // comparison.
        first->Retain();
        UI::RequestCanvasBatchRebuild(data, 1, records.data(), 4, 6, UI::CanvasBatchOptions(), 1.0f);
        UI::WaitForCanvasBatches(data);
        EXPECT_NE(first, data.vertexBuffer);
        first->Release();
        EXPECT_EQ(1u, data.batches.size());

        // The totals are not 0 here, so it is the record count alone that stops the build, after
        // the earlier batches have been cleared.
        UI::RequestCanvasBatchRebuild(data, 0, records.data(), 4, 6, UI::CanvasBatchOptions(), 0.0f);
        UI::WaitForCanvasBatches(data);
        EXPECT_TRUE(data.batches.empty());
        EXPECT_EQ(0, data.drawCallsUsed);
    }
}

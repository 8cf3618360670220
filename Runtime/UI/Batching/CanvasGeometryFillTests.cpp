// The geometry fill: the vertex layouts of the channel flags, vertices in
// canvas space with the default normal and tangent, texture coordinates in
// every layout, colours in gamma and linear space, indices rebased to their
// draw call, and the mesh references given back whether or not the buffers
// are there.
#include <cstring>
#include <vector>
#include "Runtime/UI/Batching/CanvasGeometryFill.h"
#include "Runtime/UI/UITestSupport.h"

namespace CanvasGeometryFillTests
{
    using UI::CanvasGeometryItem;

    // Makes items from the submeshes of a test mesh and reads typed values back out of the raw
    // vertex bytes.
    class CanvasGeometryFillTest : public UITest
    {
    protected:
        // The item takes a mesh reference that FillCanvasGeometry gives back, so each item made
        // here has to go through one fill or be released by hand. Matrix and colour keep their
        // defaults, identity and white.
        CanvasGeometryItem Item(Mesh& mesh, uint32_t subMesh, uint32_t baseVertex)
        {
            CanvasGeometryItem item;
            item.meshData = mesh.AcquireSharedMeshData();
            const SubMesh& sub = mesh.GetSharedMeshData().m_SubMeshes[subMesh];
            item.firstVertex = sub.firstVertex;
            item.vertexCount = sub.vertexCount;
            item.firstByte = sub.firstByte;
            item.indexCount = sub.indexCount;
            item.baseVertex = baseVertex;
            item.valid = 1;
            return item;
        }

        template<class T>
        static T Read(const std::vector<uint8_t>& vertices, size_t offset)
        {
            T value;
            // A byte offset need not be aligned for T, so the value is copied out instead of being
            // read through a cast pointer. Nothing checks the offset against the size of the
            // vector.
            memcpy(&value, vertices.data() + offset, sizeof(T));
            return value;
        }
    };

    TEST_F(CanvasGeometryFillTest, TheChannelFlagsChooseTheLayout)
    {
        EXPECT_EQ(24u, UI::CanvasVertexStride(0));
        // 0x1F sets all five channel flags.
        EXPECT_EQ(76u, UI::CanvasVertexStride(0x1F));
        EXPECT_EQ(36u, UI::CanvasVertexStride(UI::kCanvasChannelNormal));
        // The base channels occupy bits 0, 2 and 3.
        EXPECT_EQ(0x0Du, UI::CanvasVertexChannelMask(0));
        EXPECT_EQ(0xFFu, UI::CanvasVertexChannelMask(0x1F));
    }

    TEST_F(CanvasGeometryFillTest, VerticesGoToCanvasSpaceWithTheDefaultNormalAndTangent)
    {
        Mesh& mesh = AddQuadMesh(1);
        CanvasGeometryItem item = Item(mesh, 0, 0);
        Matrix4x4f scale;
        scale.SetScale(Vector3f(2, 3, 4));
        item.localToCanvas = Matrix4x4f::identity;
        item.localToCanvas.SetTranslate(Vector3f(10, 20, 0));
        // Translation times scale: a vertex is scaled first and moved afterwards. The left operand
        // is a temporary copy because the result goes into the same matrix.
        MultiplyMatrices4x4(Matrix4x4f(item.localToCanvas), scale, item.localToCanvas);
        const uint32_t flags = UI::kCanvasChannelNormal | UI::kCanvasChannelTangent;
        std::vector<uint8_t> vertices(4 * UI::CanvasVertexStride(flags));
        std::vector<uint16_t> indices(6);
        UI::FillCanvasGeometry(&item, 1, flags, false, vertices.data(), indices.data());
        // Vertex 2 is (1, 1, 0): position, normal, colour, uv, tangent.
        const size_t v2 = 2 * UI::CanvasVertexStride(flags);
        // Vertex (1, 1, 0) scales to (2, 3, 0) and moves by (10, 20, 0) to (12, 23, 0). Within the
        // vertex the normal starts at byte 12, the colour at 24, the coordinate at 28 and the
        // tangent at 36.
        EXPECT_EQ(12.0f, Read<Vector3f>(vertices, v2).x);
        EXPECT_EQ(23.0f, Read<Vector3f>(vertices, v2).y);
        EXPECT_EQ(-4.0f, Read<Vector3f>(vertices, v2 + 12).z) << "the normal is not renormalised";
        EXPECT_EQ(255, Read<ColorRGBA32>(vertices, v2 + 24).a) << "white without colours";
        // The default tangent (1, 0, 0) picks up the x scale of 2, while its fourth component
        // stays -1.
        EXPECT_EQ(2.0f, Read<Vector4f>(vertices, v2 + 36).x);
        EXPECT_EQ(-1.0f, Read<Vector4f>(vertices, v2 + 36).w);
    }

    TEST_F(CanvasGeometryFillTest, EveryLayoutCarriesEachVertexsTextureCoordinates)
    {
        // Texture coordinate 0 right after the colour in every layout, the
        // first one without additional channels included; coordinate 1
        // after it when the flags name it.
        Mesh& mesh = AddQuadMesh(1);
        // No two vertices share a pair, so a coordinate written to the wrong vertex shows up.
        const float uv0[8] = { 0.25f, 0.5f, 0.75f, 0.5f, 0.75f, 1.0f, 0.25f, 1.0f };
        const float uv1[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
        mesh.SetUVs(0, uv0, 2, 4);
        mesh.SetUVs(1, uv1, 2, 4);
        for (const uint32_t flags : { 0u, uint32_t(UI::kCanvasChannelTexCoord1) })
        {
            SCOPED_TRACE(flags);
            CanvasGeometryItem item = Item(mesh, 0, 0);
            const uint32_t stride = UI::CanvasVertexStride(flags);
            // Filled with 0xFF so that a field the fill skips cannot pass for a written zero.
            std::vector<uint8_t> vertices(4 * stride, 0xFF);
            std::vector<uint16_t> indices(6);
            UI::FillCanvasGeometry(&item, 1, flags, false, vertices.data(), indices.data());
            for (size_t v = 0; v < 4; ++v)
            {
                // Byte 16 follows the position (12) and the colour (4).
                EXPECT_EQ(uv0[2 * v], Read<Vector2f>(vertices, v * stride + 16).x) << v;
                EXPECT_EQ(uv0[2 * v + 1], Read<Vector2f>(vertices, v * stride + 16).y) << v;
            }
            // With one extra coordinate the stride is 32, and coordinate 1 starts at byte 24 of
            // each vertex. Vertex 3 holds the pair (7, 8).
            if (flags != 0)
                EXPECT_EQ(7.0f, Read<Vector2f>(vertices, 3 * stride + 24).x);
        }
    }

    TEST_F(CanvasGeometryFillTest, IndicesCountFromTheirDrawCallAndColoursFollowTheColourSpace)
    {
        // Two submeshes of one mesh in one draw call, a third in a draw call
        // starting at vertex 8.
        Mesh& mesh = AddQuadMesh(2);
        const ColorRGBA32 grey[4] = { { 128, 128, 128, 255 }, { 128, 128, 128, 255 }, { 128, 128, 128, 255 }, { 128, 128, 128, 255 } };
        mesh.SetColors32(grey, 4);
        for (const bool linear : { false, true })
        {
            SCOPED_TRACE(linear);
            // The last argument is the draw call's first vertex. Items 0 and 1 share a call that
            // starts at 0; item 2 begins its own at 8, behind the 4 + 4 vertices before it.
            CanvasGeometryItem items[3] = { Item(mesh, 0, 0), Item(mesh, 1, 0), Item(mesh, 0, 8) };
            std::vector<uint8_t> vertices(12 * 24);
            std::vector<uint16_t> indices(18);
            UI::FillCanvasGeometry(items, 3, 0, linear, vertices.data(), indices.data());
            // Item 1 lands at vertex 4 of a call based at 0, so its indices run from 4. Item 2
            // lands at 8 in a call based at 8, so they start again from 0.
            EXPECT_EQ((std::vector<uint16_t>{ 0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4, 0, 1, 2, 2, 3, 0 }), indices);
            // 128 / 255 is about 0.502, which is about 0.216 in linear space, or 55 of 255. Alpha
            // is not converted.
            EXPECT_EQ(linear ? 55 : 128, Read<ColorRGBA32>(vertices, 12).r);
            EXPECT_EQ(255, Read<ColorRGBA32>(vertices, 12).a);
        }
    }

    TEST_F(CanvasGeometryFillTest, WithoutABufferNothingIsWrittenAndEveryReferenceGoesBack)
    {
        Mesh& mesh = AddQuadMesh(1);
        const int32_t before = mesh.GetSharedMeshData().GetRefCount();
        // The 7 marks untouched entries: the index buffer is present here, yet must stay as it is
        // because the vertex buffer is missing.
        std::vector<uint16_t> indices(6, 7);
        CanvasGeometryItem items[2] = { Item(mesh, 0, 0), Item(mesh, 0, 0) };
        items[1].valid = 0;
        // The fill skips invalid items in its release pass too, so this reference has to be given
        // back here.
        items[1].meshData->Release();
        UI::FillCanvasGeometry(items, 2, 0, false, nullptr, indices.data());
        EXPECT_EQ(before, mesh.GetSharedMeshData().GetRefCount());
        EXPECT_EQ(7, indices[0]);

        // A range past the mesh writes zeros in its place.
        CanvasGeometryItem outside = Item(mesh, 0, 0);
        // First vertex 2 with 4 vertices runs past the quad's 4, and byte 100 means index 50 of
        // only 6, so both the vertex and the index range fail their checks.
        outside.firstVertex = 2;
        outside.firstByte = 100;
        std::vector<uint8_t> vertices(4 * 24, 9);
        UI::FillCanvasGeometry(&outside, 1, 0, false, vertices.data(), indices.data());
        EXPECT_EQ(0, vertices[0]);
        EXPECT_EQ(0, indices[0]);
        // An item written as zeros still gives its mesh reference back.
        EXPECT_EQ(before, mesh.GetSharedMeshData().GetRefCount());
    }
}

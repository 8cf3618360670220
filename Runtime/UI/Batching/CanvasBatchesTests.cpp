// The batch walk: entries per material, draw calls per texture and clip
// within 16-bit indices, geometry items rebased to their draw call, the
// pool's sheets, the element colour and the canvas alpha byte.
#include <cmath>
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"
#include "Runtime/UI/Batching/CanvasBatches.h"
#include "Tests/Support/LogSink.h"

namespace CanvasBatchesTests
{
    using UI::CanvasBatchElement;

    // The trailing flags default to 0, so a plain drawn element needs just material, texture and
    // vertex count.
    struct ElementDesc
    {
        int32_t material;
        int32_t texture;
        uint32_t vertices;
        uint8_t nested = 0;
        uint8_t clip = 0;
    };

    std::vector<CanvasBatchElement> Sorted(const std::vector<ElementDesc>& shapes)
    {
        std::vector<CanvasBatchElement> elements;
        for (const ElementDesc& s : shapes)
        {
            CanvasBatchElement e;
            e.material = s.material;
            e.textureID = s.texture;
            e.subMesh.vertexCount = s.vertices;
            // Six indices for every four vertices, as for quads: 4 vertices give 6 indices and 8
            // give 12. The byte offsets expected below rest on this ratio.
            e.subMesh.indexCount = s.vertices / 2 * 3;
            e.isNestedCanvas = s.nested;
            e.clipEnabled = s.clip;
            e.elementIndex = int32_t(elements.size());
            elements.push_back(e);
        }
        return elements;
    }

    // The data member outlives a single Build, so one test can build several times and watch what
    // the pool keeps.
    class CanvasBatchesTest : public testing::Test
    {
    protected:
        ~CanvasBatchesTest() override
        {
            // The pool holds a reference to each sheet, and nothing else in the fixture gives it
            // back. The loop covers the whole pool, not just the used part, because a smaller
            // later build leaves sheets behind the cursor.
            for (UI::CanvasDrawCall& call : data.drawCalls)
                if (call.sheet != nullptr)
                    call.sheet->Release(call.sheet->GetMemoryLabel());
        }

        std::vector<UI::CanvasGeometryItem> Build(const std::vector<CanvasBatchElement>& sorted)
        {
            // Resets the list and the cursor that the walk appends to, but keeps drawCalls, so the
            // next build meets the sheets of the last one.
            data.batches.clear();
            data.drawCallsUsed = 0;
            std::vector<UI::CanvasGeometryItem> items(sorted.size());
            UI::BuildCanvasBatches(sorted.data(), int32_t(sorted.size()), ColorRGBA32(255, 255, 255, 255), false, data, items.data());
            return items;
        }

        // Per entry: its draw calls' vertex counts, a placeholder as -1.
        std::vector<std::vector<int32_t>> Shape() const
        {
            std::vector<std::vector<int32_t>> shape;
            for (const UI::CanvasBatchEntry& entry : data.batches)
            {
                std::vector<int32_t> calls;
                if (entry.isNestedCanvas)
                    calls.push_back(-1);
                // Goes through firstDrawCall and drawCallCount, so a wrong range in an entry shows
                // up as a wrong shape.
                for (int32_t k = 0; k < entry.drawCallCount; ++k)
                    calls.push_back(int32_t(data.drawCalls[entry.firstDrawCall + k].vertexCount));
                shape.push_back(calls);
            }
            return shape;
        }

        UI::CanvasBatchData data;
    };

    TEST_F(CanvasBatchesTest, EntriesFollowTheMaterialAndDrawCallsTheTextureClipAndVertexLimit)
    {
        struct Case
        {
            const char* name;
            std::vector<ElementDesc> shapes;
            std::vector<std::vector<int32_t>> shape;
        };
        // Each shape reads material, texture, vertices, nested, clip. In the first case the two
        // images add up to 4 + 4 = 8 vertices, and the change from texture 3 to 5 opens a second
        // draw call inside the same entry.
        const Case cases[] = {
            { "two images of one texture, then a text", { { 1, 3, 4 }, { 1, 3, 4 }, { 1, 5, 8 } }, { { 8, 8 } } },
            { "a clip switch breaks the draw call", { { 1, 3, 4 }, { 1, 3, 4, 0, 1 } }, { { 4, 4 } } },
            { "another material starts an entry", { { 1, 3, 4 }, { 2, 3, 4 } }, { { 4 }, { 4 } } },
            { "a placeholder is an entry of its own", { { 1, 3, 4 }, { 1, 0, 0, 1 }, { 1, 3, 4 } }, { { 4 }, { -1 }, { 4 } } },
            { "a draw call stops before 65535 vertices", { { 1, 3, 40000 }, { 1, 3, 25535 }, { 1, 3, 1 } }, { { 65535, 1 } } },
            { "and breaks when the next element would pass it", { { 1, 3, 40000 }, { 1, 3, 30000 } }, { { 40000, 30000 } } },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            Build(Sorted(c.shapes));
            EXPECT_EQ(c.shape, Shape());
        }
    }

    TEST_F(CanvasBatchesTest, GeometryItemsCountFromTheirDrawCallsFirstVertex)
    {
        const std::vector<UI::CanvasGeometryItem> items = Build(Sorted({ { 1, 3, 4 }, { 1, 3, 8 }, { 1, 5, 4 }, { 1, 0, 0, 1 }, { 2, 5, 4 } }));
        // The first two elements share a draw call of 4 + 8 = 12 vertices, so both have base 0 and
        // the third has 12. The placeholder keeps the default 0 and places no vertices, so the
        // last element starts at 12 + 4 = 16.
        const uint32_t baseVertices[] = { 0, 0, 12, 0, 16 };
        const uint8_t valid[] = { 1, 1, 1, 0, 1 };
        for (size_t i = 0; i < items.size(); ++i)
        {
            EXPECT_EQ(baseVertices[i], items[i].baseVertex) << i;
            EXPECT_EQ(valid[i], items[i].valid) << i;
        }
        // The text's draw call starts after the images' 12 vertices and 18
        // indices.
        EXPECT_EQ(12u, data.drawCalls[1].baseVertex);
        // 4 and 8 vertices bring 6 + 12 = 18 indices of two bytes each.
        EXPECT_EQ(36u, data.drawCalls[1].firstIndexByte);
        // Two for material 1 and one for material 2; the placeholder takes none from the pool.
        EXPECT_EQ(3, data.drawCallsUsed);
    }

    TEST_F(CanvasBatchesTest, AnElementOverOneDrawCallsVerticesIsLeftOutWithAWarning)
    {
        // Must exist before Build runs, as the warning is logged during the walk.
        LogCapture log;
        const std::vector<UI::CanvasGeometryItem> items = Build(Sorted({ { 1, 3, 4 }, { 1, 3, 70000 }, { 1, 3, 4 } }));
        EXPECT_TRUE(log.ExpectMessage("A canvas element of 70000 vertices is left out: one draw call holds at most 65535.", kLogTypeWarning));
        // The outer two match in every respect, yet they do not merge: the oversized element ends
        // the inner loop, and the walk opens a new draw call after it. The entry itself goes on,
        // since the material is the same.
        EXPECT_EQ((std::vector<std::vector<int32_t>>{ { 4, 4 } }), Shape());
        EXPECT_EQ(0, items[1].valid);
        EXPECT_EQ(4u, items[2].baseVertex) << "a draw call of its own after the left-out element";
    }

    TEST_F(CanvasBatchesTest, ASheetHeldElsewhereIsReplacedAndAFreeOneReused)
    {
        const std::vector<CanvasBatchElement> sorted = Sorted({ { 1, 3, 4 } });
        Build(sorted);
        ShaderPropertySheet* first = data.drawCalls[0].sheet;
        Build(sorted);
        EXPECT_EQ(first, data.drawCalls[0].sheet) << "held by the pool alone";
        // Raises the count to 2, which stands for a holder outside the pool and makes the next
        // build replace the sheet.
        first->Retain();
        Build(sorted);
        EXPECT_NE(first, data.drawCalls[0].sheet);
        EXPECT_EQ(1, first->GetRefCount()) << "the pool let go of it";
        // Gives back the reference taken by Retain, now the last one; first must not be used after
        // this.
        first->Release(first->GetMemoryLabel());
        // Replacing a sheet changes the entry in place, so three builds of one draw call still
        // leave a pool of one.
        EXPECT_EQ(1u, data.drawCalls.size());
    }

    TEST(CanvasBatchColour, TheCanvasAlphaRoundsToAByteAndLinearSpaceLinearisesTheColour)
    {
        // 0.5 * 255 = 127.5, and adding 0.5 before the floor gives 128.
        EXPECT_EQ(128, UI::CanvasBatchColor(0.5f).a);
        EXPECT_EQ(255, UI::CanvasBatchColor(1.0f).a);
        const float byte128 = 128.0f / 255.0f;
        // 128 / 255 is about 0.502, which the 2.4 curve takes to about 0.2158, or 55 as a rounded
        // byte.
        EXPECT_EQ(55, int(std::floor(UI::CanvasGammaToLinear(byte128) * 255.0f + 0.5f)));
        // Red comes from the element here and from the canvas in the linear case below, so both
        // factors are covered. Alpha is 128 / 255 * 1 * 0.5.
        const ColorRGBAf gamma = UI::CanvasElementColor(ColorRGBA32(255, 255, 255, 128), ColorRGBAf(byte128, 1.0f, 1.0f, 1.0f), 0.5f, false);
        EXPECT_FLOAT_EQ(byte128, gamma.r);
        EXPECT_FLOAT_EQ(byte128 * 0.5f, gamma.a);
        const ColorRGBAf linear = UI::CanvasElementColor(ColorRGBA32(128, 255, 255, 255), ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), 1.0f, true);
        EXPECT_NEAR(0.2158f, linear.r, 1e-4f);
        EXPECT_EQ(1.0f, UI::CanvasGammaToLinear(1.0f));
        EXPECT_NEAR(std::pow(2.0f, 2.2f), UI::CanvasGammaToLinear(2.0f), 1e-5f);
        // 0.04 lies just under the 0.04045 threshold and so takes the straight part of the curve.
        EXPECT_FLOAT_EQ(0.04f / 12.92f, UI::CanvasGammaToLinear(0.04f));
    }
}

// The gather and the merge: which elements of the records are kept, the
// mesh references of those left out, and one range against several.
#include <cmath>
#include <vector>
#include "Runtime/UI/Batching/CanvasGather.h"
#include "Runtime/UI/UITestSupport.h"

namespace CanvasGatherTests
{
    using UI::CanvasBatchElement;
    using UI::CanvasGatherRange;
    using UI::CanvasRenderData;

    // Plays the caller's part in the reference counting: one mesh reference is taken per element
    // before a gather, and the references of the elements that come out are released afterwards.
    class CanvasGatherTest : public UITest
    {
    protected:
        // A drawable record of one submesh of the quad mesh at (x, 0).
        CanvasRenderData Record(Mesh& mesh, float x, int32_t drawCount = 1)
        {
            // drawCount must stay within kCanvasElementsPerRecord, since the loop below does not
            // clamp it.
            CanvasRenderData record;
            record.drawCount = drawCount;
            for (int32_t j = 0; j < drawCount; ++j)
            {
                // The mesh's own ID serves as the material: the gather only asks whether an object
                // with that ID is in memory, so a live object of another type will do.
                record.materials[j] = mesh.GetInstanceID();
                // Each entry repeats submesh 0, so each kept element adds the same number of
                // vertices and indices.
                record.subMeshes[j] = mesh.GetSharedMeshData().m_SubMeshes[0];
            }
            record.meshData = const_cast<SharedMeshData*>(&mesh.GetSharedMeshData());
            SetRect(record, x, 0, x + 10, 10);
            return record;
        }

        static void SetRect(CanvasRenderData& record, float x0, float y0, float x1, float y1)
        {
            // The second half of each array holds the opposite edges negated. A rectangle from (0,
            // 0) to (10, 10) gives lo { 0, 0, -10, -10 } and hi { 10, 10, 0, 0 }; the gather tests
            // only the first two floats of each.
            const float lo[4] = { x0, y0, -x1, -y1 };
            const float hi[4] = { x1, y1, -x0, -y0 };
            std::copy(lo, lo + 4, record.rectLo);
            std::copy(hi, hi + 4, record.rectHi);
            record.canvasBounds = MinMaxAABB(Vector3f(x0, y0, 0), Vector3f(x1, y1, 0));
        }

        // One mesh reference per element the gather will build.
        static void TakeReferences(Mesh& mesh, const std::vector<CanvasRenderData>& records)
        {
            // The inner count has to match the gather's: a record with drawCount 0 still yields
            // one element and so needs one reference. A record without a mesh takes none.
            for (const CanvasRenderData& record : records)
                if (record.meshData != nullptr)
                    for (int32_t j = 0; j < std::max(1, record.drawCount); ++j)
                        mesh.AcquireSharedMeshData();
        }

        static void GiveBack(const CanvasBatchElement* elements, int32_t count)
        {
            // Only the first count elements still own a reference; the gather has already released
            // those it left out.
            for (int32_t i = 0; i < count; ++i)
                if (elements[i].meshData != nullptr)
                    elements[i].meshData->Release();
        }
    };

    TEST_F(CanvasGatherTest, OnlyDrawableElementsAndPlaceholdersAreKept)
    {
        Mesh& mesh = AddQuadMesh(1);
        struct Case
        {
            const char* name;
            // Applied to a fresh drawable record; the lambdas capture nothing, so they convert to
            // a plain function pointer.
            void (*change)(CanvasRenderData&);
            bool screenKept;
            bool worldKept;
        };
        // Nearly every row spoils a single property, so a dropped element has one cause. Zero
        // width is the only row whose two answers differ, because the area test applies to screen
        // space alone.
        const Case cases[] = {
            { "drawable", [](CanvasRenderData&) {}, true, true },
            { "no mesh", [](CanvasRenderData& r) { r.meshData = nullptr; }, false, false },
            { "culled", [](CanvasRenderData& r) { r.cull = 1; }, false, false },
            { "group alpha 0", [](CanvasRenderData& r) { r.inheritedAlpha = 0; }, false, false },
            { "colour alpha 0", [](CanvasRenderData& r) { r.color.a = 0; }, false, false },
            { "material not in memory", [](CanvasRenderData& r) { r.materials[0] = 987654; }, false, false },
            { "no submesh drawn", [](CanvasRenderData& r) { r.drawCount = 0; }, false, false },
            { "zero width", [](CanvasRenderData& r) { SetRect(r, 5, 0, 5, 10); }, false, true },
            { "not finite", [](CanvasRenderData& r) { SetRect(r, std::nanf(""), 0, 5, 10); }, false, false },
            { "a placeholder without a mesh", [](CanvasRenderData& r) { r.meshData = nullptr; r.isNestedCanvas = 1; r.drawCount = 0; }, true, true },
        };
        for (const Case& c : cases)
            for (const bool screenSpace : { true, false })
            {
                SCOPED_TRACE(std::string(c.name) + (screenSpace ? " on a screen canvas" : " on a World canvas"));
                std::vector<CanvasRenderData> records = { Record(mesh, 0) };
                c.change(records[0]);
                // Read before TakeReferences, so the final comparison covers the whole cycle: the
                // reference is given back either by the gather or by GiveBack, and the count must
                // return to this value.
                const int32_t references = mesh.GetSharedMeshData().GetRefCount();
                TakeReferences(mesh, records);
                std::vector<CanvasBatchElement> elements(UI::kCanvasElementsPerRecord);
                CanvasGatherRange range;
                range.recordCount = 1;
                UI::GatherCanvasElements(records.data(), screenSpace, range, elements.data());
                const bool kept = screenSpace ? c.screenKept : c.worldKept;
                EXPECT_EQ(kept ? 1 : 0, range.visibleCount);
                GiveBack(elements.data(), range.visibleCount);
                EXPECT_EQ(references, mesh.GetSharedMeshData().GetRefCount()) << "a left-out element gives its reference back";
            }
    }

    TEST_F(CanvasGatherTest, SeveralRangesMergeIntoWhatOneRangeGathers)
    {
        Mesh& mesh = AddQuadMesh(1);
        std::vector<CanvasRenderData> records;
        for (int32_t i = 0; i < 9; ++i)
        {
            // The submesh counts run 1, 2, 3, 1, 2, 3, 1, 2, 3, which makes 18 elements, and the
            // left edges run from 0 to 160 in steps of 20.
            records.push_back(Record(mesh, float(i * 20), 1 + i % 3));
            // True for i = 1 and i = 5.
            if (i % 4 == 1)
                records.back().cull = 1;
        }
        struct Result
        {
            int32_t count;
            uint32_t vertices, indices;
            MinMaxAABB bounds;
            std::vector<float> lefts;
            std::vector<int32_t> indicesOfElements;
        };
        // The ranges are passed by value because the gather writes its results into them.
        // References are taken anew on each call, since each run uses them up.
        auto gather = [&](std::vector<CanvasGatherRange> ranges) {
            TakeReferences(mesh, records);
            std::vector<CanvasBatchElement> elements(records.size() * UI::kCanvasElementsPerRecord);
            for (CanvasGatherRange& range : ranges)
                UI::GatherCanvasElements(records.data(), true, range, elements.data());
            Result result;
            result.count = UI::MergeCanvasElements(ranges.data(), int32_t(ranges.size()), elements.data(), result.vertices, result.indices, result.bounds);
            for (int32_t i = 0; i < result.count; ++i)
            {
                // The left edge tells which record an element came from, so the list shows the
                // order as well as the selection.
                result.lefts.push_back(elements[i].rectLo[0]);
                result.indicesOfElements.push_back(elements[i].elementIndex);
            }
            GiveBack(elements.data(), result.count);
            return result;
        };
        const auto range = [](int32_t first, int32_t count) {
            CanvasGatherRange made;
            made.firstRecord = first;
            made.recordCount = count;
            return made;
        };
        const Result one = gather({ range(0, 9) });
        // The three ranges keep 1 + 3 = 4, 1 + 2 = 3 and 1 + 2 + 3 = 6 elements, so the merge has
        // to place them at 0, 4 and 7.
        const Result three = gather({ range(0, 3), range(3, 3), range(6, 3) });
        // Records 1 and 5 (2 and 3 submeshes) are culled: 18 - 5 elements.
        EXPECT_EQ(13, one.count);
        EXPECT_EQ(one.count, three.count);
        EXPECT_EQ(one.lefts, three.lefts);
        EXPECT_EQ(one.indicesOfElements, three.indicesOfElements);
        EXPECT_EQ(std::vector<int32_t>({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }), three.indicesOfElements);
        EXPECT_EQ(one.vertices, three.vertices);
        // Each kept element is a quad of 4 vertices.
        EXPECT_EQ(13u * 4u, three.vertices);
        EXPECT_EQ(one.indices, three.indices);
        EXPECT_EQ(0.0f, three.bounds.m_Min.x);
        // The last record starts at 8 * 20 = 160 and is 10 wide.
        EXPECT_EQ(170.0f, three.bounds.m_Max.x);
    }
}

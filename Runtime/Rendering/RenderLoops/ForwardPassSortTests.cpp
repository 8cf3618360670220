/*
 * Checks the two draw orders rule by rule, then sorts a list long enough to be partitioned. In the
 * rule tests each row changes a fresh SortPair, and CheckRows puts the pair to the comparator both
 * ways and to SortForwardPasses, expecting object 1 first. The pair ties under the rules before
 * the one a row is about, so the tables follow the comparators' order of tests.
 */
#include <gtest/gtest.h>
#include <functional>
#include <vector>
#include "Runtime/Rendering/RenderLoops/ForwardPassSort.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/Serialized/Shader.h"

namespace
{
// Two objects, a (object 1) and b (object 0): every row makes a draw first
// by its own rule while the object index, the last rule, says b.
struct SortPair
{
    // Both sides get equal values, so the pair ties in all but the object index. The node indices
    // differ, which keeps the transparent same-node rule out until a row gives both the same node.
    SortPair()
    {
        for (int i = 0; i < 2; ++i)
        {
            records[i] = RenderObjectData{};
            records[i].nodeIndex = uint32_t(i);
            records[i].queue = 2000;
            records[i].sortingGroupWord = kSortingGroupNone;
            nodes[i] = RenderNode{};
            nodes[i].data.lightmapIndex = 0xFFFF;
            nodes[i].data.dynamicLightmapIndex = 0xFFFF;
            entries[i] = ForwardPassEntry{ nullptr, uint32_t(i), 0 };
        }
    }
    // a sits in slot 1 and b in slot 0, so a rule that had no effect would let b win and fail the
    // row.
    RenderObjectData& ra() { return records[1]; }
    RenderObjectData& rb() { return records[0]; }
    RenderNode& na() { return nodes[1]; }
    RenderNode& nb() { return nodes[0]; }
    ForwardPassEntry& ea() { return entries[1]; }
    ForwardPassEntry& eb() { return entries[0]; }

    RenderObjectData records[2];
    RenderNode nodes[2];
    ForwardPassEntry entries[2];
};

// set writes the fields for one rule, often with a lower rule in b's favour to show that the
// earlier one decides; rule is the label shown on failure.
struct SortRow
{
    const char* rule;
    std::function<void(SortPair&)> set;
};

struct SortTestShaders
{
    SortTestShaders()
    {
        for (Shader*& shader : shaders)
            shader = static_cast<Shader*>(Object::Produce(&TypeRecords::Shader, 0, kMemShader, kCreateObjectDefault));
        // Instance IDs aren't known in advance, so the two are put in ascending order; the rows
        // count on shaders[0] having the lower one.
        if (shaders[1]->GetInstanceID() < shaders[0]->GetInstanceID())
            std::swap(shaders[0], shaders[1]);
    }
    ~SortTestShaders()
    {
        for (Shader* shader : shaders)
            DestroySingleObject(shader);
    }
    Shader* shaders[2];
};

void CheckRows(const std::vector<SortRow>& rows, bool opaque)
{
    for (const SortRow& row : rows)
    {
        SCOPED_TRACE(row.rule);
        SortPair pair;
        row.set(pair);
        // The coarse distance row needs distanceSort on; the transparent comparator doesn't read
        // it.
        const ForwardPassOrder order = { pair.records, pair.nodes, true };
        const auto less = opaque ? &ForwardOpaqueLess : &ForwardTransparentLess;
        EXPECT_TRUE(less(order, pair.ea(), pair.eb()));
        // The reverse question catches a comparator that answers true both ways.
        EXPECT_FALSE(less(order, pair.eb(), pair.ea()));
        // With b in front, the scan for ordered lists finds the pair out of order and the sort has
        // to swap it.
        ForwardPassEntry sorted[2] = { pair.eb(), pair.ea() };
        SortForwardPasses(sorted, 2, order, opaque);
        EXPECT_EQ(1u, sorted[0].objectIndex);
    }
}
}

TEST(ForwardPassSort, OpaqueRulesInOrder)
{
    // The rows' lambdas hold a reference to this, so it is declared before them and destroyed
    // after them.
    SortTestShaders shaders;
    // Distances matter by their top 8 bits: 1.0f and 4.0f fall into steps 0x3F and 0x40, so the
    // coarse rule decides, while -1.0f and -1.5f share 0xBF, so the later rules get their turn.
    const std::vector<SortRow> rows = {
        { "sorting key, over the queue", [](SortPair& p) { p.ra().sortingKey = 1; p.rb().sortingKey = 2; p.ra().queue = 3000; } },
        { "queue, over the first pass", [](SortPair& p) { p.ra().queue = 1000; p.eb().passWord = kPassWordFirstPass; } },
        { "first pass, over static batching", [](SortPair& p) { p.ea().passWord = kPassWordFirstPass; p.nb().data.staticBatchSubMeshCount = 1; } },
        { "a statically batched node first, over distance", [](SortPair& p) { p.na().data.staticBatchSubMeshCount = 1; p.ra().sortDistance = 100.0f; } },
        { "both batched: batch key", [](SortPair& p) { p.na().data.staticBatchSubMeshCount = p.nb().data.staticBatchSubMeshCount = 1; p.ra().batchKey = 1; p.rb().batchKey = 2; } },
        { "both batched: mesh batch value", [](SortPair& p) { p.na().data.staticBatchSubMeshCount = p.nb().data.staticBatchSubMeshCount = 1; p.na().meshBatchValue = -1; } },
        { "both batched: first sub-mesh", [](SortPair& p) { p.na().data.staticBatchSubMeshCount = p.nb().data.staticBatchSubMeshCount = 1; p.nb().data.staticBatchFirstSubMesh = 2; } },
        { "coarse distance, over the lightmap", [](SortPair& p) { p.ra().sortDistance = 1.0f; p.rb().sortDistance = 4.0f; p.na().data.lightmapIndex = 9; } },
        { "lightmap word, over the shader", [&shaders](SortPair& p) { p.na().data.lightmapIndex = 1; p.ra().shader = shaders.shaders[1]; p.rb().shader = shaders.shaders[0]; } },
        { "shader, over the batch key", [&shaders](SortPair& p) { p.ra().shader = shaders.shaders[0]; p.rb().shader = shaders.shaders[1]; p.ra().batchKey = 9; } },
        { "batch key, over the pass index", [](SortPair& p) { p.rb().batchKey = 2; p.ea().passWord = 3; } },
        { "pass index, over the sorting data", [](SortPair& p) { p.eb().passWord = 1; p.rb().sortingData = 5; } },
        { "sorting data descending, over the distance", [](SortPair& p) { p.ra().sortingData = 5; p.rb().sortDistance = -1.0f; p.ra().sortDistance = -1.5f; } },
        { "nearer first within a coarse step", [](SortPair& p) { p.ra().sortDistance = -1.0f; p.rb().sortDistance = -1.5f; p.nb().canvasBatchIndex = 4; } },
        { "canvas batch descending", [](SortPair& p) { p.na().canvasBatchIndex = 5; p.nb().canvasBatchIndex = 3; } },
    };
    CheckRows(rows, true);
}

TEST(ForwardPassSort, TransparentRulesInOrder)
{
    SortTestShaders shaders;
    // Distance sorts ascending, so farther means more negative: -5.0f draws before -1.0f, although
    // b's group word of 0 would win if groups came first. A word of 1u << 12 is group index 1 with
    // low bits of 0.
    const std::vector<SortRow> rows = {
        { "sorting key, over the queue", [](SortPair& p) { p.ra().sortingKey = 1; p.rb().sortingKey = 2; p.ra().queue = 3000; } },
        { "queue, over the distance", [](SortPair& p) { p.ra().queue = 1000; p.ra().sortDistance = 9.0f; } },
        { "farther first, over the sorting group", [](SortPair& p) { p.ra().sortDistance = -5.0f; p.rb().sortDistance = -1.0f; p.rb().sortingGroupWord = 0; } },
        { "a grouped entry before an ungrouped one, over the canvas", [](SortPair& p) { p.ra().sortingGroupWord = 1u << 12; p.na().canvasBatchIndex = 9; } },
        { "canvas batch ascending", [](SortPair& p) { p.nb().canvasBatchIndex = 3; p.eb().passWord = kPassWordFirstPass; } },
        { "same node, other material: material index", [](SortPair& p) {
             // The nodes must match and the batch keys differ for the material index to count. The
             // first-pass bit would put b in front if that rule came earlier.
             p.ra().nodeIndex = 0; p.ra().batchKey = 1; p.rb().batchKey = 2; p.rb().materialIndex = 1; p.eb().passWord = kPassWordFirstPass; } },
        { "first pass, over static batching", [](SortPair& p) { p.ea().passWord = kPassWordFirstPass; p.nb().data.staticBatchSubMeshCount = 1; } },
        { "a statically batched node first", [](SortPair& p) { p.na().data.staticBatchSubMeshCount = 1; p.na().data.lightmapIndex = 9; } },
        { "lightmap word, over the shader", [&shaders](SortPair& p) { p.na().data.lightmapIndex = 1; p.ra().shader = shaders.shaders[1]; p.rb().shader = shaders.shaders[0]; } },
        { "shader, over the batch key", [&shaders](SortPair& p) { p.ra().shader = shaders.shaders[0]; p.rb().shader = shaders.shaders[1]; p.ra().batchKey = 9; } },
        { "batch key, over the pass index", [](SortPair& p) { p.rb().batchKey = 2; p.ea().passWord = 3; } },
        { "pass index", [](SortPair& p) { p.eb().passWord = 1; } },
    };
    CheckRows(rows, false);
}

TEST(ForwardPassSort, EqualTransparentObjectsKeepTheirOrderAndLongListsSortWhole)
{
    // 200 equal objects (past the insertion-sort limit, through the
    // partitions) in reverse: they come out by object index.
    std::vector<RenderObjectData> records(200, RenderObjectData{});
    // The records keep node index 0, so one node serves all 200.
    std::vector<RenderNode> nodes(1, RenderNode{});
    std::vector<ForwardPassEntry> entries;
    for (uint32_t i = 0; i < 200; ++i)
    {
        records[i].sortingGroupWord = kSortingGroupNone;
        entries.push_back(ForwardPassEntry{ nullptr, 199 - i, 0 });
    }
    const ForwardPassOrder order = { records.data(), nodes.data(), true };
    SortForwardPasses(entries.data(), entries.size(), order, false);
    for (uint32_t i = 0; i < 200; ++i)
        EXPECT_EQ(i, entries[i].objectIndex);

    // Distances in a scrambled order: farther first throughout.
    for (uint32_t i = 0; i < 200; ++i)
    {
        // 73 and 200 share no factor, so the remainders take each value from 0 to 199 once: 0, 73,
        // 146, 19 and so on. Distinct distances leave one right result, from -199 at the front to
        // 0 at the end.
        records[i].sortDistance = -float((i * 73) % 200);
        entries[i] = ForwardPassEntry{ nullptr, i, 0 };
    }
    SortForwardPasses(entries.data(), entries.size(), order, false);
    for (uint32_t i = 0; i < 200; ++i)
        EXPECT_EQ(-float(199 - i), records[entries[i].objectIndex].sortDistance);
}

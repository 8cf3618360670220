// Transforms over their TransformHierarchy beside a naive reference that
// keeps local values per object and multiplies Matrix4x4f TRS products up
// the m_Father pointers: world position and matrix of the deepest node of a
// 64-deep chain and of every node of a 1,000-node wide tree (a root with 999
// children), and SetLocalPosition on that tree's root (the hierarchy marks
// the whole subtree; the reference only stores the value).
//
// Structural changes, reported per node moved or notified: SetParent of a
// 64-node subtree within one hierarchy (links only) and across two
// hierarchies (the nodes are copied), and SendTransformChanged over the
// 1,000-node tree, beside a pointer tree with children vectors whose move
// recomputes the world matrices of the subtree recursively.
//
// Change collection, reported per changed node: GetAndClearChangedTransforms
// over 1,000 queued hierarchies of 100 marked nodes each on the engine's job
// queue, beside a single-threaded walk of the same bits that hands the same
// batches of 32 to the same consumer. Re-marking between runs is not timed.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Jobs/WorkSplitting.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformChangeDispatch.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"

namespace
{
const int kChainDepth = 64;
const int kWideTreeSize = 1000;

struct NaiveNode
{
    Vector3f position;
    Quaternionf rotation;
    Vector3f scale;
    NaiveNode* m_Father;
};

Matrix4x4f NaiveLocalToWorld(const NaiveNode& node)
{
    Matrix4x4f result;
    result.SetTRS(node.position, node.rotation, node.scale);
    Matrix4x4f level;
    for (const NaiveNode* a = node.m_Father; a != nullptr; a = a->m_Father)
    {
        level.SetTRS(a->position, a->rotation, a->scale);
        MultiplyMatrices4x4(level, result, result);
    }
    return result;
}

// The same tree twice: as transforms in one hierarchy and as naive nodes.
struct Tree
{
    std::vector<Transform*> transforms;
    std::vector<NaiveNode> naive;
};

// A transform linked under the parent as loading links it; no hierarchy yet.
Transform* NewTransform(Transform* parent)
{
    Transform* transform = static_cast<Transform*>(ObjectFactoryOf<Transform>(kMemBaseObject, kCreateObjectDefault));
    transform->Reset();
    if (parent != nullptr)
    {
        parent->GetChildrenInternal().push_back(transform);
        transform->SetParentInternal(parent);
    }
    return transform;
}

// parentOf(i) for i >= 1; node 0 is the root. Made once per process (the
// object model is not started here, so nothing owns or destroys them).
template<class ParentOf>
Tree MakeTree(int size, ParentOf parentOf)
{
    Tree tree;
    tree.naive.resize(size);
    for (int i = 0; i < size; ++i)
        tree.transforms.push_back(NewTransform(i == 0 ? nullptr : tree.transforms[parentOf(i)]));
    tree.transforms[0]->RebuildHierarchy();
    for (int i = 0; i < size; ++i)
    {
        const float angle = 0.01f * float(i);
        const Vector3f position(1.0f, 0.5f * float(i % 7), -0.25f);
        const Quaternionf rotation(0.0f, std::sin(angle), 0.0f, std::cos(angle));
        const Vector3f scale(1.0f, 1.0f + 0.001f * float(i % 3), 1.0f);
        tree.transforms[i]->SetLocalTRS(position, rotation, scale);
        tree.naive[i] = NaiveNode{ position, tree.transforms[i]->GetLocalRotation(), scale, i == 0 ? nullptr : &tree.naive[parentOf(i)] };
    }
    return tree;
}

const Tree& Chain()
{
    static const Tree tree = MakeTree(kChainDepth, [](int i) { return i - 1; });
    return tree;
}

const Tree& WideTree()
{
    static const Tree tree = MakeTree(kWideTreeSize, [](int) { return 0; });
    return tree;
}

void BM_ChainDeepestPosition(benchmark::State& state)
{
    const Transform& deepest = *Chain().transforms.back();
    for (auto _ : state)
        benchmark::DoNotOptimize(deepest.GetPosition());
}

void BM_NaiveChainDeepestPosition(benchmark::State& state)
{
    const NaiveNode& deepest = Chain().naive.back();
    for (auto _ : state)
        benchmark::DoNotOptimize(NaiveLocalToWorld(deepest).GetPosition());
}

void BM_ChainDeepestMatrix(benchmark::State& state)
{
    const Transform& deepest = *Chain().transforms.back();
    Matrix4x4f matrix;
    for (auto _ : state)
    {
        deepest.GetLocalToWorldMatrix(matrix);
        benchmark::DoNotOptimize(matrix);
    }
}

void BM_NaiveChainDeepestMatrix(benchmark::State& state)
{
    const NaiveNode& deepest = Chain().naive.back();
    for (auto _ : state)
        benchmark::DoNotOptimize(NaiveLocalToWorld(deepest));
}

void BM_WideTreeAllPositions(benchmark::State& state)
{
    const Tree& tree = WideTree();
    for (auto _ : state)
    {
        for (const Transform* t : tree.transforms)
            benchmark::DoNotOptimize(t->GetPosition());
    }
}

void BM_NaiveWideTreeAllPositions(benchmark::State& state)
{
    const Tree& tree = WideTree();
    for (auto _ : state)
    {
        for (const NaiveNode& node : tree.naive)
            benchmark::DoNotOptimize(NaiveLocalToWorld(node).GetPosition());
    }
}

void BM_WideTreeAllMatrices(benchmark::State& state)
{
    const Tree& tree = WideTree();
    Matrix4x4f matrix;
    for (auto _ : state)
    {
        for (const Transform* t : tree.transforms)
        {
            t->GetLocalToWorldMatrix(matrix);
            benchmark::DoNotOptimize(matrix);
        }
    }
}

void BM_NaiveWideTreeAllMatrices(benchmark::State& state)
{
    const Tree& tree = WideTree();
    for (auto _ : state)
    {
        for (const NaiveNode& node : tree.naive)
            benchmark::DoNotOptimize(NaiveLocalToWorld(node));
    }
}

void BM_WideTreeRootSetLocalPosition(benchmark::State& state)
{
    Transform& root = *WideTree().transforms[0];
    float x = 0.0f;
    for (auto _ : state)
    {
        x = x == 0.0f ? 1.0f : 0.0f;
        root.SetLocalPosition(Vector3f(x, 0.0f, 0.0f));
    }
}

void BM_NaiveWideTreeRootSetLocalPosition(benchmark::State& state)
{
    NaiveNode& root = const_cast<NaiveNode&>(WideTree().naive[0]);
    float x = 0.0f;
    for (auto _ : state)
    {
        x = x == 0.0f ? 1.0f : 0.0f;
        root.position = Vector3f(x, 0.0f, 0.0f);
        benchmark::DoNotOptimize(root);
    }
}

// Structural changes --------------------------------------------------------

const int kMovedSubtreeSize = 64;

// The moving subtree: a top with 7 children of 8 children each.
Transform* NewMovedSubtree(Transform* parent)
{
    Transform* top = NewTransform(parent);
    for (int i = 0; i < 7; ++i)
    {
        Transform* middle = NewTransform(top);
        for (int j = 0; j < 8; ++j)
            NewTransform(middle);
    }
    return top;
}

// Two places for the subtree: within one hierarchy (under two children of
// one root) or across two (two roots).
struct MoveSetup
{
    Transform* places[2];
    Transform* subtree;
};

MoveSetup MakeMoveSetup(bool acrossHierarchies)
{
    MoveSetup setup;
    if (acrossHierarchies)
    {
        setup.places[0] = NewTransform(nullptr);
        setup.places[1] = NewTransform(nullptr);
        setup.places[1]->RebuildHierarchy();
    }
    else
    {
        Transform* root = NewTransform(nullptr);
        setup.places[0] = NewTransform(root);
        setup.places[1] = NewTransform(root);
    }
    setup.subtree = NewMovedSubtree(setup.places[0]);
    setup.places[0]->RebuildHierarchy();
    return setup;
}

void RunSetParent(benchmark::State& state, const MoveSetup& setup)
{
    int target = 1;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(setup.subtree->SetParent(setup.places[target], kLocalValuesStay));
        target ^= 1;
    }
    state.SetItemsProcessed(state.iterations() * kMovedSubtreeSize);
}

void BM_SetParentWithinHierarchy(benchmark::State& state)
{
    static const MoveSetup setup = MakeMoveSetup(false);
    RunSetParent(state, setup);
}

void BM_SetParentAcrossHierarchies(benchmark::State& state)
{
    static const MoveSetup setup = MakeMoveSetup(true);
    RunSetParent(state, setup);
}

void BM_WideTreeSendTransformChanged(benchmark::State& state)
{
    Transform& root = *WideTree().transforms[0];
    for (auto _ : state)
        root.SendTransformChanged(kPositionChanged);
    state.SetItemsProcessed(state.iterations() * kWideTreeSize);
}

// The reference: a pointer tree with children vectors and cached world matrices.
struct PointerNode
{
    Vector3f position;
    Quaternionf rotation;
    Vector3f scale;
    PointerNode* parent;
    std::vector<PointerNode*> children;
    Matrix4x4f world;
};

struct PointerTree
{
    std::vector<std::unique_ptr<PointerNode>> nodes;

    PointerNode* Add(PointerNode* parent, float seed)
    {
        nodes.push_back(std::make_unique<PointerNode>());
        PointerNode* node = nodes.back().get();
        node->position = Vector3f(1.0f, 0.5f * seed, -0.25f);
        node->rotation = Quaternionf(0.0f, std::sin(0.01f * seed), 0.0f, std::cos(0.01f * seed));
        node->scale = Vector3f(1.0f, 1.0f + 0.001f * seed, 1.0f);
        node->parent = parent;
        if (parent != nullptr)
            parent->children.push_back(node);
        return node;
    }
};

void RecomputeWorld(PointerNode& node)
{
    Matrix4x4f local;
    local.SetTRS(node.position, node.rotation, node.scale);
    if (node.parent != nullptr)
        MultiplyMatrices4x4(node.parent->world, local, node.world);
    else
        node.world = local;
    for (PointerNode* child : node.children)
        RecomputeWorld(*child);
}

void MovePointerNode(PointerNode& node, PointerNode& parent)
{
    std::vector<PointerNode*>& siblings = node.parent->children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), &node));
    parent.children.push_back(&node);
    node.parent = &parent;
    RecomputeWorld(node);
}

void BM_PointerTreeMoveSubtree(benchmark::State& state)
{
    static PointerTree tree;
    static PointerNode* places[2];
    static PointerNode* top = nullptr;
    if (top == nullptr)
    {
        PointerNode* root = tree.Add(nullptr, 0.0f);
        places[0] = tree.Add(root, 1.0f);
        places[1] = tree.Add(root, 2.0f);
        top = tree.Add(places[0], 3.0f);
        for (int i = 0; i < 7; ++i)
        {
            PointerNode* middle = tree.Add(top, float(i));
            for (int j = 0; j < 8; ++j)
                tree.Add(middle, float(j));
        }
        RecomputeWorld(*root);
    }
    int target = 1;
    for (auto _ : state)
    {
        MovePointerNode(*top, *places[target]);
        benchmark::DoNotOptimize(top->world);
        target ^= 1;
    }
    state.SetItemsProcessed(state.iterations() * kMovedSubtreeSize);
}

void BM_PointerTreeRecomputeWide(benchmark::State& state)
{
    static PointerTree tree;
    static PointerNode* root = nullptr;
    if (root == nullptr)
    {
        root = tree.Add(nullptr, 0.0f);
        for (int i = 1; i < kWideTreeSize; ++i)
            tree.Add(root, float(i % 7));
    }
    for (auto _ : state)
    {
        RecomputeWorld(*root);
        benchmark::DoNotOptimize(root->children.back()->world);
    }
    state.SetItemsProcessed(state.iterations() * kWideTreeSize);
}

// Change collection -------------------------------------------------------

const int kCollectedHierarchies = 1000;
const int kCollectedNodes = 100;

// A consumer that keeps per-job output, as real ones do.
struct alignas(64) JobSum
{
    uint64_t value;
};
JobSum s_JobSums[kMaxJobRangeCount];

void SumBatch(void*, uint32_t jobIndex, const TransformAccess* nodes, uint32_t count)
{
    uint64_t sum = 0;
    for (uint32_t i = 0; i < count; ++i)
        sum += uint64_t(nodes[i].index);
    s_JobSums[jobIndex].value += sum;
}

// Flat hierarchies (a root and 99 children, chain in slot order) queued on
// a dispatch of their own, every node interested in one system.
struct CollectionSetup
{
    TransformChangeDispatch dispatch;
    int32_t system;
    std::vector<TransformHierarchy*> hierarchies;

    CollectionSetup() : system(dispatch.RegisterSystem(kChangeKindPosition))
    {
        for (int i = 0; i < kCollectedHierarchies; ++i)
        {
            TransformHierarchy* h = TransformHierarchy::Create(kCollectedNodes);
            TransformHierarchy::TakeLeadingSlots(*h, kCollectedNodes);
            for (int node = 0; node < kCollectedNodes; ++node)
            {
                h->m_SubtreeSize[node] = node == 0 ? kCollectedNodes : 1;
                h->m_ChangedSystems[node] = 0;
                h->m_InterestedSystems[node] = 1u << system;
            }
            hierarchies.push_back(h);
        }
    }

    void MarkAll(benchmark::State& state)
    {
        state.PauseTiming();
        for (TransformHierarchy* h : hierarchies)
        {
            TransformHierarchy::MarkSubtree(*h, 0, 1u << system);
            dispatch.QueueHierarchy(*h);
        }
        state.ResumeTiming();
    }
};

CollectionSetup& Collection()
{
    static CollectionSetup setup;
    return setup;
}

void BM_GetAndClearChangedTransforms(benchmark::State& state)
{
    CollectionSetup& setup = Collection();
    for (auto _ : state)
    {
        setup.MarkAll(state);
        setup.dispatch.GetAndClearChangedTransforms(setup.system, &SumBatch, nullptr, nullptr);
    }
    benchmark::DoNotOptimize(s_JobSums);
    state.SetItemsProcessed(state.iterations() * kCollectedHierarchies * kCollectedNodes);
}

// The reference: the same bits walked and cleared on one thread.
void BM_SingleThreadedChangeWalk(benchmark::State& state)
{
    CollectionSetup& setup = Collection();
    const uint32_t bit = 1u << setup.system;
    for (auto _ : state)
    {
        setup.MarkAll(state);
        TransformAccess batch[TransformChangeDispatch::kCollectionBatchSize];
        uint32_t count = 0;
        for (TransformHierarchy* h : setup.hierarchies)
        {
            for (int32_t node = 0; node != -1; node = h->m_NextIndex[node])
            {
                if ((h->m_ChangedSystems[node] & bit) == 0)
                    continue;
                h->m_ChangedSystems[node] &= ~bit;
                batch[count++] = TransformAccess{ h, node };
                if (count == TransformChangeDispatch::kCollectionBatchSize)
                {
                    SumBatch(nullptr, 0, batch, count);
                    count = 0;
                }
            }
            h->m_PendingSystems &= ~bit;
            setup.dispatch.DequeueHierarchy(*h);
        }
        SumBatch(nullptr, 0, batch, count);
    }
    benchmark::DoNotOptimize(s_JobSums);
    state.SetItemsProcessed(state.iterations() * kCollectedHierarchies * kCollectedNodes);
}
}

TARVO_BENCHMARK_PROGRAM(TransformBenchmarks)
{
    BENCHMARK(BM_ChainDeepestPosition);
    BENCHMARK(BM_NaiveChainDeepestPosition);
    BENCHMARK(BM_ChainDeepestMatrix);
    BENCHMARK(BM_NaiveChainDeepestMatrix);
    BENCHMARK(BM_WideTreeAllPositions);
    BENCHMARK(BM_NaiveWideTreeAllPositions);
    BENCHMARK(BM_WideTreeAllMatrices);
    BENCHMARK(BM_NaiveWideTreeAllMatrices);
    BENCHMARK(BM_WideTreeRootSetLocalPosition);
    BENCHMARK(BM_NaiveWideTreeRootSetLocalPosition);
    BENCHMARK(BM_SetParentWithinHierarchy);
    BENCHMARK(BM_SetParentAcrossHierarchies);
    BENCHMARK(BM_PointerTreeMoveSubtree);
    BENCHMARK(BM_WideTreeSendTransformChanged);
    BENCHMARK(BM_PointerTreeRecomputeWide);
    BENCHMARK(BM_GetAndClearChangedTransforms)->UseRealTime();
    BENCHMARK(BM_SingleThreadedChangeWalk)->UseRealTime();
    StartBenchmarkEngine(argc, argv);
    CreateJobSystem();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DestroyJobSystem();
    return 0;
}

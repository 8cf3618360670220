// Transforms over their TransformHierarchy beside a naive reference that
// keeps local values per object and multiplies Matrix4x4f TRS products up
// the m_Father pointers: world position and matrix of the deepest node of a
// 64-deep chain and of every node of a 1,000-node wide tree (a root with 999
// children), and SetLocalPosition on that tree's root (the hierarchy marks
// the whole subtree; the reference only stores the value).
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Objects/Transform/Transform.h"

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

// parentOf(i) for i >= 1; node 0 is the root. Made once per process (the
// object model is not started here, so nothing owns or destroys them).
template<class ParentOf>
Tree MakeTree(int size, ParentOf parentOf)
{
    Tree tree;
    tree.naive.resize(size);
    for (int i = 0; i < size; ++i)
    {
        Transform* transform = static_cast<Transform*>(ObjectFactoryOf<Transform>(kMemBaseObject, kCreateObjectDefault));
        transform->Reset();
        tree.transforms.push_back(transform);
        if (i != 0)
        {
            Transform* parent = tree.transforms[parentOf(i)];
            parent->GetChildrenInternal().push_back(transform);
            transform->SetParentInternal(parent);
        }
    }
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
}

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

BENCHMARK_MAIN();

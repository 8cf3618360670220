// The UI toolkit's layout beside a native loop over the same rect
// transforms, in the same run. One rebuild, both axes, of a vertical layout
// group of 200 children, each with a layout element (the rebuild task's
// subtree walks, each child's size queries through its layout sources, the
// group's totals and placement through the rect transform setters), beside a
// loop that makes the same component queries per child and axis, the same
// totals and placement arithmetic, and sets the same anchors, sizes and
// positions through the native setters. The ratio of time follows.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <vector>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "bench/Support/BenchmarkScriptComponents.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Registration/RegistrationLists.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/UI/Layout/LayoutElement.h"
#include "Scripts/UI/Layout/LayoutRebuildTask.h"
#include "Scripts/UI/Layout/LinearLayoutGroup.h"
#include "Scripts/UI/UIScriptRegistration.h"

namespace
{
namespace TE = TarvoEngine;

constexpr const char* kLayoutBenchImage = "UILayoutBenchmarks.dll";
constexpr int32_t kLayoutBenchChildren = 200;
constexpr float kLayoutBenchSpacing = 2.0f;

struct LayoutBenchChild
{
    RectTransform* rect;
    GameObject* object;
    // Min, preferred and flexible per axis, as the child's element holds them.
    float sizes[2][3];
};

StaticRef<TE::RectTransform> s_LayoutBenchGroup;
RectTransform* s_LayoutBenchGroupRect = nullptr;
std::vector<LayoutBenchChild> s_LayoutBenchChildren;

template<class T>
T* LayoutBenchNativeOf(const Ref<TE::Object>& object)
{
    return static_cast<T*>(Scripting::GetWrapperNativePtr(ToScriptingObject(object.GetObject())));
}

// A 300 x 4000 group; children of min 10, preferred 18 and flexible 0 on
// both axes, so the column shrinks nothing and the width is the group's.
bool BuildLayoutBenchGroup()
{
    Ref<TE::GameObject> root = New<TE::GameObject>(String::NewFromUTF8("Group"));
    Ref<TE::RectTransform> group = root->AddComponent<TE::RectTransform>();
    group->set_sizeDelta(TE::Vector2(300, 4000));
    Ref<TarvoUI::VerticalLayoutGroup> column = root->AddComponent<TarvoUI::VerticalLayoutGroup>();
    column->set_spacing(kLayoutBenchSpacing);
    column->set_expandChildHeight(false);
    for (int32_t i = 0; i < kLayoutBenchChildren; ++i)
    {
        Ref<TE::GameObject> child = New<TE::GameObject>(String::NewFromUTF8("Row"));
        Ref<TE::RectTransform> rect = child->AddComponent<TE::RectTransform>();
        rect->SetParent(group, false);
        Ref<TarvoUI::LayoutElement> element = child->AddComponent<TarvoUI::LayoutElement>();
        element->set_minWidth(10);
        element->set_preferredWidth(18);
        element->set_flexibleWidth(0);
        element->set_minHeight(10);
        element->set_preferredHeight(18);
        element->set_flexibleHeight(0);
        s_LayoutBenchChildren.push_back({ LayoutBenchNativeOf<RectTransform>(rect), LayoutBenchNativeOf<GameObject>(child), { { 10, 18, 0 }, { 10, 18, 0 } } });
    }
    s_LayoutBenchGroup = group;
    s_LayoutBenchGroupRect = LayoutBenchNativeOf<RectTransform>(group);
    TarvoUI::LayoutRebuildTask::RebuildImmediately(group);
    const Rectf& last = s_LayoutBenchChildren.back().rect->GetRect();
    return last.height == 18 && last.width == 300;
}

void ScriptLayoutRebuild200(benchmark::State& state)
{
    const Ref<TE::RectTransform> group = s_LayoutBenchGroup;
    for (auto _ : state)
        TarvoUI::LayoutRebuildTask::RebuildImmediately(group);
}

// The behaviours of the child's object gathered into a reused list, as the
// script's typed component searches gather theirs.
void LayoutBenchSearch(const LayoutBenchChild& child, std::vector<Tarvo::Component*>& found)
{
    found.clear();
    for (int32_t i = 0; i < child.object->GetComponentCount(); ++i)
    {
        Tarvo::Component* component = child.object->GetComponentAt(i);
        if (component != nullptr && component->IsDerivedFrom(&TypeRecords::MonoBehaviour))
            found.push_back(component);
    }
    benchmark::DoNotOptimize(found.data());
}

// Per child and axis the script's rebuild searches the child's components
// twice in the size walk (sources, then group drivers) and once in the
// drive walk, and each of the group's three size queries searches them
// again, in the calculation and in the placement.
constexpr int32_t kLayoutBenchWalkSearches = 2;
constexpr int32_t kLayoutBenchDriveSearches = 1;
constexpr int32_t kLayoutBenchQuerySearches = 3;

const float* LayoutBenchQuery(const LayoutBenchChild& child, int32_t axis, int32_t searches, std::vector<Tarvo::Component*>& found)
{
    for (int32_t search = 0; search < searches; ++search)
        LayoutBenchSearch(child, found);
    return child.sizes[axis];
}

void NativeLayoutRebuild200(benchmark::State& state)
{
    std::vector<Tarvo::Component*> found;
    for (auto _ : state)
    {
        const Vector2f groupSize(s_LayoutBenchGroupRect->GetRect().width, s_LayoutBenchGroupRect->GetRect().height);
        for (int32_t axis = 0; axis < 2; ++axis)
        {
            const bool along = axis == 1;
            float totalMin = 0, totalPreferred = 0, totalFlexible = 0;
            for (const LayoutBenchChild& child : s_LayoutBenchChildren)
            {
                const float* sizes = LayoutBenchQuery(child, axis, kLayoutBenchWalkSearches + kLayoutBenchQuerySearches, found);
                if (along)
                {
                    totalMin += sizes[0] + kLayoutBenchSpacing;
                    totalPreferred += sizes[1] + kLayoutBenchSpacing;
                    totalFlexible += sizes[2];
                }
                else
                {
                    totalMin = std::max(sizes[0], totalMin);
                    totalPreferred = std::max(sizes[1], totalPreferred);
                    totalFlexible = std::max(std::max(sizes[2], 1.0f), totalFlexible);
                }
            }
            const float size = axis == 0 ? groupSize.x : groupSize.y;
            const float t = totalMin == totalPreferred ? 0.0f : std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
            float pos = 0;
            for (const LayoutBenchChild& child : s_LayoutBenchChildren)
            {
                const float* sizes = LayoutBenchQuery(child, axis, kLayoutBenchDriveSearches + kLayoutBenchQuerySearches, found);
                const float childSize = along ? sizes[0] + (sizes[1] - sizes[0]) * t : size;
                Vector2f anchorMin = child.rect->GetAnchorMin(), anchorMax = child.rect->GetAnchorMax();
                Vector2f sizeDelta = child.rect->GetSizeDelta(), position = child.rect->GetAnchoredPosition();
                anchorMin[axis] = anchorMax[axis] = along ? 1.0f : 0.0f;
                sizeDelta[axis] = childSize;
                const float pivot = child.rect->GetPivot()[axis];
                position[axis] = along ? -pos - (1.0f - pivot) * childSize : childSize * pivot;
                child.rect->SetAnchorMin(anchorMin);
                child.rect->SetAnchorMax(anchorMax);
                child.rect->SetSizeDelta(sizeDelta);
                child.rect->SetAnchoredPosition(position);
                if (along)
                    pos += childSize + kLayoutBenchSpacing;
            }
        }
    }
}
}

TARVO_BENCHMARK_PROGRAM(UILayoutBenchmarks)
{
    InstallRegistrationLists();
    StartScriptComponentBenchmark(argc, argv, kLayoutBenchImage);
    RegisterAllInternalCalls();
    if (RegisterUIScriptClasses() != 0)
    {
        std::fprintf(stderr, "the UI classes were refused\n");
        return 1;
    }
    ScriptFrameScope frame;
    const bool made = BuildLayoutBenchGroup();
    if (!made)
        std::printf("The group did not lay out its %d children; nothing is measured.\n", kLayoutBenchChildren);
    benchmark::Initialize(&argc, argv);
    if (made)
    {
        benchmark::RegisterBenchmark("ScriptLayoutRebuild200", ScriptLayoutRebuild200);
        benchmark::RegisterBenchmark("NativeLayoutRebuild200", NativeLayoutRebuild200);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (made)
    {
        std::printf("\nRatio of time (lower is faster):\n");
        PrintTimeRatio(reporter, "ScriptLayoutRebuild200", "NativeLayoutRebuild200");
    }
    benchmark::Shutdown();
    return 0;
}

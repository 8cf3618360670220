#pragma once
// "TarvoGame.SearchPath`1": a path as an immutable chain of steps, the last
// step first, with the total cost of the chain.
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionInterfaces.h"
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/Metadata/ScriptGenerics.h"
#include "Platform/ScriptRuntime/Corlib/Boxing/AsObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    template<class T>
    class SearchPath : public ScriptObject
    {
        TARVO_GENERIC_CLASS(SearchPath, ScriptObject, "SearchPath", GameTexts::kGameNamespace, KitTexts::kGameImage, T)
    public:
        void Ctor(const T& step, const Ref<SearchPath>& previous, double cost)
        {
            lastStep = step;
            previousSteps = previous;
            totalCost = cost;
        }
        void Ctor(const T& start) { lastStep = start; }

        Ref<SearchPath> AddStep(const T& step, double stepCost) { return New<SearchPath>(step, RefTo(this), totalCost + stepCost); }

        T get_LastStep() const { return lastStep; }
        Ref<SearchPath> get_PreviousSteps() const { return previousSteps; }
        double get_TotalCost() const { return totalCost; }

        // The steps from the last back to the first; Reset is not supported.
        Ref<IEnumerator> GetEnumerator()
        {
            for (Ref<SearchPath> path = RefTo(this); path != nullptr; path = path->previousSteps)
                co_yield AsObject(path->lastStep);
        }

        // Only members that do not name the class: an instance cannot look
        // itself up while it registers.
        static void RegisterScriptMembers(ScriptClassBuilder<SearchPath>& b)
        {
            b.Field("lastStep", &SearchPath::lastStep, kFieldPrivate)
                .Field("totalCost", &SearchPath::totalCost, kFieldPrivate)
                .template Method<&SearchPath::get_LastStep>("get_LastStep")
                .template Method<&SearchPath::get_TotalCost>("get_TotalCost")
                .template Method<&SearchPath::GetEnumerator>("GetEnumerator");
        }

    private:
        T lastStep{};
        Ref<SearchPath> previousSteps;
        double totalCost = 0;
    };
}

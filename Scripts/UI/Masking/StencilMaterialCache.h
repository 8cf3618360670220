#pragma once
// "TarvoUI.StencilMaterialCache": the stencil variants of materials that
// masks and masked graphics draw with, shared by every holder asking for the
// same state and destroyed when the last holder lets go.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/UI/UITexts.h"

namespace TarvoUI
{
    // The engine's stencil operations, comparisons and colour write masks
    // the masks use.
    namespace StencilState
    {
        constexpr int32_t kKeep = 0;
        constexpr int32_t kZero = 1;
        constexpr int32_t kReplace = 2;
        constexpr int32_t kEqual = 3;
        constexpr int32_t kAlways = 8;
        constexpr int32_t kColorAll = 15;
        constexpr int32_t kColorNone = 0;
    }

    class StencilMaterialEntry : public ScriptObject
    {
        TARVO_CLASS_NAMED(StencilMaterialEntry, ScriptObject, "StencilMaterialEntry", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        Ref<TarvoEngine::Material> baseMat;
        Ref<TarvoEngine::Material> customMat;
        int32_t count = 0;
        int32_t stencilId = 0;
        int32_t operation = StencilState::kKeep;
        int32_t compareFunction = StencilState::kAlways;
        int32_t readMask = 0;
        int32_t writeMask = 0;
        bool useAlphaClip = false;
        int32_t colorMask = 0;
    };

    class StencilMaterialCache : public ScriptObject
    {
        TARVO_CLASS_NAMED(StencilMaterialCache, ScriptObject, "StencilMaterialCache", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        // The base material itself for no stencil and all colours, for a
        // missing base, or for a base whose shader lacks a stencil property
        // (warned, naming the material and the property).
        static Ref<TarvoEngine::Material> Add(const Ref<TarvoEngine::Material>& baseMat, int32_t stencilId, int32_t operation, int32_t compareFunction,
            int32_t colorWriteMask, int32_t readMask, int32_t writeMask);
        static Ref<TarvoEngine::Material> Add(
            const Ref<TarvoEngine::Material>& baseMat, int32_t stencilId, int32_t operation, int32_t compareFunction, int32_t colorWriteMask)
        {
            return Add(baseMat, stencilId, operation, compareFunction, colorWriteMask, 255, 255);
        }
        // The old form: gives null and holds nothing.
        static Ref<TarvoEngine::Material> AddObsolete(const Ref<TarvoEngine::Material>&, int32_t) { return nullptr; }
        // One holder fewer; the variant goes with its last.
        static void Remove(const Ref<TarvoEngine::Material>& customMat);
        static void ClearAll();

        static Ref<List<Ref<StencilMaterialEntry>>> GetEntries();

    private:
        static inline StaticRef<List<Ref<StencilMaterialEntry>>> m_Entries;
    };
}

/*
 * Hands out copies of materials keyed by base and stencil state, with a holder count for each. Add
 * raises the count of an equal entry, or else builds, sets up and lists a new copy; Remove finds
 * the entry by that copy and destroys it at count zero. Both search the one static list from the
 * start. Counting goes by call, not by caller, so each Add that gave a variant needs its own
 * Remove.
 */
#include "Scripts/UI/Masking/StencilMaterialCache.h"

#include <string>
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Shader.h"
#include "Scripts/UI/Events/UIObjectCleanup.h"
#include "Scripts/UI/Masking/StencilProperties.h"

namespace TarvoUI
{
    namespace TE = TarvoEngine;

    namespace
    {
        // The stencil properties in the order they are tested and set.
        constexpr const char* kStencilPropertyNames[] = { StencilProperties::kStencilRef, StencilProperties::kStencilPass,
            StencilProperties::kStencilCompare, StencilProperties::kStencilReadMask, StencilProperties::kStencilWriteMask,
            StencilProperties::kColorWriteMask };
        // Sizes the value array in Add, which must stand in the same order as these names.
        constexpr int32_t kStencilPropertyCount = int32_t(sizeof(kStencilPropertyNames) / sizeof(kStencilPropertyNames[0]));

        int32_t PropertyId(const char* name) { return TE::Shader::PropertyToID(String::NewFromUTF8(name)); }

        std::string NameOf(const Ref<TE::Material>& material)
        {
            Ref<String> name = material->get_name();
            return name.IsNull() ? std::string() : std::string(name->ToUTF8().c_str());
        }

        // The first stencil property the material lacks; null when it has all.
        const char* MissingStencilProperty(const Ref<TE::Material>& material)
        {
            for (const char* name : kStencilPropertyNames)
                if (!material->HasProperty(PropertyId(name)))
                    return name;
            return nullptr;
        }
    }

    Ref<List<Ref<StencilMaterialEntry>>> StencilMaterialCache::GetEntries()
    {
        // The list is made on first use, so callers need no null check.
        if (m_Entries.Get().IsNull())
            m_Entries = New<List<Ref<StencilMaterialEntry>>>();
        return m_Entries.Get();
    }

    Ref<TE::Material> StencilMaterialCache::Add(const Ref<TE::Material>& baseMat, int32_t stencilId, int32_t operation, int32_t compareFunction,
        int32_t colorWriteMask, int32_t readMask, int32_t writeMask)
    {
        // Id 0 with colour mask 15 asks for no change, so the base serves as it is. Id 0 with
        // colour mask 0 still goes on to a variant, as does id 1 with 15.
        if ((stencilId <= 0 && colorWriteMask == StencilState::kColorAll) || baseMat == nullptr)
            return baseMat;
        // Tested before the search, so an unsuitable base gets no entry and each request for it
        // warns again.
        if (const char* missing = MissingStencilProperty(baseMat))
        {
            const std::string text = UITexts::kStencilPropertyMissingPrefix + NameOf(baseMat) + UITexts::kStencilPropertyMissingMiddle + missing;
            TE::Debug::LogWarningWithContext(String::NewFromUTF8(text.c_str()), baseMat);
            return baseMat;
        }
        Ref<List<Ref<StencilMaterialEntry>>> entries = GetEntries();
        for (int32_t i = 0; i < entries->get_Count(); ++i)
        {
            Ref<StencilMaterialEntry> e = entries->get_Item(i);
            // The alpha-clip flag is not compared because it follows from the operation and the
            // write mask, which are.
            if (e->baseMat == baseMat && e->stencilId == stencilId && e->operation == operation && e->compareFunction == compareFunction &&
                e->readMask == readMask && e->writeMask == writeMask && e->colorMask == colorWriteMask)
            {
                ++e->count;
                return e->customMat;
            }
        }

        Ref<StencilMaterialEntry> entry = New<StencilMaterialEntry>();
        entry->count = 1;
        entry->baseMat = baseMat;
        entry->customMat = New<TE::Material>(baseMat);
        entry->customMat->set_hideFlags(TE::HideFlags::HideAndDontSave);
        entry->stencilId = stencilId;
        entry->operation = operation;
        entry->compareFunction = compareFunction;
        entry->readMask = readMask;
        entry->writeMask = writeMask;
        entry->colorMask = colorWriteMask;
        // Clipping is for variants that alter the stencil: kReplace with write mask 255 turns it
        // on, kKeep with write mask 0 leaves it off.
        entry->useAlphaClip = operation != StencilState::kKeep && writeMask > 0;
        const std::string name = std::string(UITexts::kStencilVariantPrefix) + std::to_string(stencilId) + "/" + std::to_string(operation) + "/" +
            std::to_string(compareFunction) + " write " + std::to_string(writeMask) + " read " + std::to_string(readMask) + " colour " +
            std::to_string(colorWriteMask) + " clip " + (entry->useAlphaClip ? "on" : "off") + " (" + NameOf(baseMat) + ")";
        entry->customMat->set_name(String::NewFromUTF8(name.c_str()));

        // The order is that of kStencilPropertyNames, with the colour mask last, unlike this
        // method's parameters. All are plain integers, so a swap would compile and set the wrong
        // properties.
        const int32_t values[kStencilPropertyCount] = { stencilId, operation, compareFunction, readMask, writeMask, colorWriteMask };
        for (int32_t k = 0; k < kStencilPropertyCount; ++k)
            entry->customMat->SetInt(PropertyId(kStencilPropertyNames[k]), values[k]);
        // This property is optional: MissingStencilProperty does not ask for it, so it is looked
        // for here before being set.
        if (const int32_t clip = PropertyId(StencilProperties::kAlphaClip); entry->customMat->HasProperty(clip))
            entry->customMat->SetInt(clip, entry->useAlphaClip ? 1 : 0);
        // The keyword is switched explicitly both ways, so the result does not depend on the state
        // the copy began with.
        Ref<String> keyword = String::NewFromUTF8(StencilProperties::kAlphaClipKeyword);
        if (entry->useAlphaClip)
            entry->customMat->EnableKeyword(keyword);
        else
            entry->customMat->DisableKeyword(keyword);
        entries->Add(entry);
        return entry->customMat;
    }

    void StencilMaterialCache::Remove(const Ref<TE::Material>& customMat)
    {
        if (customMat == nullptr)
            return;
        Ref<List<Ref<StencilMaterialEntry>>> entries = GetEntries();
        for (int32_t i = 0; i < entries->get_Count(); ++i)
        {
            Ref<StencilMaterialEntry> e = entries->get_Item(i);
            // A material that no entry lists as its variant, such as an ordinary base that Add
            // gave back, runs through the loop without effect.
            if (e->customMat != customMat)
                continue;
            // With two holders the first call brings the count to 1 and the material stays; the
            // second reaches 0. Removing inside the loop skips no entry, because the method
            // returns right after.
            if (--e->count == 0)
            {
                UIObjectCleanup::DestroyNow(e->customMat);
                e->baseMat = nullptr;
                entries->RemoveAt(i);
            }
            return;
        }
    }

    // Destroys the variants whatever their counts. A holder calling Remove afterwards finds no
    // entry, so nothing is destroyed twice.
    void StencilMaterialCache::ClearAll()
    {
        Ref<List<Ref<StencilMaterialEntry>>> entries = GetEntries();
        for (int32_t i = 0; i < entries->get_Count(); ++i)
        {
            Ref<StencilMaterialEntry> e = entries->get_Item(i);
            UIObjectCleanup::DestroyNow(e->customMat);
            e->baseMat = nullptr;
        }
        entries->Clear();
    }
}

#pragma once
// "TarvoUI.FontRebuildTracker": per font, the enabled texts that use it, so
// that a rebuilt glyph texture refills exactly them. Subscribed to the
// engine's font-texture event exactly while some font is tracked.
#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"
#include "Platform/ScriptRuntime/Corlib/Collections/HashSet.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/Text/Font.h"
#include "Scripts/UI/UITexts.h"

namespace TarvoUI
{
    class Text;

    class FontRebuildTracker : public ScriptObject
    {
        TARVO_CLASS_NAMED(FontRebuildTracker, ScriptObject, "FontRebuildTracker", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        using TextSet = HashSet<Ref<Text>>;
        using Tracked = Dictionary<Ref<TarvoEngine::Font>, Ref<TextSet>>;

        // A missing text or one without font is ignored.
        static void TrackText(const Ref<Text>& text);
        static void UntrackText(const Ref<Text>& text);
        static void RebuildForFont(Ref<TarvoEngine::Font> font);

        static Ref<Tracked> GetTracked();

    private:
        static inline StaticRef<Tracked> m_Tracked;
        static inline StaticRef<TarvoEngine::Font::TextureRebuiltEvent> s_RebuildForFont;
    };
}

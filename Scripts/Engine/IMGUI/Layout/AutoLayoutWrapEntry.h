#pragma once
// "TarvoEngine.AutoLayoutWrapEntry": an entry whose height follows the
// width the horizontal pass gave it (word-wrapped text).
#include "Scripts/Engine/IMGUI/Layout/AutoLayoutEntry.h"

namespace TarvoEngine
{
    class GUIContent;

    class AutoLayoutWrapEntry : public AutoLayoutEntry
    {
        TARVO_CLASS_NAMED(AutoLayoutWrapEntry, AutoLayoutEntry, "AutoLayoutWrapEntry", "TarvoEngine", kEngineImage)
    public:
        void Ctor(const Ref<GUIStyle>& style, const Ref<GUIContent>& content, const Ref<Options>& options);

        void CalcWidth() override;
        void CalcHeight() override;

        // A private copy of the content given.
        Ref<GUIContent> content;
        // The height limits as the options left them.
        float forcedMinHeight = 0, forcedMaxHeight = 0;
    };
}

#pragma once
// "TarvoUI.TextFontSettings": a text element's font and layout settings as
// one serializable record. After loading, the size is brought into 0..300
// and the best-fit bounds around it.
#include <cstdint>
#include "Scripts/Engine/SerializationCallbackReceiver.h"
#include "Scripts/Engine/Text/Font.h"
#include "Scripts/UI/UITexts.h"

namespace TarvoUI
{
    class TextFontSettings : public ScriptObject, public TarvoEngine::ISerializationCallbackReceiver
    {
        TARVO_CLASS_NAMED(TextFontSettings, ScriptObject, "TextFontSettings", UITexts::kUINamespace, UITexts::kUIImage,
            TarvoEngine::ISerializationCallbackReceiver)
    public:
        // The largest font size a text takes.
        static constexpr int32_t kMaxFontSize = 300;

        void OnBeforeSerialize() override {}
        void OnAfterDeserialize() override;

        Ref<TarvoEngine::Font> m_Font;
        int32_t m_FontSize = 14;
        int32_t m_FontStyle = 0;
        bool m_BestFit = false;
        int32_t m_MinSize = 10;
        int32_t m_MaxSize = 40;
        int32_t m_Alignment = 0;
        bool m_AlignByGeometry = false;
        bool m_RichText = true;
        int32_t m_HorizontalOverflow = 0;
        int32_t m_VerticalOverflow = 0;
        float m_LineSpacing = 1.0f;
    };
}

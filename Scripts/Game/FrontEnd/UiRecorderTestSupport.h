#pragma once
// The game's tests' UI elements: the toolkit's text and image that report
// every write (the element's object name, then what was written) to the
// reporters a fixture sets, and then do what they always do. An image
// reports a sprite only when it changed, as it redraws only then.
#include <string>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Scripts/Engine/RectTransform.h"
#include "Scripts/Engine/UI/CanvasRenderer.h"
#include "Scripts/UI/Graphics/Image.h"
#include "Scripts/UI/Graphics/Text.h"
#include "Tests/Support/ScriptText.h"

namespace GameUiTests
{
    struct UiReporters
    {
        static inline void (*text)(const std::string& element, const Ref<String>& value) = nullptr;
        static inline void (*sprite)(const std::string& element, const Ref<TarvoEngine::Sprite>& sprite) = nullptr;
        static inline void (*colour)(const std::string& element, TarvoEngine::Color colour) = nullptr;
    };

    inline std::string ElementName(TarvoEngine::Component& element) { return ScriptText(element.get_gameObject()->get_name()); }

    inline void ReportColour(TarvoEngine::Component& element, TarvoEngine::Color colour)
    {
        if (UiReporters::colour)
            UiReporters::colour(ElementName(element), colour);
    }

    class RecordingText : public TarvoUI::Text
    {
        TARVO_CLASS_NAMED(RecordingText, TarvoUI::Text, "RecordingText", "GameUiTests", "GameUiTests.dll")
    public:
        void set_text(const Ref<String>& value) override
        {
            if (UiReporters::text)
                UiReporters::text(ElementName(*this), value);
            TarvoUI::Text::set_text(value);
        }

        void set_color(TarvoEngine::Color value) override
        {
            ReportColour(*this, value);
            TarvoUI::Text::set_color(value);
        }
    };

    class RecordingImage : public TarvoUI::Image
    {
        TARVO_CLASS_NAMED(RecordingImage, TarvoUI::Image, "RecordingImage", "GameUiTests", "GameUiTests.dll")
    public:
        void set_color(TarvoEngine::Color value) override
        {
            ReportColour(*this, value);
            TarvoUI::Image::set_color(value);
        }

        void SetAllDirty() override
        {
            if (m_Sprite.GetObject() != m_Reported.GetObject() && UiReporters::sprite)
                UiReporters::sprite(ElementName(*this), m_Sprite);
            m_Reported = m_Sprite;
            TarvoUI::Image::SetAllDirty();
        }

        Ref<TarvoEngine::Sprite> m_Reported;
    };

    inline void EnsureUiRecordersRegistered()
    {
        static const int32_t s_Errors = [] {
            ScriptRegistration r("GameUiTests.dll");
            r.Class<RecordingText>("GameUiTests", "RecordingText");
            r.Class<RecordingImage>("GameUiTests", "RecordingImage").Field("m_Reported", &RecordingImage::m_Reported, kFieldPrivate | kFieldNotSerialized);
            MonoScript::CreateForClass(RecordingText::StaticClass());
            MonoScript::CreateForClass(RecordingImage::StaticClass());
            return r.GetErrorCount();
        }();
        EXPECT_EQ(0, s_Errors);
    }

    // The graphic G on the object, made a UI element (a rect transform and
    // a canvas renderer).
    template<class G>
    Ref<G> AddUiElement(const Ref<TarvoEngine::GameObject>& object)
    {
        object->AddComponent<TarvoEngine::RectTransform>();
        object->AddComponent<TarvoEngine::CanvasRenderer>();
        return object->AddComponent<G>();
    }

    inline void ClearUiReporters()
    {
        UiReporters::text = nullptr;
        UiReporters::sprite = nullptr;
        UiReporters::colour = nullptr;
    }
}

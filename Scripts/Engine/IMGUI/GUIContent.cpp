#include "Scripts/Engine/IMGUI/GUIContent.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/IMGUI/IMGUITexts.h"
#include "Scripts/Engine/Rendering/Texture.h"

namespace TarvoEngine
{
    namespace
    {
        Ref<String> EmptyText() { return String::NewFromUTF8(""); }

        // The shared contents are made when the class is first used.
        Ref<GUIContent> Shared(StaticRef<GUIContent>& slot, const char* text)
        {
            if (!slot)
                slot = New<GUIContent>(String::NewFromUTF8(text));
            return slot;
        }
    }

    void GUIContent::Ctor()
    {
        m_Text = EmptyText();
        m_Tooltip = EmptyText();
    }

    void GUIContent::Ctor(const Ref<String>& text) { Ctor(text, nullptr, EmptyText()); }

    void GUIContent::Ctor(const Ref<String>& text, const Ref<Texture>& image, const Ref<String>& tooltip)
    {
        m_Text = text;
        m_Image = image;
        m_Tooltip = tooltip;
    }

    void GUIContent::Ctor(const Ref<GUIContent>& source) { Ctor(source->m_Text, source->m_Image, source->m_Tooltip); }

    Ref<GUIContent> GUIContent::get_none() { return Shared(s_None, IMGUITexts::kNoContentText); }

    Ref<GUIContent> GUIContent::Temp(const Ref<String>& text)
    {
        Ref<GUIContent> content = Shared(s_Text, "");
        content->m_Text = text;
        content->m_Tooltip = EmptyText();
        return content;
    }

    Ref<GUIContent> GUIContent::Temp(const Ref<Texture>& image)
    {
        Ref<GUIContent> content = Shared(s_Image, "");
        content->m_Image = image;
        content->m_Tooltip = EmptyText();
        return content;
    }

    Ref<Array<Ref<GUIContent>>> GUIContent::Temp(const Ref<Array<Ref<String>>>& texts)
    {
        const int64_t count = texts->GetLength();
        Ref<Array<Ref<GUIContent>>> contents = Array<Ref<GUIContent>>::New(count);
        for (int64_t i = 0; i < count; ++i)
            contents->Set(i, New<GUIContent>((*texts)[i]));
        return contents;
    }

    void GUIContent::ClearStaticCache()
    {
        Ref<GUIContent> text = Shared(s_Text, "");
        text->m_Text = nullptr;
        text->m_Tooltip = EmptyText();
        Ref<GUIContent> image = Shared(s_Image, "");
        image->m_Image = nullptr;
        image->m_Tooltip = EmptyText();
        Ref<GUIContent> textImage = Shared(s_TextImage, "");
        textImage->m_Text = nullptr;
        textImage->m_Image = nullptr;
    }
}

void RegisterGUIContentScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    using TextCall = Ref<GUIContent> (*)(const Ref<String>&);
    using ImageCall = Ref<GUIContent> (*)(const Ref<Texture>&);
    using TextsCall = Ref<Array<Ref<GUIContent>>> (*)(const Ref<Array<Ref<String>>>&);
    r.Class<GUIContent>("TarvoEngine", "GUIContent")
        .Field("m_Text", &GUIContent::m_Text, kFieldPrivate)
        .Field("m_Image", &GUIContent::m_Image, kFieldPrivate)
        .Field("m_Tooltip", &GUIContent::m_Tooltip, kFieldPrivate)
        .Method<static_cast<void (GUIContent::*)()>(&GUIContent::Ctor)>(".ctor")
        .Method<static_cast<void (GUIContent::*)(const Ref<String>&)>(&GUIContent::Ctor)>(".ctor")
        .Method<static_cast<void (GUIContent::*)(const Ref<String>&, const Ref<Texture>&, const Ref<String>&)>(&GUIContent::Ctor)>(".ctor")
        .Method<static_cast<void (GUIContent::*)(const Ref<GUIContent>&)>(&GUIContent::Ctor)>(".ctor")
        .Method<&GUIContent::get_text>("get_text")
        .Method<&GUIContent::set_text>("set_text")
        .Method<&GUIContent::get_image>("get_image")
        .Method<&GUIContent::set_image>("set_image")
        .Method<&GUIContent::get_tooltip>("get_tooltip")
        .Method<&GUIContent::set_tooltip>("set_tooltip")
        .Method<&GUIContent::get_none>("get_none")
        .Method<static_cast<TextCall>(&GUIContent::Temp)>("Temp")
        .Method<static_cast<ImageCall>(&GUIContent::Temp)>("Temp")
        .Method<static_cast<TextsCall>(&GUIContent::Temp)>("Temp")
        .Method<&GUIContent::ClearStaticCache>("ClearStaticCache");
}

// The internal calls of the script TextMesh, one pair per property. A null
// or destroyed receiver raises NullReferenceException with an empty message.
#include <algorithm>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/ScriptNatives.h"
#include "Runtime/TextRendering/TextMesh/TextMesh.h"
#include "Runtime/TextRendering/TextRenderingModule.h"

namespace
{
    using TextRendering::TextMesh;

    TextMesh& TextMeshOf(ScriptObject* self) { return TextRendering::GetNativeObjectOrThrow<TextMesh>(self); }

    template<class V, V (TextMesh::*Get)() const>
    V GetValue(ScriptObject* self)
    {
        return (TextMeshOf(self).*Get)();
    }

    template<class V, void (TextMesh::*Set)(V)>
    void SetValue(ScriptObject* self, V value)
    {
        (TextMeshOf(self).*Set)(value);
    }

    // Enum arguments are cut to the stored 16 bits.
    template<void (TextMesh::*Set)(int16_t)>
    void SetShort(ScriptObject* self, int32_t value)
    {
        (TextMeshOf(self).*Set)(int16_t(value));
    }

    template<int16_t (TextMesh::*Get)() const>
    int32_t GetShort(ScriptObject* self)
    {
        return (TextMeshOf(self).*Get)();
    }

    ScriptObject* GetText(ScriptObject* self) { return Bindings::NewString(TextMeshOf(self).GetText().c_str()); }
    void SetText(ScriptObject* self, ScriptObject* text) { TextMeshOf(self).SetText(Bindings::ToUTF8(text)); }
    ScriptObject* GetFont(ScriptObject* self) { return Bindings::WrapperOf(TextMeshOf(self).GetFont()); }
    void SetFont(ScriptObject* self, ScriptObject* font)
    {
        const TextRendering::Font* native = Bindings::NativeOrNull<TextRendering::Font>(font);
        TextMeshOf(self).SetFont(native != nullptr ? native->GetInstanceID() : 0);
    }

    uint8_t ColorByte(float value) { return uint8_t(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

    void GetColor(ScriptObject* self, ColorRGBAf* out)
    {
        const ColorRGBA32 color = TextMeshOf(self).GetColor();
        *out = ColorRGBAf(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
    }

    void SetColor(ScriptObject* self, ColorRGBAf* color)
    {
        TextMeshOf(self).SetColor(ColorRGBA32(ColorByte(color->r), ColorByte(color->g), ColorByte(color->b), ColorByte(color->a)));
    }
}

void RegisterTextMeshBindings()
{
    RegisterInternalCall("TarvoEngine.TextMesh::get_text", &GetText);
    RegisterInternalCall("TarvoEngine.TextMesh::set_text", &SetText);
    RegisterInternalCall("TarvoEngine.TextMesh::get_font", &GetFont);
    RegisterInternalCall("TarvoEngine.TextMesh::set_font", &SetFont);
    RegisterInternalCall("TarvoEngine.TextMesh::get_fontSize", &GetValue<int32_t, &TextMesh::GetFontSize>);
    RegisterInternalCall("TarvoEngine.TextMesh::set_fontSize", &SetValue<int32_t, &TextMesh::SetFontSize>);
    RegisterInternalCall("TarvoEngine.TextMesh::get_fontStyle", &GetValue<int32_t, &TextMesh::GetFontStyle>);
    RegisterInternalCall("TarvoEngine.TextMesh::set_fontStyle", &SetValue<int32_t, &TextMesh::SetFontStyle>);
    RegisterInternalCall("TarvoEngine.TextMesh::get_offsetZ", &GetValue<float, &TextMesh::GetOffsetZ>);
    RegisterInternalCall("TarvoEngine.TextMesh::set_offsetZ", &SetValue<float, &TextMesh::SetOffsetZ>);
    RegisterInternalCall("TarvoEngine.TextMesh::get_alignment", &GetShort<&TextMesh::GetAlignment>);
    RegisterInternalCall("TarvoEngine.TextMesh::set_alignment", &SetShort<&TextMesh::SetAlignment>);
    RegisterInternalCall("TarvoEngine.TextMesh::get_anchor", &GetShort<&TextMesh::GetAnchor>);
    RegisterInternalCall("TarvoEngine.TextMesh::set_anchor", &SetShort<&TextMesh::SetAnchor>);
    RegisterInternalCall("TarvoEngine.TextMesh::get_characterSize", &GetValue<float, &TextMesh::GetCharacterSize>);
    RegisterInternalCall("TarvoEngine.TextMesh::set_characterSize", &SetValue<float, &TextMesh::SetCharacterSize>);
    RegisterInternalCall("TarvoEngine.TextMesh::get_lineSpacing", &GetValue<float, &TextMesh::GetLineSpacing>);
    RegisterInternalCall("TarvoEngine.TextMesh::set_lineSpacing", &SetValue<float, &TextMesh::SetLineSpacing>);
    RegisterInternalCall("TarvoEngine.TextMesh::get_tabSize", &GetValue<float, &TextMesh::GetTabSize>);
    RegisterInternalCall("TarvoEngine.TextMesh::set_tabSize", &SetValue<float, &TextMesh::SetTabSize>);
    RegisterInternalCall("TarvoEngine.TextMesh::get_richText", &GetValue<bool, &TextMesh::GetRichText>);
    RegisterInternalCall("TarvoEngine.TextMesh::set_richText", &SetValue<bool, &TextMesh::SetRichText>);
    RegisterInternalCall("TarvoEngine.TextMesh::INTERNAL_get_color", &GetColor);
    RegisterInternalCall("TarvoEngine.TextMesh::INTERNAL_set_color", &SetColor);
}

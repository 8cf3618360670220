// The internal calls of the script TextMesh, one pair per property. A null
// or destroyed receiver raises NullReferenceException with an empty message.
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/TextRendering/ColorBytes.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/ScriptNatives.h"
#include "Runtime/TextRendering/TextMesh/TextMesh.h"
#include "Runtime/TextRendering/TextRenderingModule.h"

namespace TextMeshBindingCalls
{
    using TextRendering::TextMesh;

    // Each call below reaches its component through this function, so a bad receiver raises before
    // a getter or setter runs.
    TextMesh& TextMeshOf(ScriptObject* self) { return TextRendering::GetNativeObjectOrThrow<TextMesh>(self); }

    // The getter is a template argument, so each property gets a plain function of its own whose
    // address can be registered. V has to be exactly the getter's return type, or the member
    // pointer does not match.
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

    // Counterpart of SetShort. The stored 16 bits are widened with their sign, so -1 comes back as
    // -1. A value outside the range does not survive the round trip: 65537 is stored as 1 and read
    // as 1.
    template<int16_t (TextMesh::*Get)() const>
    int32_t GetShort(ScriptObject* self)
    {
        return (TextMeshOf(self).*Get)();
    }

    // Builds a new script string on each call. Because it is made from a C string, it ends at the
    // first zero byte.
    ScriptObject* GetText(ScriptObject* self) { return Bindings::NewString(TextMeshOf(self).GetText().c_str()); }
    // The component stores UTF-8, so the script string is converted before it is compared with the
    // old text.
    void SetText(ScriptObject* self, ScriptObject* text) { TextMeshOf(self).SetText(Bindings::ToUTF8(text)); }
    // Returns the font in use: with none assigned, that is the default font.
    ScriptObject* GetFont(ScriptObject* self) { return Bindings::WrapperOf(TextMeshOf(self).GetFont()); }
    void SetFont(ScriptObject* self, ScriptObject* font)
    {
        // A null font is accepted and becomes ID 0, which puts the component back on the default
        // font.
        const TextRendering::Font* native = Bindings::NativeOrNull<TextRendering::Font>(font);
        TextMeshOf(self).SetFont(native != nullptr ? native->GetInstanceID() : 0);
    }

    void GetColor(ScriptObject* self, ColorRGBAf* out)
    {
        // The receiver is resolved before out is written, so a raised exception leaves the
        // caller's colour untouched. Bytes map to the range 0 to 1; 51 becomes 0.2.
        const ColorRGBA32 color = TextMeshOf(self).GetColor();
        *out = ColorRGBAf(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
    }

    void SetColor(ScriptObject* self, ColorRGBAf* color)
    {
        // The conversion to bytes comes before the setter compares, so two colours that differ by
        // less than a byte step cause no rebuild. For the same reason a colour read back can
        // differ slightly from the one that was set.
        TextMeshOf(self).SetColor(TextRendering::ClampedColorBytes(*color));
    }
}

// Binds each script method name to its native function. The names are plain strings and the
// signatures are not compared with the script side here, so a renamed property or a changed
// parameter type has to be updated on both sides.
void RegisterTextMeshBindings()
{
    using TextRendering::TextMesh;
    RegisterInternalCall("TarvoEngine.TextMesh::get_text", &TextMeshBindingCalls::GetText);
    RegisterInternalCall("TarvoEngine.TextMesh::set_text", &TextMeshBindingCalls::SetText);
    RegisterInternalCall("TarvoEngine.TextMesh::get_font", &TextMeshBindingCalls::GetFont);
    RegisterInternalCall("TarvoEngine.TextMesh::set_font", &TextMeshBindingCalls::SetFont);
    // The type and the member are both spelled out, since neither can be deduced from a function
    // address.
    RegisterInternalCall("TarvoEngine.TextMesh::get_fontSize", &TextMeshBindingCalls::GetValue<int32_t, &TextMesh::GetFontSize>);
    RegisterInternalCall("TarvoEngine.TextMesh::set_fontSize", &TextMeshBindingCalls::SetValue<int32_t, &TextMesh::SetFontSize>);
    RegisterInternalCall("TarvoEngine.TextMesh::get_fontStyle", &TextMeshBindingCalls::GetValue<int32_t, &TextMesh::GetFontStyle>);
    RegisterInternalCall("TarvoEngine.TextMesh::set_fontStyle", &TextMeshBindingCalls::SetValue<int32_t, &TextMesh::SetFontStyle>);
    RegisterInternalCall("TarvoEngine.TextMesh::get_offsetZ", &TextMeshBindingCalls::GetValue<float, &TextMesh::GetOffsetZ>);
    RegisterInternalCall("TarvoEngine.TextMesh::set_offsetZ", &TextMeshBindingCalls::SetValue<float, &TextMesh::SetOffsetZ>);
    // Alignment and anchor use the Short variants: scripts pass 32-bit values, while the component
    // keeps 16.
    RegisterInternalCall("TarvoEngine.TextMesh::get_alignment", &TextMeshBindingCalls::GetShort<&TextMesh::GetAlignment>);
    RegisterInternalCall("TarvoEngine.TextMesh::set_alignment", &TextMeshBindingCalls::SetShort<&TextMesh::SetAlignment>);
    RegisterInternalCall("TarvoEngine.TextMesh::get_anchor", &TextMeshBindingCalls::GetShort<&TextMesh::GetAnchor>);
    RegisterInternalCall("TarvoEngine.TextMesh::set_anchor", &TextMeshBindingCalls::SetShort<&TextMesh::SetAnchor>);
    RegisterInternalCall("TarvoEngine.TextMesh::get_characterSize", &TextMeshBindingCalls::GetValue<float, &TextMesh::GetCharacterSize>);
    RegisterInternalCall("TarvoEngine.TextMesh::set_characterSize", &TextMeshBindingCalls::SetValue<float, &TextMesh::SetCharacterSize>);
    RegisterInternalCall("TarvoEngine.TextMesh::get_lineSpacing", &TextMeshBindingCalls::GetValue<float, &TextMesh::GetLineSpacing>);
    RegisterInternalCall("TarvoEngine.TextMesh::set_lineSpacing", &TextMeshBindingCalls::SetValue<float, &TextMesh::SetLineSpacing>);
    RegisterInternalCall("TarvoEngine.TextMesh::get_tabSize", &TextMeshBindingCalls::GetValue<float, &TextMesh::GetTabSize>);
    RegisterInternalCall("TarvoEngine.TextMesh::set_tabSize", &TextMeshBindingCalls::SetValue<float, &TextMesh::SetTabSize>);
    // The bool goes through the same templates as the numbers and needs no conversion.
    RegisterInternalCall("TarvoEngine.TextMesh::get_richText", &TextMeshBindingCalls::GetValue<bool, &TextMesh::GetRichText>);
    RegisterInternalCall("TarvoEngine.TextMesh::set_richText", &TextMeshBindingCalls::SetValue<bool, &TextMesh::SetRichText>);
    // Colours travel through a pointer to four floats instead of by value, so they have functions
    // of their own.
    RegisterInternalCall("TarvoEngine.TextMesh::INTERNAL_get_color", &TextMeshBindingCalls::GetColor);
    RegisterInternalCall("TarvoEngine.TextMesh::INTERNAL_set_color", &TextMeshBindingCalls::SetColor);
}

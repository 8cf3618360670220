/*
 * Forwards the script properties of a text component to native internal calls and lists the
 * accessors for the script runtime. Nothing is cached or checked on this side: a getter returns
 * what the native component answers, and a setter hands its argument straight on. Every accessor
 * keeps its call in a function-local static, built the first time that accessor runs and shared by
 * all instances, so the component itself travels as the first argument. Colour alone passes
 * through a pointer to a native struct instead of by value.
 */
#include "Scripts/Engine/Rendering/TextMesh.h"

#include <bit>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Text/Font.h"

namespace TarvoEngine
{
    Ref<String> TextMesh::get_text()
    {
        // The component is the first parameter of the C++ call type but does not appear in the
        // signature string, which lists declared parameters only: empty brackets here, one Ref
        // argument in the template.
        static ICall<Ref<String>(Ref<TextMesh>)> s_Call{ "TarvoEngine.TextMesh::get_text()" };
        return s_Call(this);
    }

    void TextMesh::set_text(const Ref<String>& value)
    {
        static ICall<void(Ref<TextMesh>, Ref<String>)> s_Call{ "TarvoEngine.TextMesh::set_text(System.String)" };
        // A null string is passed on as it is; no empty text is substituted here.
        s_Call(this, value);
    }

    Ref<Font> TextMesh::get_font()
    {
        static ICall<Ref<Font>(Ref<TextMesh>)> s_Call{ "TarvoEngine.TextMesh::get_font()" };
        // The fallback to the default font is not made here, so the result need not be the
        // reference last given to set_font.
        return s_Call(this);
    }

    void TextMesh::set_font(const Ref<Font>& value)
    {
        static ICall<void(Ref<TextMesh>, Ref<Font>)> s_Call{ "TarvoEngine.TextMesh::set_font(TarvoEngine.Font)" };
        s_Call(this, value);
    }

    int32_t TextMesh::get_fontSize()
    {
        static ICall<int32_t(Ref<TextMesh>)> s_Call{ "TarvoEngine.TextMesh::get_fontSize()" };
        return s_Call(this);
    }

    void TextMesh::set_fontSize(int32_t value)
    {
        static ICall<void(Ref<TextMesh>, int32_t)> s_Call{ "TarvoEngine.TextMesh::set_fontSize(System.Int32)" };
        // Zero and negative sizes are forwarded too; any limit has to come from the native side.
        s_Call(this, value);
    }

    int32_t TextMesh::get_fontStyle()
    {
        // The style crosses as the enum's plain integer, so callers see an int32_t and not a
        // FontStyle.
        static ICall<int32_t(Ref<TextMesh>)> s_Call{ "TarvoEngine.TextMesh::get_fontStyle()" };
        return s_Call(this);
    }

    void TextMesh::set_fontStyle(int32_t value)
    {
        // The string names the script enum while the C++ type passes int32_t. Writing System.Int32
        // here to match the C++ side would name a different signature.
        static ICall<void(Ref<TextMesh>, int32_t)> s_Call{ "TarvoEngine.TextMesh::set_fontStyle(TarvoEngine.FontStyle)" };
        s_Call(this, value);
    }

    float TextMesh::get_offsetZ()
    {
        static ICall<float(Ref<TextMesh>)> s_Call{ "TarvoEngine.TextMesh::get_offsetZ()" };
        return s_Call(this);
    }

    void TextMesh::set_offsetZ(float value)
    {
        static ICall<void(Ref<TextMesh>, float)> s_Call{ "TarvoEngine.TextMesh::set_offsetZ(System.Single)" };
        s_Call(this, value);
    }

    int32_t TextMesh::get_alignment()
    {
        static ICall<int32_t(Ref<TextMesh>)> s_Call{ "TarvoEngine.TextMesh::get_alignment()" };
        return s_Call(this);
    }

    void TextMesh::set_alignment(int32_t value)
    {
        // As with the font style, the enum type belongs in the string and its integer in the call;
        // the value is not range-checked first.
        static ICall<void(Ref<TextMesh>, int32_t)> s_Call{ "TarvoEngine.TextMesh::set_alignment(TarvoEngine.TextAlignment)" };
        s_Call(this, value);
    }

    int32_t TextMesh::get_anchor()
    {
        static ICall<int32_t(Ref<TextMesh>)> s_Call{ "TarvoEngine.TextMesh::get_anchor()" };
        return s_Call(this);
    }

    void TextMesh::set_anchor(int32_t value)
    {
        // TextAnchor is a different enum from the TextAlignment of set_alignment, though both
        // arrive as int32_t, so the compiler cannot catch the two being swapped.
        static ICall<void(Ref<TextMesh>, int32_t)> s_Call{ "TarvoEngine.TextMesh::set_anchor(TarvoEngine.TextAnchor)" };
        s_Call(this, value);
    }

    float TextMesh::get_characterSize()
    {
        static ICall<float(Ref<TextMesh>)> s_Call{ "TarvoEngine.TextMesh::get_characterSize()" };
        return s_Call(this);
    }

    void TextMesh::set_characterSize(float value)
    {
        // System.Single is the runtime's name for a 32-bit float, matching the float in the call
        // type.
        static ICall<void(Ref<TextMesh>, float)> s_Call{ "TarvoEngine.TextMesh::set_characterSize(System.Single)" };
        s_Call(this, value);
    }

    float TextMesh::get_lineSpacing()
    {
        static ICall<float(Ref<TextMesh>)> s_Call{ "TarvoEngine.TextMesh::get_lineSpacing()" };
        return s_Call(this);
    }

    void TextMesh::set_lineSpacing(float value)
    {
        static ICall<void(Ref<TextMesh>, float)> s_Call{ "TarvoEngine.TextMesh::set_lineSpacing(System.Single)" };
        s_Call(this, value);
    }

    float TextMesh::get_tabSize()
    {
        static ICall<float(Ref<TextMesh>)> s_Call{ "TarvoEngine.TextMesh::get_tabSize()" };
        return s_Call(this);
    }

    void TextMesh::set_tabSize(float value)
    {
        static ICall<void(Ref<TextMesh>, float)> s_Call{ "TarvoEngine.TextMesh::set_tabSize(System.Single)" };
        s_Call(this, value);
    }

    bool TextMesh::get_richText()
    {
        static ICall<bool(Ref<TextMesh>)> s_Call{ "TarvoEngine.TextMesh::get_richText()" };
        return s_Call(this);
    }

    void TextMesh::set_richText(bool value)
    {
        static ICall<void(Ref<TextMesh>, bool)> s_Call{ "TarvoEngine.TextMesh::set_richText(System.Boolean)" };
        s_Call(this, value);
    }

    Color TextMesh::get_color()
    {
        static ICall<void(Ref<TextMesh>, ColorRGBAf*)> s_Call{ "TarvoEngine.TextMesh::INTERNAL_get_color(TarvoEngine.Color&)" };
        // Receives the colour through the pointer below, so it must live until the call returns.
        ColorRGBAf native;
        s_Call(this, &native);
        // Reinterprets the bytes without converting channels; the build fails if the sizes of the
        // two colour types ever differ.
        return std::bit_cast<Color>(native);
    }

    void TextMesh::set_color(Color value)
    {
        static ICall<void(Ref<TextMesh>, ColorRGBAf*)> s_Call{ "TarvoEngine.TextMesh::INTERNAL_set_color(TarvoEngine.Color&)" };
        // The call wants a pointer to the native type, so the colour is converted into a local
        // first. That local dies on return, so the pointer is good only during the call.
        ColorRGBAf native = ToNative(value);
        s_Call(this, &native);
    }
}

void RegisterTextMeshScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    // Getters and setters are listed one by one, so a new property needs two entries here besides
    // its declarations in the header.
    r.Class<TextMesh>("TarvoEngine", "TextMesh")
        .TARVO_METHOD(TextMesh, get_text)
        .TARVO_METHOD(TextMesh, set_text)
        .TARVO_METHOD(TextMesh, get_font)
        .TARVO_METHOD(TextMesh, set_font)
        .TARVO_METHOD(TextMesh, get_fontSize)
        .TARVO_METHOD(TextMesh, set_fontSize)
        .TARVO_METHOD(TextMesh, get_fontStyle)
        .TARVO_METHOD(TextMesh, set_fontStyle)
        .TARVO_METHOD(TextMesh, get_offsetZ)
        .TARVO_METHOD(TextMesh, set_offsetZ)
        .TARVO_METHOD(TextMesh, get_alignment)
        .TARVO_METHOD(TextMesh, set_alignment)
        .TARVO_METHOD(TextMesh, get_anchor)
        .TARVO_METHOD(TextMesh, set_anchor)
        .TARVO_METHOD(TextMesh, get_characterSize)
        .TARVO_METHOD(TextMesh, set_characterSize)
        .TARVO_METHOD(TextMesh, get_lineSpacing)
        .TARVO_METHOD(TextMesh, set_lineSpacing)
        .TARVO_METHOD(TextMesh, get_tabSize)
        .TARVO_METHOD(TextMesh, set_tabSize)
        .TARVO_METHOD(TextMesh, get_richText)
        .TARVO_METHOD(TextMesh, set_richText)
        .TARVO_METHOD(TextMesh, get_color)
        .TARVO_METHOD(TextMesh, set_color);
}

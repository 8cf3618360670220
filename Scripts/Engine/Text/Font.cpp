/*
 * Connects the script Font class to the engine: the getters pass this font to native functions
 * bound by name, and InvokeTextureRebuilt_Internal carries the rebuild notice the other way, to
 * script handlers. Registration at the end makes the class and its nested delegate known to the
 * script runtime.
 */
#include "Scripts/Engine/Text/Font.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Rendering/Renderer.h"

namespace TarvoEngine
{
    Ref<Material> Font::get_material()
    {
        static ICall<Ref<Material>(Ref<Font>)> s_Call{ "TarvoEngine.Font::get_material()" };
        return s_Call(this);
    }

    bool Font::HasCharacter(char16_t character)
    {
        static ICall<bool(Ref<Font>, char16_t)> s_Call{ "TarvoEngine.Font::HasCharacter(System.Char)" };
        return s_Call(this, character);
    }

    bool Font::get_dynamic()
    {
        static ICall<bool(Ref<Font>)> s_Call{ "TarvoEngine.Font::get_dynamic()" };
        return s_Call(this);
    }

    int32_t Font::get_fontSize()
    {
        static ICall<int32_t(Ref<Font>)> s_Call{ "TarvoEngine.Font::get_fontSize()" };
        return s_Call(this);
    }

    void Font::InvokeTextureRebuilt_Internal(const Ref<Font>& font)
    {
        // Holds the delegate in a local, so a handler that adds or removes handlers while running
        // does not affect this call.
        if (const Ref<TextureRebuiltEvent> handlers = anyTextureChanged.Get())
            handlers->Invoke(font);
        // Checked after the static handlers, which therefore run even for a null font and receive
        // that null.
        if (font.IsNull())
            RaiseNullReferenceException();
        if (const Ref<TextureChangedHandler> callback = font->textureChanged)
            callback->Invoke();
    }
}

void RegisterFontScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    r.Class<Font>("TarvoEngine", "Font")
        .TARVO_METHOD(Font, get_material)
        .TARVO_METHOD(Font, HasCharacter)
        .TARVO_METHOD(Font, get_dynamic)
        .TARVO_METHOD(Font, get_fontSize)
        .TARVO_METHOD(Font, add_anyTextureChanged)
        .TARVO_METHOD(Font, remove_anyTextureChanged)
        .TARVO_METHOD(Font, InvokeTextureRebuilt_Internal);
    // Registered with an empty namespace because a nested type is found through its declaring
    // class, which DeclaredIn<Font> sets.
    ScriptClassBuilder<Font::TextureChangedHandler> handler = r.Class<Font::TextureChangedHandler>("", "TextureChangedHandler");
    handler.Parent<MulticastDelegate>().DeclaredIn<Font>();
    Font::TextureChangedHandler::RegisterScriptMembers(handler);
}

#pragma once
// "TarvoEngine.Font": a font's material, size and dynamic flag, whether it
// has a character, and the callbacks through which the engine tells scripts
// that a dynamic font's texture was rebuilt (its glyphs must be requested
// again). Bound by the text-rendering module's internal calls; a destroyed
// font raises NullReferenceException.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateOf.h"
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateTypes.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    class Material;

    class Font : public Object
    {
        TARVO_CLASS_NAMED(Font, Object, "Font", "TarvoEngine", kEngineImage)
    public:
        // "Font+TextureChangedHandler": the font's own callback, no
        // parameters, no result.
        class TextureChangedHandler : public DelegateOf<TextureChangedHandler, void()>
        {
            TARVO_CLASS_NAMED(TextureChangedHandler, MulticastDelegate, "TextureChangedHandler", "", kEngineImage)
        };
        using TextureRebuiltEvent = Action<Ref<Font>>;

        Ref<Material> get_material();
        bool HasCharacter(char16_t character);
        bool get_dynamic();
        int32_t get_fontSize();

        // Compare-and-swap retry loops; a handler of another delegate class
        // raises InvalidCastException.
        static void add_anyTextureChanged(const Ref<TextureRebuiltEvent>& handler) { CombineAtomically(anyTextureChanged, handler); }
        static void remove_anyTextureChanged(const Ref<TextureRebuiltEvent>& handler) { RemoveAtomically(anyTextureChanged, handler); }
        // Called by the engine by name after a dynamic font's texture was
        // rebuilt: the static handlers with the font, then (a null font
        // raises NullReferenceException) the font's own callback.
        static void InvokeTextureRebuilt_Internal(const Ref<Font>& font);

        static inline StaticRef<TextureRebuiltEvent> anyTextureChanged;
        Ref<TextureChangedHandler> textureChanged;
    };
}

class ScriptRegistration;

void RegisterFontScriptClasses(ScriptRegistration& r);

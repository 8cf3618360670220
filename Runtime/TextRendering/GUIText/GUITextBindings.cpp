// The internal calls of the script GUIText. A null or destroyed receiver
// raises NullReferenceException with an empty message.
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/TextRendering/ColorBytes.h"
#include "Runtime/TextRendering/GUIText/GUIText.h"
#include "Runtime/TextRendering/ScriptNatives.h"
#include "Runtime/TextRendering/TextRenderingModule.h"

namespace GUITextBindingCalls
{
    using TextRendering::GUIText;

    // The calls below reach the native object only through this function, so a bad receiver throws
    // before an argument is converted or a member changes.
    GUIText& GUITextOf(ScriptObject* self) { return TextRendering::GetNativeObjectOrThrow<GUIText>(self); }

    void SetText(ScriptObject* self, ScriptObject* text) { GUITextOf(self).SetText(Bindings::ToUTF8(text)); }
    // Reading the property has a side effect: the element may get its own material instance and
    // keep it for drawing.
    ScriptObject* GetMaterial(ScriptObject* self) { return Bindings::WrapperOf(GUITextOf(self).GetInstancedMaterial()); }

    void SetColor(ScriptObject* self, ColorRGBAf* color)
    {
        // The colour arrives as floats behind a pointer and is kept as one byte per channel, so a
        // script's exact values are not preserved.
        GUITextOf(self).SetColor(TextRendering::ClampedColorBytes(*color));
    }
}

void RegisterGUITextBindings()
{
    RegisterInternalCall("TarvoEngine.GUIText::set_text", &GUITextBindingCalls::SetText);
    RegisterInternalCall("TarvoEngine.GUIText::get_material", &GUITextBindingCalls::GetMaterial);
    RegisterInternalCall("TarvoEngine.GUIText::INTERNAL_set_color", &GUITextBindingCalls::SetColor);
}

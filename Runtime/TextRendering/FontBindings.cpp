// The internal calls of the script Font. A null or destroyed receiver
// raises NullReferenceException with an empty message.
#include "Runtime/TextRendering/TextRenderingModule.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/ScriptNatives.h"

namespace
{
    using TextRendering::Font;

    // Each binding below calls this first, so no native field is read before the receiver is
    // checked.
    Font& FontOf(ScriptObject* self) { return TextRendering::GetNativeObjectOrThrow<Font>(self); }

    // The cast resolves the PPtr to a live Material or to null; script sees null for a font that
    // has no material.
    ScriptObject* GetMaterial(ScriptObject* self) { return Bindings::WrapperOf(static_cast<Material*>(FontOf(self).m_DefaultMaterial)); }
    // A char16_t is one UTF-16 unit, so a character above U+FFFF cannot be asked for whole.
    bool HasCharacter(ScriptObject* self, char16_t character) { return FontOf(self).GetImpl().HasCharacter(character, 0, 0); }
    bool GetDynamic(ScriptObject* self) { return FontOf(self).GetImpl().IsDynamic(); }
    int32_t GetFontSize(ScriptObject* self) { return FontOf(self).m_FontSize; }
}

void RegisterFontBindings()
{
    // The string must match the script type and member; a property getter takes get_, so fontSize
    // is bound as get_fontSize.
    RegisterInternalCall("TarvoEngine.Font::get_material", &GetMaterial);
    RegisterInternalCall("TarvoEngine.Font::HasCharacter", &HasCharacter);
    RegisterInternalCall("TarvoEngine.Font::get_dynamic", &GetDynamic);
    RegisterInternalCall("TarvoEngine.Font::get_fontSize", &GetFontSize);
}

/*
 * Gives the script-side GUIStyleState its native record. Init creates the record and stores its
 * pointer in a field of the script object, Cleanup frees it, and the calls between them reach it
 * through that pointer. The background is held as an instance ID, so reading it means a lookup
 * that ends in a script wrapper. Registration binds the functions to the names that scripts call.
 */
#include "Runtime/IMGUI/Bindings/GUIStyleBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/IMGUI/Bindings/GUIStyleRecords.h"
#include "Runtime/IMGUI/Drawing/GUIStyleText.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Serialization/ValueTypes/GUIStyle.h"

// Named: the library is built in batches where file-local names meet.
namespace GUIStyleStateCalls
{
    GUIStyleState& State(ScriptObject* self) { return GUIRecord<GUIStyleState>(self); }

    void Init(ScriptObject* self)
    {
        if (self != nullptr)
            GUIRecordField<GUIStyleState>(self) = NewWithLabel<GUIStyleState>(kMemEditorGui);
    }

    void Cleanup(ScriptObject* self)
    {
        if (self == nullptr)
            return;
        // Taken by reference, so the null written after the delete lands in the script object's
        // own field and no stale pointer stays there.
        GUIStyleState*& record = GUIRecordField<GUIStyleState>(self);
        DeleteWithLabel(record, kMemEditorGui);
        record = nullptr;
    }

    void SetBackground(ScriptObject* self, ScriptObject* texture)
    {
        Texture* native = Bindings::NativeOrNull<Texture>(texture);
        // Stores 0 when no native texture is found, which clears the background.
        State(self).background = native != nullptr ? native->GetInstanceID() : 0;
    }

    ScriptObject* GetBackground(ScriptObject* self) { return Bindings::WrapperOf(ResolveGUITexture(State(self).background)); }

    // While a file loads only the loading-safe lookup may run.
    ScriptObject* GetBackgroundFromDeserialization(ScriptObject* self)
    {
        Object* object = GetObjectByInstanceID(State(self).background, true);
        // An instance ID may name an object of another type, so anything not derived from Texture
        // is returned as null.
        return Bindings::WrapperOf(object != nullptr && object->IsDerivedFrom(Texture::GetStaticTypeRecord()) ? object : nullptr);
    }

    // Copies the colour's value into the record; the pointer is not kept.
    void SetTextColor(ScriptObject* self, ColorRGBAf* color) { State(self).textColor = *color; }
}

void RegisterGUIStyleStateBindings()
{
    RegisterInternalCall("TarvoEngine.GUIStyleState::Init", &GUIStyleStateCalls::Init);
    RegisterInternalCall("TarvoEngine.GUIStyleState::Cleanup", &GUIStyleStateCalls::Cleanup);
    RegisterInternalCall("TarvoEngine.GUIStyleState::SetBackgroundInternal", &GUIStyleStateCalls::SetBackground);
    RegisterInternalCall("TarvoEngine.GUIStyleState::GetBackgroundInternal", &GUIStyleStateCalls::GetBackground);
    RegisterInternalCall("TarvoEngine.GUIStyleState::GetBackgroundInternalFromDeserialization", &GUIStyleStateCalls::GetBackgroundFromDeserialization);
    RegisterInternalCall("TarvoEngine.GUIStyleState::INTERNAL_set_textColor", &GUIStyleStateCalls::SetTextColor);
}

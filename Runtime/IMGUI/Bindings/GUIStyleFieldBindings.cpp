/*
 * Gives script access to the native style record that each GUIStyle wrapper points to with its
 * first field. Most calls resolve the wrapper to its record through Style, which raises for a null
 * wrapper or record, and then read or write one member. States and offsets are handed out as
 * addresses inside the record, so their wrappers are views that share its lifetime, while
 * assigning one copies the value and leaves those addresses valid. Init or InitCopy must have run
 * before the other calls on a wrapper, and Cleanup ends the record's life. The registering
 * function at the end ties each function to its script name.
 */
#include "Runtime/IMGUI/Bindings/GUIStyleBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/IMGUI/Bindings/GUIStyleRecords.h"
#include "Runtime/IMGUI/Measuring/GUIStyleMeasuring.h"
#include "Runtime/IMGUI/Resources/GUIResources.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Serialization/ValueTypes/GUIStyle.h"
#include "Runtime/TextRendering/Font.h"

// Named: the library is built in batches where file-local names meet.
namespace GUIStyleCalls
{
    // Every access below goes through this check, so the code after it can use the record without
    // testing for null.
    GUIStyle& Style(ScriptObject* self) { return GUIRecord<GUIStyle>(self); }

    // An index from script: outside its range it raises, naming it.
    int32_t CheckedIndex(int32_t index, int32_t count, const char* what)
    {
        // With a count of 4, index 4 raises "RectOffset index 4 is outside 0-3", and -1 is refused
        // in the same way. The callers index an array with the result at once, so they depend on
        // the raise not returning.
        if (index < 0 || index >= count)
            Scripting::RaiseExceptionFromName("System", "IndexOutOfRangeException", "%s index %d is outside 0-%d", what, index, count - 1);
        return index;
    }

    // Expects a wrapper without a record: the pointer in its first field is overwritten, and a
    // record already there would not be freed.
    void Init(ScriptObject* self)
    {
        if (self != nullptr)
            GUIRecordField<GUIStyle>(self) = NewWithLabel<GUIStyle>(kMemEditorGui);
    }

    // The source is resolved first, so a null other raises before anything is allocated. The new
    // record is copy constructed and belongs to self alone; changing one style later leaves the
    // other as it was.
    void InitCopy(ScriptObject* self, ScriptObject* other)
    {
        const GUIStyle& source = Style(other);
        if (self != nullptr)
            GUIRecordField<GUIStyle>(self) = NewWithLabel<GUIStyle>(kMemEditorGui, source);
    }

    // Deletes with the same memory label that Init and InitCopy allocate with; the labels have to
    // stay paired.
    void Cleanup(ScriptObject* self)
    {
        if (self == nullptr)
            return;
        // A reference to the wrapper's own field, so clearing it below reaches the wrapper. A
        // later call on it then raises "GetRef" instead of using a deleted record.
        GUIStyle*& record = GUIRecordField<GUIStyle>(self);
        DeleteWithLabel(record, kMemEditorGui);
        record = nullptr;
    }

    ScriptObject* GetName(ScriptObject* self) { return Bindings::NewString(Style(self).name.c_str()); }
    void SetName(ScriptObject* self, ScriptObject* name) { Style(self).name = Bindings::ToUTF8(name); }

    // Gives the address of the state within the style's record, not of a copy. Writes through it
    // change the style directly, and it is valid only until Cleanup deletes the record.
    void GetStyleStatePtr(ScriptObject* self, int32_t index, intptr_t* out)
    {
        GUIStyle& style = Style(self);
        *out = reinterpret_cast<intptr_t>(&style.states[CheckedIndex(index, kGUIStyleStateCount, "GUIStyleState")]);
    }

    // Copies the state's value into the style's own slot. The slot's address doesn't change, so a
    // wrapper made earlier for that state stays valid and sees the new values. The style, the
    // source and the index are all checked before the write.
    void AssignStyleState(ScriptObject* self, int32_t index, intptr_t source)
    {
        GUIStyle& style = Style(self);
        const GUIStyleState* state = reinterpret_cast<const GUIStyleState*>(source);
        if (state == nullptr)
            Scripting::RaiseNullException("GetRef");
        style.states[CheckedIndex(index, kGUIStyleStateCount, "GUIStyleState")] = *state;
    }

    // Like GetStyleStatePtr, for the offsets: the result points into the record and lives as long
    // as it does.
    void GetRectOffsetPtr(ScriptObject* self, int32_t index, intptr_t* out)
    {
        GUIStyle& style = Style(self);
        *out = reinterpret_cast<intptr_t>(&style.offsets[CheckedIndex(index, kGUIStyleOffsetCount, "RectOffset")]);
    }

    // A copy by value, as in AssignStyleState; the source may belong to another style, which keeps
    // its own offset.
    void AssignRectOffset(ScriptObject* self, int32_t index, intptr_t source)
    {
        GUIStyle& style = Style(self);
        const RectOffset* offset = reinterpret_cast<const RectOffset*>(source);
        if (offset == nullptr)
            Scripting::RaiseNullException("GetRef");
        style.offsets[CheckedIndex(index, kGUIStyleOffsetCount, "RectOffset")] = *offset;
    }

    // The member is a template argument, so each field gets a function of its own with a plain
    // signature, whose address can be registered.
    template<class T, T GUIStyle::*field>
    T GetField(ScriptObject* self)
    {
        return Style(self).*field;
    }

    template<class T, T GUIStyle::*field>
    void SetField(ScriptObject* self, T value)
    {
        Style(self).*field = value;
    }

    // Booleans are stored as 0 or 1.
    template<uint8_t GUIStyle::*field>
    bool GetFlag(ScriptObject* self)
    {
        return Style(self).*field != 0;
    }

    // Writes exactly 1 for true, while GetFlag takes any value other than 0 as true.
    template<uint8_t GUIStyle::*field>
    void SetFlag(ScriptObject* self, bool value)
    {
        Style(self).*field = value ? 1 : 0;
    }

    // Vectors go through a pointer to the caller's storage instead of a return value; SetVector
    // takes its value the same way.
    template<Vector2f GUIStyle::*field>
    void GetVector(ScriptObject* self, Vector2f* out)
    {
        *out = Style(self).*field;
    }

    template<Vector2f GUIStyle::*field>
    void SetVector(ScriptObject* self, Vector2f* value)
    {
        Style(self).*field = *value;
    }

    // The record keeps the font's instance ID, not a pointer, so the font is looked up again at
    // each get. Null is stored as 0.
    void SetFont(ScriptObject* self, ScriptObject* font)
    {
        TextRendering::Font* native = Bindings::NativeOrNull<TextRendering::Font>(font);
        Style(self).font = native != nullptr ? native->GetInstanceID() : 0;
    }

    ScriptObject* GetFont(ScriptObject* self) { return Bindings::WrapperOf(ResolveFont(Style(self).font)); }

    // While a file loads only the loading-safe lookup may run.
    ScriptObject* GetFontDuringLoadingThread(ScriptObject* self)
    {
        // An instance ID can belong to any kind of object, so the type is tested before the result
        // is passed off as a font; anything else gives null.
        Object* object = GetObjectByInstanceID(Style(self).font, true);
        return Bindings::WrapperOf(object != nullptr && object->IsDerivedFrom(TextRendering::Font::GetStaticTypeRecord()) ? object : nullptr);
    }

    // Takes no style: the default font is set for the styles as a whole, and null is passed on as
    // null.
    void SetDefaultFont(ScriptObject* font) { SetStyleDefaultFont(Bindings::NativeOrNull<TextRendering::Font>(font)); }
    // The script passes the record's address here, not the wrapper, so the check is GUIStyleAt's
    // instead of Style's.
    float GetLineHeightCall(intptr_t style) { return GetLineHeight(GUIStyleAt(style)); }
}

void RegisterGUIStyleBindings()
{
    RegisterInternalCall("TarvoEngine.GUIStyle::Init", &GUIStyleCalls::Init);
    RegisterInternalCall("TarvoEngine.GUIStyle::InitCopy", &GUIStyleCalls::InitCopy);
    RegisterInternalCall("TarvoEngine.GUIStyle::Cleanup", &GUIStyleCalls::Cleanup);
    RegisterInternalCall("TarvoEngine.GUIStyle::get_name", &GUIStyleCalls::GetName);
    RegisterInternalCall("TarvoEngine.GUIStyle::set_name", &GUIStyleCalls::SetName);
    RegisterInternalCall("TarvoEngine.GUIStyle::INTERNAL_CALL_GetStyleStatePtr", &GUIStyleCalls::GetStyleStatePtr);
    RegisterInternalCall("TarvoEngine.GUIStyle::AssignStyleState", &GUIStyleCalls::AssignStyleState);
    RegisterInternalCall("TarvoEngine.GUIStyle::INTERNAL_CALL_GetRectOffsetPtr", &GUIStyleCalls::GetRectOffsetPtr);
    RegisterInternalCall("TarvoEngine.GUIStyle::AssignRectOffset", &GUIStyleCalls::AssignRectOffset);
    // A getter and its setter must name the same member. Fields of one type share one signature,
    // so a mix-up among the int32_t fields would still compile.
    RegisterInternalCall("TarvoEngine.GUIStyle::get_imagePosition", &GUIStyleCalls::GetField<int32_t, &GUIStyle::imagePosition>);
    RegisterInternalCall("TarvoEngine.GUIStyle::set_imagePosition", &GUIStyleCalls::SetField<int32_t, &GUIStyle::imagePosition>);
    RegisterInternalCall("TarvoEngine.GUIStyle::get_alignment", &GUIStyleCalls::GetField<int32_t, &GUIStyle::alignment>);
    RegisterInternalCall("TarvoEngine.GUIStyle::set_alignment", &GUIStyleCalls::SetField<int32_t, &GUIStyle::alignment>);
    // The flags are bytes in the record but bool to script, so they need GetFlag and SetFlag;
    // GetField would expose the byte.
    RegisterInternalCall("TarvoEngine.GUIStyle::get_wordWrap", &GUIStyleCalls::GetFlag<&GUIStyle::wordWrap>);
    RegisterInternalCall("TarvoEngine.GUIStyle::set_wordWrap", &GUIStyleCalls::SetFlag<&GUIStyle::wordWrap>);
    RegisterInternalCall("TarvoEngine.GUIStyle::get_clipping", &GUIStyleCalls::GetField<int32_t, &GUIStyle::clipping>);
    RegisterInternalCall("TarvoEngine.GUIStyle::set_clipping", &GUIStyleCalls::SetField<int32_t, &GUIStyle::clipping>);
    RegisterInternalCall("TarvoEngine.GUIStyle::get_fixedWidth", &GUIStyleCalls::GetField<float, &GUIStyle::fixedWidth>);
    RegisterInternalCall("TarvoEngine.GUIStyle::set_fixedWidth", &GUIStyleCalls::SetField<float, &GUIStyle::fixedWidth>);
    RegisterInternalCall("TarvoEngine.GUIStyle::get_fixedHeight", &GUIStyleCalls::GetField<float, &GUIStyle::fixedHeight>);
    RegisterInternalCall("TarvoEngine.GUIStyle::set_fixedHeight", &GUIStyleCalls::SetField<float, &GUIStyle::fixedHeight>);
    RegisterInternalCall("TarvoEngine.GUIStyle::get_stretchWidth", &GUIStyleCalls::GetFlag<&GUIStyle::stretchWidth>);
    RegisterInternalCall("TarvoEngine.GUIStyle::set_stretchWidth", &GUIStyleCalls::SetFlag<&GUIStyle::stretchWidth>);
    RegisterInternalCall("TarvoEngine.GUIStyle::get_stretchHeight", &GUIStyleCalls::GetFlag<&GUIStyle::stretchHeight>);
    RegisterInternalCall("TarvoEngine.GUIStyle::set_stretchHeight", &GUIStyleCalls::SetFlag<&GUIStyle::stretchHeight>);
    RegisterInternalCall("TarvoEngine.GUIStyle::get_fontSize", &GUIStyleCalls::GetField<int32_t, &GUIStyle::fontSize>);
    RegisterInternalCall("TarvoEngine.GUIStyle::set_fontSize", &GUIStyleCalls::SetField<int32_t, &GUIStyle::fontSize>);
    RegisterInternalCall("TarvoEngine.GUIStyle::get_fontStyle", &GUIStyleCalls::GetField<int32_t, &GUIStyle::fontStyle>);
    RegisterInternalCall("TarvoEngine.GUIStyle::set_fontStyle", &GUIStyleCalls::SetField<int32_t, &GUIStyle::fontStyle>);
    RegisterInternalCall("TarvoEngine.GUIStyle::get_richText", &GUIStyleCalls::GetFlag<&GUIStyle::richText>);
    RegisterInternalCall("TarvoEngine.GUIStyle::set_richText", &GUIStyleCalls::SetFlag<&GUIStyle::richText>);
    RegisterInternalCall("TarvoEngine.GUIStyle::INTERNAL_get_contentOffset", &GUIStyleCalls::GetVector<&GUIStyle::contentOffset>);
    RegisterInternalCall("TarvoEngine.GUIStyle::INTERNAL_set_contentOffset", &GUIStyleCalls::SetVector<&GUIStyle::contentOffset>);
    RegisterInternalCall("TarvoEngine.GUIStyle::INTERNAL_get_Internal_clipOffset", &GUIStyleCalls::GetVector<&GUIStyle::clipOffset>);
    RegisterInternalCall("TarvoEngine.GUIStyle::INTERNAL_set_Internal_clipOffset", &GUIStyleCalls::SetVector<&GUIStyle::clipOffset>);
    RegisterInternalCall("TarvoEngine.GUIStyle::SetFontInternal", &GUIStyleCalls::SetFont);
    RegisterInternalCall("TarvoEngine.GUIStyle::GetFontInternal", &GUIStyleCalls::GetFont);
    RegisterInternalCall("TarvoEngine.GUIStyle::GetFontInternalDuringLoadingThread", &GUIStyleCalls::GetFontDuringLoadingThread);
    RegisterInternalCall("TarvoEngine.GUIStyle::SetDefaultFont", &GUIStyleCalls::SetDefaultFont);
    RegisterInternalCall("TarvoEngine.GUIStyle::Internal_GetLineHeight", &GUIStyleCalls::GetLineHeightCall);
}

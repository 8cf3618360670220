#include "Runtime/Scripting/Bindings/KeyboardBindings.h"

#include <memory>
#include "Platform/Host/InputSource.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"

namespace
{
    struct RecordDeleter
    {
        void operator()(OnScreenKeyboard* record) const { DeleteWithLabel(record, kMemInput); }
    };

    // The script keyboard's pointer field.
    OnScreenKeyboard*& RecordField(ScriptObject* self) { return *ScriptObjectFirstField<OnScreenKeyboard*>(ToScriptingObject(self)); }

    // Null for a null object or one whose record is gone.
    OnScreenKeyboard* RecordOf(ScriptObject* self) { return self != nullptr ? RecordField(self) : nullptr; }

    IKeyboardController* Controller() { return GetInputSourceOrHeadless().GetKeyboardController(); }

    // The controller when the object still has its record.
    IKeyboardController* ControllerFor(ScriptObject* self) { return RecordOf(self) != nullptr ? Controller() : nullptr; }

    // Stores the request and opens the system keyboard with it; the record
    // is the object's only once that succeeded.
    void ConstructorHelper(ScriptObject* self, KeyboardArguments* arguments, ScriptObject* text, ScriptObject* placeholder)
    {
        std::unique_ptr<OnScreenKeyboard, RecordDeleter> record(NewWithLabel<OnScreenKeyboard>(kMemInput));
        if (record == nullptr)
            return;
        record->keyboardType = static_cast<int32_t>(arguments->keyboardType);
        record->autocorrection = arguments->autocorrection != 0;
        record->multiline = arguments->multiline != 0;
        record->secure = arguments->secure != 0;
        record->alert = arguments->alert != 0;
        record->placeholder = Bindings::ToUTF8(placeholder);
        const core::string initialText = Bindings::ToUTF8(text);
        if (IKeyboardController* keyboard = Controller())
            keyboard->Open(*record, initialText.c_str());
        RecordField(self) = record.release();
    }

    // The system keyboard stays as it is; only the request goes.
    void Destroy(ScriptObject* self)
    {
        if (OnScreenKeyboard* record = RecordOf(self))
        {
            DeleteWithLabel(record, kMemInput);
            RecordField(self) = nullptr;
        }
    }

    ScriptObject* GetText(ScriptObject* self)
    {
        const IKeyboardController* keyboard = ControllerFor(self);
        return Bindings::NewString(keyboard != nullptr ? keyboard->GetText().c_str() : "");
    }

    void SetText(ScriptObject* self, ScriptObject* text)
    {
        if (IKeyboardController* keyboard = ControllerFor(self))
            keyboard->SetText(Bindings::ToUTF8(text).c_str());
    }

    template<bool (IKeyboardController::*State)() const>
    bool Read(ScriptObject* self)
    {
        const IKeyboardController* keyboard = ControllerFor(self);
        return keyboard != nullptr && (keyboard->*State)();
    }

    void SetActive(ScriptObject* self, bool active)
    {
        IKeyboardController* keyboard = ControllerFor(self);
        if (keyboard == nullptr)
            return;
        if (active)
            keyboard->Show();
        else
            keyboard->Hide();
    }

    void SetHideInput(bool hidden) { GetInputSourceOrHeadless().SetKeyboardInputHidden(hidden); }

    bool GetCanGetSelection() { return Controller() != nullptr; }

    // The shared controller's selection, whichever keyboard asks.
    void GetSelection(ScriptObject*, int32_t* start, int32_t* length)
    {
        *start = 0;
        *length = 0;
        if (const IKeyboardController* keyboard = Controller())
            keyboard->GetSelection(*start, *length);
    }
}

void RegisterKeyboardBindings()
{
    RegisterInternalCall("TarvoEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper", &ConstructorHelper);
    RegisterInternalCall("TarvoEngine.TouchScreenKeyboard::Destroy", &Destroy);
    RegisterInternalCall("TarvoEngine.TouchScreenKeyboard::get_text", &GetText);
    RegisterInternalCall("TarvoEngine.TouchScreenKeyboard::set_text", &SetText);
    RegisterInternalCall("TarvoEngine.TouchScreenKeyboard::get_active", &Read<&IKeyboardController::IsActive>);
    RegisterInternalCall("TarvoEngine.TouchScreenKeyboard::set_active", &SetActive);
    RegisterInternalCall("TarvoEngine.TouchScreenKeyboard::get_done", &Read<&IKeyboardController::IsDone>);
    RegisterInternalCall("TarvoEngine.TouchScreenKeyboard::get_wasCanceled", &Read<&IKeyboardController::WasCanceled>);
    RegisterInternalCall("TarvoEngine.TouchScreenKeyboard::set_hideInput", &SetHideInput);
    RegisterInternalCall("TarvoEngine.TouchScreenKeyboard::get_canGetSelection", &GetCanGetSelection);
    RegisterInternalCall("TarvoEngine.TouchScreenKeyboard::GetSelectionInternal", &GetSelection);
}

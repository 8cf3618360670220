/*
 * Wraps the static calls of the engine's Input class in virtual methods of a component, so a
 * module reads its input through an object that can be exchanged. InputModuleBase chooses that
 * object: its override when set, else a plain InputSource on the same game object. Nothing is
 * stored here, so each read asks the engine again and each setter changes the engine's own
 * setting.
 */
#pragma once
// "TarvoUI.InputSource": the input the modules read, forwarding to the
// engine's input service; a derived module may feed its own by overriding.
#include "Scripts/Engine/Input/Input.h"
#include "Scripts/UI/Events/UIComponent.h"

namespace TarvoUI
{
    class InputSource : public UIComponent
    {
        TARVO_CLASS_NAMED(InputSource, UIComponent, "InputSource", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        virtual Ref<String> get_compositionString() { return TarvoEngine::Input::get_compositionString(); }
        virtual TarvoEngine::IMECompositionMode get_imeCompositionMode() { return TarvoEngine::Input::get_imeCompositionMode(); }
        // The setting belongs to the engine and not to this component, so a change made through
        // one instance is seen through any other that forwards.
        virtual void set_imeCompositionMode(TarvoEngine::IMECompositionMode value) { TarvoEngine::Input::set_imeCompositionMode(value); }
        virtual TarvoEngine::Vector2 get_compositionCursorPos() { return TarvoEngine::Input::get_compositionCursorPos(); }
        virtual void set_compositionCursorPos(TarvoEngine::Vector2 value) { TarvoEngine::Input::set_compositionCursorPos(value); }
        virtual bool get_mousePresent() { return TarvoEngine::Input::get_mousePresent(); }
        virtual bool GetMouseButtonDown(int32_t button) { return TarvoEngine::Input::GetMouseButtonDown(button); }
        virtual bool GetMouseButtonUp(int32_t button) { return TarvoEngine::Input::GetMouseButtonUp(button); }
        virtual bool GetMouseButton(int32_t button) { return TarvoEngine::Input::GetMouseButton(button); }
        // The engine reports three coordinates and the modules work with two, so z is dropped:
        // (120, 45, 0) becomes (120, 45).
        virtual TarvoEngine::Vector2 get_mousePosition()
        {
            TarvoEngine::Vector3 position = TarvoEngine::Input::get_mousePosition();
            return TarvoEngine::Vector2(position.x, position.y);
        }
        virtual TarvoEngine::Vector2 get_mouseScrollDelta() { return TarvoEngine::Input::get_mouseScrollDelta(); }
        virtual bool get_touchSupported() { return TarvoEngine::Input::get_touchSupported(); }
        virtual int32_t get_touchCount() { return TarvoEngine::Input::get_touchCount(); }
        // The index is passed on unchecked. Callers keep it from 0 to get_touchCount() - 1.
        virtual TarvoEngine::Touch GetTouch(int32_t index) { return TarvoEngine::Input::GetTouch(index); }
        virtual float GetAxisRaw(const Ref<String>& axisName) { return TarvoEngine::Input::GetAxisRaw(axisName); }
        virtual bool GetButtonDown(const Ref<String>& buttonName) { return TarvoEngine::Input::GetButtonDown(buttonName); }
    };
}

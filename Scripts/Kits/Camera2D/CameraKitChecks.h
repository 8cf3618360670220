#pragma once
// "Camera2DKit.CameraKitChecks": the reference and value checks the camera
// kit's classes share.
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Kits/KitTexts.h"

namespace Camera2DKit
{
    class CameraKitChecks : public ScriptObject
    {
        TARVO_CLASS_NAMED(CameraKitChecks, ScriptObject, "CameraKitChecks", "Camera2DKit", KitTexts::kGameImage)
    public:
        // True for null and for a destroyed engine object; false for any
        // other reference, engine object or not.
        static bool IsNullOrDestroyed(const Ref<ScriptObject>& reference);
        static bool IsValidPixelsPerUnit(float value);
        // Raises InvalidOperationException when the value is not valid.
        static void RequireValidPixelsPerUnit(float value);
        // Outside play mode raises InvalidOperationException with the message,
        // or the kit's default one when it is null or empty.
        static void RequirePlayMode(const Ref<String>& message);
    };

    // Raises the argument error E with the kit's message, naming the parameter.
    template<class E>
    [[noreturn]] void RaiseKitArgumentError(const char* message, const char* parameter)
    {
        Raise(New<E>(String::NewFromUTF8(message), String::NewFromUTF8(parameter)));
    }
}

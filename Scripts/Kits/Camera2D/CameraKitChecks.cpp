/*
 * Tests references, pixel densities and play mode for the kit; the Require functions return
 * normally on success and raise otherwise.
 */
#include "Scripts/Kits/Camera2D/CameraKitChecks.h"

#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Kits/KitPlayMode.h"

namespace Camera2DKit
{
    bool CameraKitChecks::IsNullOrDestroyed(const Ref<ScriptObject>& reference)
    {
        if (!reference)
            return true;
        Ref<TarvoEngine::Object> engineObject = As<TarvoEngine::Object>(reference);
        // The cast gives null for a reference that is no engine object, which makes the result
        // false; a destroyed engine object is still a non-null reference but converts to false.
        return engineObject && !TarvoEngine::Object::op_Implicit(engineObject);
    }

    bool CameraKitChecks::IsValidPixelsPerUnit(float value)
    {
        // NaN fails the first comparison and is therefore invalid.
        return value > 0.0f && !TarvoEngine::Mathf::Approximately(value, 0.0f);
    }

    void CameraKitChecks::RequireValidPixelsPerUnit(float value)
    {
        if (!IsValidPixelsPerUnit(value))
            Raise(New<InvalidOperationException>(String::NewFromUTF8(KitTexts::kInvalidPixelsPerUnit)));
    }

    void CameraKitChecks::RequirePlayMode(const Ref<String>& message)
    {
        if (KitPlayMode::IsPlaying())
            return;
        Ref<String> text = message && message->GetLength() > 0 ? message : String::NewFromUTF8(KitTexts::kPlayModeRequired);
        Raise(New<InvalidOperationException>(text));
    }
}

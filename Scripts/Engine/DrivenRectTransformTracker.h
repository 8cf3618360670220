#pragma once
// "TarvoEngine.DrivenRectTransformTracker": records which layout driver
// drives which rect transform properties, for the editor's undo. The player
// records nothing, so every operation does nothing.
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    struct DrivenRectTransformTracker
    {
        TARVO_STRUCT_NAMED(DrivenRectTransformTracker, "DrivenRectTransformTracker", "TarvoEngine", kEngineImage)
        void Add(const Ref<Object>& driver, const Ref<Object>& rectTransform, int32_t drivenProperties)
        {
            (void)driver;
            (void)rectTransform;
            (void)drivenProperties;
        }
        void Clear() {}
        static void StopRecordingUndo() {}
        static void StartRecordingUndo() {}
    };
}

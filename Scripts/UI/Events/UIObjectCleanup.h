#pragma once
// "TarvoUI.UIObjectCleanup": how the toolkit destroys the objects it made
// for itself (the masks' materials and helpers). While playing, a game
// object leaves its parent at once, so layout and masking no longer see
// it, and goes at the end of the frame.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/UI/UITexts.h"

namespace TarvoUI
{
    class UIObjectCleanup : public ScriptObject
    {
        TARVO_CLASS_NAMED(UIObjectCleanup, ScriptObject, "UIObjectCleanup", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        // Nothing for a missing object. Playing: a game object is first
        // detached, then the object is destroyed at the end of the frame;
        // otherwise it is destroyed at once.
        static void Destroy(const Ref<TarvoEngine::Object>& object);
        // Nothing for a missing object; at once in the editor, else at the
        // end of the frame.
        static void DestroyNow(const Ref<TarvoEngine::Object>& object);
    };
}

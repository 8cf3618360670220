/*
 * Pairs an object's active state with an animator trigger to show or hide a panel; an object
 * without an Animator only changes its active state. A target's opening can also be deferred, as a
 * call by method name.
 */
#include "Scripts/Game/Panels/PanelTargets.h"

#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Game/Panels/PanelManager.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        void SetTrigger(const Ref<GameObject>& panel, const char* trigger)
        {
            if (Ref<Animator> animator = panel->GetComponent<Animator>())
                animator->SetTrigger(String::NewFromUTF8(trigger));
        }
    }

    void OpenLater(const Ref<MonoBehaviour>& target) { target->Invoke(String::NewFromUTF8(GameTexts::kPanelOpenMethodName), 0.0f); }

    void PanelShow::Open()
    {
        // Activated first, so that the trigger is set on an animator whose object is already
        // active.
        get_gameObject()->SetActive(true);
        SetTrigger(get_gameObject(), GameTexts::kPanelOpenTrigger);
    }

    void PanelHide::Open()
    {
        SetTrigger(get_gameObject(), GameTexts::kPanelCloseTrigger);
        get_gameObject()->SetActive(false);
    }

    void PreviewOpener::Open() { PanelManager::ShowScreenshotPreview(); }
}

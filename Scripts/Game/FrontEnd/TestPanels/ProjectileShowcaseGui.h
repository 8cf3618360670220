#pragma once
// "TarvoGame.ProjectileShowcaseGui": the projectile showcase's panel, laid
// out for a 1920 × 1080 reference screen and scaled to the real one:
// previous and next buttons that step the launcher and a label naming the
// current projectile's two effects. The launcher asks it whether the
// pointer is over its buttons (tested in reference units, unscaled) before
// it fires.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoEngine
{
    class GUISkin;
}

namespace TarvoGame
{
    class ProjectileLauncher;

    class ProjectileShowcaseGui : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ProjectileShowcaseGui, TarvoEngine::MonoBehaviour, "ProjectileShowcaseGui", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void OnGUI();
        // The current projectile's two effect names, from the launcher.
        void RefreshNames();
        // The same, for callers outside the panel.
        void RefreshShownNames() { RefreshNames(); }
        bool IsPointerOverButtons();
        // The reference screen's scale onto the real one, into guiScale.
        void UpdateScale();
        TarvoEngine::Rect NextButtonRect() const;

        Ref<TarvoEngine::GUISkin> guiSkin;
        TarvoEngine::Rect buttonRect;
        float buttonSpacing = 0.0f;
        TarvoEngine::Rect labelRect;
        Ref<String> firstEffectName;
        Ref<String> secondEffectName;
        Ref<ProjectileLauncher> shooter;
        float referenceWidth = 1920.0f;
        float referenceHeight = 1080.0f;
        TarvoEngine::Vector3 guiScale;
    };
}

#pragma once
// The projectile showcase's tools. `ProjectileLauncher` fires the selected
// projectile prefab from its muzzle towards the point a click's ray hits
// (within 100 units), unless the click is over its panel's buttons; the
// arrow keys, A and D and the panel step through the prefabs.
// `ShowcaseProjectile` is the projectiles' impact: at its first collision
// it shows its first effect at the contact, turned from up onto the hit
// normal it was given, and its second where it is, and goes.
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/RaycastHit.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoEngine
{
    class Collision;
}

namespace TarvoGame
{
    class ProjectileShowcaseGui;

    class ProjectileLauncher : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ProjectileLauncher, TarvoEngine::MonoBehaviour, "ProjectileLauncher", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr float kClickReach = 100.0f;
        static constexpr float kLaunchForce = 1000.0f;

        void Start();
        void Update();
        void Next();
        void Previous();
        void Fire();
        // The selected prefab; none for an empty list or an index outside it.
        Ref<TarvoEngine::GameObject> SelectedPrefab();

        TarvoEngine::RaycastHit hit;
        Ref<Array<Ref<TarvoEngine::GameObject>>> projectiles;
        Ref<TarvoEngine::Transform> muzzle;
        int32_t selected = 0;
        Ref<ProjectileShowcaseGui> panel;
    };

    class ShowcaseProjectile : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ShowcaseProjectile, TarvoEngine::MonoBehaviour, "ShowcaseProjectile", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void OnCollisionEnter(const Ref<TarvoEngine::Collision>& collision);

        Ref<TarvoEngine::GameObject> impactEffect;
        Ref<TarvoEngine::GameObject> trailEffect;
        TarvoEngine::Vector3 impactNormal = TarvoEngine::Vector3(0.0f, 1.0f, 0.0f);
        bool impacted = false;
    };
}

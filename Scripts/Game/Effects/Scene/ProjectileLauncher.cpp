/*
 * Turns a mouse click into a launched projectile and handles that projectile's impact. Update
 * steps the selection first and then fires, so a key and a click in one frame launch the newly
 * selected prefab. Fire hands the surface normal under the click to the projectile, which uses it
 * later to orient its impact effect.
 */
#include "Scripts/Game/Effects/Scene/ProjectileLauncher.h"

#include <algorithm>
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Input/Input.h"
#include "Scripts/Engine/Input/KeyCode.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Ray.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/FrontEnd/TestPanels/ProjectileShowcaseGui.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        // A null list counts as empty, which keeps the stepping and the selection check free of
        // null tests.
        int32_t CountOf(const Ref<Array<Ref<GameObject>>>& list) { return list ? list->GetLength() : 0; }
    }

    void ProjectileLauncher::Start()
    {
        // The panel is optional: without it, clicks are not filtered.
        if (Ref<GameObject> holder = GameObject::Find(String::NewFromUTF8(GameTexts::kLauncherPanelObjectName)))
            panel = holder->GetComponent<ProjectileShowcaseGui>();
    }

    // With an empty list both steps leave the index at 0.
    void ProjectileLauncher::Next() { selected = selected < CountOf(projectiles) - 1 ? selected + 1 : 0; }

    // Wraps to the end: with three prefabs, index 0 goes to 2. The max turns the -1 of an empty
    // list into 0.
    void ProjectileLauncher::Previous() { selected = selected > 0 ? selected - 1 : std::max(CountOf(projectiles) - 1, 0); }

    Ref<GameObject> ProjectileLauncher::SelectedPrefab()
    {
        return selected >= 0 && selected < CountOf(projectiles) ? projectiles->Get(selected) : Ref<GameObject>();
    }

    void ProjectileLauncher::Update()
    {
        if (Input::GetKeyDown(KeyCode::RightArrow))
            Next();
        if (Input::GetKeyDown(KeyCode::D))
            Next();
        if (Input::GetKeyDown(KeyCode::A))
            Previous();
        else if (Input::GetKeyDown(KeyCode::LeftArrow))
            Previous();
        if (Input::GetMouseButtonDown(0) && !(panel && panel->IsPointerOverButtons()))
            Fire();
    }

    void ProjectileLauncher::Fire()
    {
        Ref<Camera> camera = Camera::get_main();
        Ref<GameObject> prefab = SelectedPrefab();
        if (!camera || !prefab || !muzzle)
            return;
        // The ray fills hit, whose point and normal are used below; a click that meets nothing
        // within reach launches nothing.
        if (!Physics::Raycast(camera->ScreenPointToRay(Input::get_mousePosition()), hit, kClickReach))
            return;
        Ref<GameObject> projectile = Object::Instantiate(prefab, muzzle->get_position(), Quaternion::get_identity());
        Ref<Transform> transform = projectile->get_transform();
        // Aiming must come before the push, because the force follows the forward axis this sets.
        transform->LookAt(hit.get_point());
        if (Ref<Rigidbody> body = projectile->GetComponent<Rigidbody>())
            body->AddForce(transform->get_forward() * kLaunchForce, ForceMode::Force);
        if (Ref<ShowcaseProjectile> impact = projectile->GetComponent<ShowcaseProjectile>())
            impact->impactNormal = hit.get_normal();
    }

    void ShowcaseProjectile::OnCollisionEnter(const Ref<Collision>& collision)
    {
        // Several collisions can arrive before the destruction takes effect; only the first may
        // spawn effects.
        if (impacted)
            return;
        impacted = true;
        Ref<Array<ContactPoint>> contacts = collision->get_contacts();
        const Vector3 position = get_transform()->get_position();
        // Without any contact point the effect falls back to the projectile's own position.
        const Vector3 contact = contacts && contacts->GetLength() > 0 ? (*contacts)[0].m_Point : position;
        if (impactEffect)
            Object::Instantiate(impactEffect, contact, Quaternion::FromToRotation(Vector3::get_up(), impactNormal));
        if (trailEffect)
            Object::Instantiate(trailEffect, position, Quaternion::get_identity());
        Object::Destroy(get_gameObject());
    }
}

/*
 * Kills one named enemy in a chosen frame and logs where the XpPopup texts stand on the screen in
 * each listed frame. Update deals the blow and LateUpdate measures, each comparing the frame count
 * with its own field, so the two can be set independently. LateUpdate follows Update within a
 * frame, so listing the kill frame too shows the state directly after the blow.
 */
#include "Tests/PlayerTestBuild/PopupProbe.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <cstdio>
#include <string>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Rendering/Renderers/Renderer.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Rendering/TextMesh.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/Enemy.h"
#include "Scripts/Game/Actors/XpPopup.h"
#include "Scripts/Game/GameTexts.h"

namespace PlayerTests
{
namespace
{
    namespace TE = TarvoEngine;

    // The screen rectangle of the text's renderer bounds; false when the
    // text has no renderer.
    bool ScreenRectOf(const Ref<TE::TextMesh>& text, TE::Camera& camera, float (&rect)[4])
    {
        Ref<TE::Renderer> renderer = text != nullptr ? text->GetComponent<TE::Renderer>() : nullptr;
        // The bounds are read from the native renderer, reached through the script object's
        // instance ID. A missing text, script renderer or native renderer ends in false, with rect
        // left unset.
        Renderer* native = renderer != nullptr ? static_cast<Renderer*>(PPtr<Renderer>(renderer->GetInstanceID())) : nullptr;
        if (native == nullptr)
            return false;
        Vector3f corners[8];
        native->GetWorldBounds().GetVertices(corners);
        // Starts inside out, so the first corner sets all four values. The order is least x, least
        // y, greatest x, greatest y.
        rect[0] = rect[1] = std::numeric_limits<float>::infinity();
        rect[2] = rect[3] = -std::numeric_limits<float>::infinity();
        for (const Vector3f& corner : corners)
        {
            // All eight corners are projected, since under a turned or perspective camera any of
            // them can be the outermost on the screen.
            const TE::Vector3 screen = camera.WorldToScreenPoint(TE::Vector3(corner.x, corner.y, corner.z));
            rect[0] = std::min(rect[0], screen.x);
            rect[1] = std::min(rect[1], screen.y);
            rect[2] = std::max(rect[2], screen.x);
            rect[3] = std::max(rect[3], screen.y);
        }
        return true;
    }
}

void PopupProbe::Update()
{
    const int32_t frame = TE::Time::get_frameCount();
    if (frame != killFrame || enemy == nullptr)
        return;
    const std::string line = "popup " + std::to_string(frame) + " kill " + ScriptStringToUTF8(enemy).c_str();
    Ref<TE::GameObject> object = TE::GameObject::Find(enemy);
    Ref<TarvoGame::Enemy> victim = object != nullptr ? object->GetComponent<TarvoGame::Enemy>() : nullptr;
    // Covers both a name that finds no object and an object without an Enemy component.
    if (victim == nullptr)
    {
        LogLine(line + " none");
        return;
    }
    // Logged before the blow, so it stands ahead of anything the damage logs.
    LogLine(line);
    // A hit of the player's bullets (damage type 1) that takes all its
    // health, at its centre.
    const TE::Vector3 at = victim->get_transform()->get_position();
    // Uses the full health rather than what is left, so an enemy already hurt gets a large enough
    // hit as well.
    victim->TakeDamage(victim->maxHealth, String::NewFromUTF8(GameTexts::kPlayerTag), 1, at, TE::Vector3(0.0f, 0.0f, 0.0f));
}

void PopupProbe::LateUpdate()
{
    const int32_t frame = ListedFrameNow(frames);
    if (frame < 0)
        return;
    const std::string prefix = "popup " + std::to_string(frame) + " rect ";
    Ref<TE::Camera> camera = TE::Camera::get_main();
    // Stays false without a main camera, without popups, or when no popup's text has a renderer;
    // each case ends in a single "none" line.
    bool logged = false;
    Ref<Array<Ref<TarvoGame::XpPopup>>> popups = TE::Object::FindObjectsOfType<TarvoGame::XpPopup>();
    for (int32_t i = 0; camera != nullptr && i < popups->GetLength(); ++i)
    {
        float rect[4];
        // The rectangle is filled only when the call succeeds, so a popup without one is passed
        // over.
        if (!ScreenRectOf((*popups)[i]->xpText, *camera, rect))
            continue;
        LogLine(prefix + FloatBits(rect[0]) + " " + FloatBits(rect[1]) + " " + FloatBits(rect[2]) + " " + FloatBits(rect[3]));
        logged = true;
    }
    if (!logged)
        LogLine(prefix + "none");
}

void RegisterPopupProbe(ScriptRegistration& r)
{
    r.Class<PopupProbe>(kNamespace, "PopupProbe")
        .MessageMethods()
        .TARVO_FIELD(PopupProbe, killFrame, kFieldPublic)
        .TARVO_FIELD(PopupProbe, enemy, kFieldPublic)
        .TARVO_FIELD(PopupProbe, frames, kFieldPublic);
}
}

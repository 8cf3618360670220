/*
 * Declares the pooled XP popup in a scripted level and then connects its script fields.
 * AddGameXpPopup only appends descriptions: a root, two text children, and the callbacks that set
 * up their components. FillGameXpPopup works on the level's contents and finds the same objects
 * again by name and class string. Both steps read the constants below, so a renamed object or
 * class stays in agreement between them.
 */
#include "tools/DataBuilder/GameLevelXpPopup.h"

#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Rendering/MeshRenderers/MeshRenderer.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/TextRendering/TextMesh/TextMesh.h"
#include "Scripts/Engine/Rendering/TextMesh.h"
#include "Scripts/Game/Actors/PooledLifetimes.h"
#include "Scripts/Game/Actors/XpPopup.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/ScriptedData.h"

const char kGameXpPopupName[] = "XpPopup";
const char kGameXpPopupTextName[] = "XpPopupText";
const char kGameXpPopupAlternateTextName[] = "XpPopupAlternateText";
const ColorRGBA32 kGameXpPopupColor(255, 224, 32, 255);

namespace
{
const char kXpPopupClass[] = "TarvoGame.XpPopup";
const char kFixedLifetimeClass[] = "TarvoGame.PooledFixedLifetime";
// The built-in font is 16 pixels at 0.1 units a pixel; the pixel camera
// shows 24 screen pixels a unit, so 0.3125 makes its size 12 pixels.
const float kXpPopupCharacterSize = 0.3125f;
// Above every sprite of the level.
const int16_t kXpPopupSortingOrder = 100;
const int16_t kMiddleCenter = 4;
const int16_t kAlignCenter = 1;

// The cast holds because AddGameXpPopup registers this callback for TextMesh components alone. It
// sets layout, size and colour but no string.
bool SetUpPopupText(Object& component)
{
    TextRendering::TextMesh& text = static_cast<TextRendering::TextMesh&>(component);
    text.SetAnchor(kMiddleCenter);
    text.SetAlignment(kAlignCenter);
    text.SetCharacterSize(kXpPopupCharacterSize);
    text.SetColor(kGameXpPopupColor);
    return true;
}
}

void AddGameXpPopup(ScriptedLevel& level, int32_t fontMaterial)
{
    // Inactive, as every pooled prefab: an active one would wake in the pool.
    level.objects.push_back({ kGameXpPopupName, nullptr, false, Vector3f(0.0f, 0.0f, 0.0f) });
    // Only the root is listed as a prefab; the two texts belong to it through the parent name they
    // are given below.
    level.prefabs.push_back(kGameXpPopupName);
    for (const char* child : { kGameXpPopupTextName, kGameXpPopupAlternateTextName })
    {
        // Both texts sit at the root's origin and are active themselves, so the root's own switch
        // decides whether they are active in the scene.
        level.objects.push_back({ child, kGameXpPopupName, true, Vector3f(0.0f, 0.0f, 0.0f) });
        // The material id is captured by value because the callback is stored in the level and can
        // run after this function has returned.
        level.components.push_back({ child, &TypeRecords::MeshRenderer, [fontMaterial](Object& component) {
                                        MeshRenderer& renderer = static_cast<MeshRenderer&>(component);
                                        // The slot has to exist before material 0 can be put in
                                        // it.
                                        renderer.SetMaterialCount(1);
                                        renderer.SetMaterial(PPtr<Material>(fontMaterial), 0);
                                        renderer.SetSortingOrder(kXpPopupSortingOrder);
                                        return true;
                                    } });
        level.components.push_back({ child, &TypeRecords::TextMesh, &SetUpPopupText });
    }
    // Both behaviours sit on the root, which is where FillGameXpPopup looks them up.
    level.behaviours.push_back({ kGameXpPopupName, kXpPopupClass, true });
    level.behaviours.push_back({ kGameXpPopupName, kFixedLifetimeClass, true });
}

bool FillGameXpPopup(const ScriptedLevelContents& contents)
{
    // Opened before the first Ref is taken; as locals are destroyed in reverse order, it also
    // outlasts them.
    ScriptFrameScope frame;
    Ref<TarvoGame::XpPopup> popup = BehaviourOf<TarvoGame::XpPopup>(contents, kGameXpPopupName, kXpPopupClass);
    Ref<TarvoGame::PooledFixedLifetime> lifetime = BehaviourOf<TarvoGame::PooledFixedLifetime>(contents, kGameXpPopupName, kFixedLifetimeClass);
    if (popup == nullptr || lifetime == nullptr)
        return false;
    // The rise and fade come with the popup's animator; without one the
    // text shows until the lifetime ends.
    popup->xpText = ComponentOf<TarvoEngine::TextMesh>(contents, kGameXpPopupTextName, TypeRecords::TextMesh);
    popup->alternateXpText = ComponentOf<TarvoEngine::TextMesh>(contents, kGameXpPopupAlternateTextName, TypeRecords::TextMesh);
    // Set even when a text was not found; the return value below is what reports that.
    lifetime->lifetime = kGameXpPopupLifetime;
    return popup->xpText != nullptr && popup->alternateXpText != nullptr;
}

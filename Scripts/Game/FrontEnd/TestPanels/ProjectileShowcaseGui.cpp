/*
 * Draws the panel in reference units under a scaled GUI matrix and steps the launcher from its two
 * buttons. The effect names are cached: they are read at Start and after each button press, so
 * code that changes the launcher's selection by other means has to ask for a refresh.
 */
#include "Scripts/Game/FrontEnd/TestPanels/ProjectileShowcaseGui.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/IMGUI/GUI.h"
#include "Scripts/Engine/IMGUI/Skin/GUISkin.h"
#include "Scripts/Engine/Input/Input.h"
#include "Scripts/Engine/Input/Screen.h"
#include "Scripts/Engine/Math/Matrix4x4.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Game/Effects/Scene/ProjectileLauncher.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        Ref<String> PanelText(const char* text) { return String::NewFromUTF8(text); }

        // A missing effect gives empty text, so the label always has a string to join.
        Ref<String> NameOf(const Ref<GameObject>& effect) { return effect ? effect->get_name() : PanelText(""); }

        // Left and top edges inside, right and bottom edges outside.
        bool Inside(const Rect& rect, float x, float y)
        {
            return x >= rect.get_x() && x < rect.get_x() + rect.get_width() && y >= rect.get_y() && y < rect.get_y() + rect.get_height();
        }
    }

    // Without a launcher the names are empty and the buttons are drawn but do nothing.
    void ProjectileShowcaseGui::Start()
    {
        if (Ref<GameObject> holder = GameObject::Find(PanelText(GameTexts::kLauncherObjectName)))
            shooter = holder->GetComponent<ProjectileLauncher>();
        RefreshNames();
    }

    void ProjectileShowcaseGui::RefreshNames()
    {
        // Each step falls back to null, so a missing launcher, prefab or projectile ends in empty
        // names.
        Ref<GameObject> prefab = shooter ? shooter->SelectedPrefab() : Ref<GameObject>();
        Ref<ShowcaseProjectile> projectile = prefab ? prefab->GetComponent<ShowcaseProjectile>() : Ref<ShowcaseProjectile>();
        firstEffectName = NameOf(projectile ? projectile->impactEffect : Ref<GameObject>());
        secondEffectName = NameOf(projectile ? projectile->trailEffect : Ref<GameObject>());
    }

    Rect ProjectileShowcaseGui::NextButtonRect() const
    {
        // The spacing runs from left edge to left edge: a button 100 wide with spacing 120 leaves
        // a gap of 20.
        return Rect(buttonRect.get_x() + buttonSpacing, buttonRect.get_y(), buttonRect.get_width(), buttonRect.get_height());
    }

    void ProjectileShowcaseGui::OnGUI()
    {
        if (guiSkin)
            GUI::set_skin(guiSkin);
        UpdateScale();
        // Put back at the end, so that the scale does not carry over to what is drawn next.
        const Matrix4x4 saved = GUI::get_matrix();
        GUI::set_matrix(Matrix4x4::TRS(Vector3(0.0f, 0.0f, 0.0f), Quaternion::get_identity(), guiScale));
        // The button call stands first in the condition so that it is drawn even when there is no
        // launcher.
        if (GUI::Button(buttonRect, PanelText(GameTexts::kShowcasePreviousCaption)) && shooter)
        {
            shooter->Previous();
            RefreshNames();
        }
        if (GUI::Button(NextButtonRect(), PanelText(GameTexts::kShowcaseNextCaption)) && shooter)
        {
            shooter->Next();
            RefreshNames();
        }
        GUI::Label(labelRect, Strings::Concat(secondEffectName, PanelText(GameTexts::kShowcaseNameSeparator), firstEffectName, PanelText(GameTexts::kShowcaseNameSuffix)));
        GUI::set_matrix(saved);
    }

    void ProjectileShowcaseGui::UpdateScale()
    {
        // The casts avoid integer division. Each axis scales by itself: 960 × 1080 gives (0.5, 1,
        // 1), a panel squeezed sideways.
        guiScale = Vector3(float(Screen::get_width()) / referenceWidth, float(Screen::get_height()) / referenceHeight, 1.0f);
    }

    bool ProjectileShowcaseGui::IsPointerOverButtons()
    {
        const Vector3 mouse = Input::get_mousePosition();
        // The mouse's y counts up from the bottom, the GUI's down from the top: at height 1080,
        // mouse y 1000 becomes 80.
        const float x = mouse.x, y = float(Screen::get_height()) - mouse.y;
        return Inside(buttonRect, x, y) || Inside(NextButtonRect(), x, y);
    }
}

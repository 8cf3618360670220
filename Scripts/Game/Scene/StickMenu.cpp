/*
 * Runs a menu steered by an input stick. StickMenu turns the stick into presses and moves selected
 * along the links between entries. Items and cursor are direct children of the menu's object and
 * read selected from it each frame, to fade and to move.
 */
#include "Scripts/Game/Scene/StickMenu.h"

#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Kits/Input/InputDevice.h"
#include "Scripts/Kits/Input/InputManager.h"
#include "Scripts/Kits/Input/TwoAxisControl.h"

namespace TarvoGame
{
    using namespace TarvoEngine;
    using InputKit::InputControl;
    using InputKit::TwoAxisControl;

    namespace
    {
        Ref<StickMenu> ParentMenu(const Ref<Transform>& transform) { return transform->get_parent()->GetComponent<StickMenu>(); }
    }

    void StickMenu::Start()
    {
        directionControl = New<TwoAxisControl>(New<InputControl>(), New<InputControl>(), New<InputControl>(), New<InputControl>());
        directionControl->set_Threshold(0.5f);
    }

    void StickMenu::Update()
    {
        Ref<TwoAxisControl> stick = InputKit::InputManager::get_ActiveDevice()->get_LastChangedStick();
        // Must run before the queries below, which read the presses it works out from this frame's
        // stick values.
        directionControl->Update(stick->get_X(), stick->get_Y(), Time::get_deltaTime());
        if (directionControl->get_Left()->get_IsPressed())
            Debug::Log(String::NewFromUTF8(GameTexts::kStickMenuLeftLog));
        // The four tests are independent, so up and right pressed in one frame make two moves:
        // first to selected->up, then to that entry's right.
        if (directionControl->get_Up()->get_WasPressed())
            Select(selected->up);
        if (directionControl->get_Down()->get_WasPressed())
            Select(selected->down);
        if (directionControl->get_Left()->get_WasPressed())
            Select(selected->left);
        if (directionControl->get_Right()->get_WasPressed())
            Select(selected->right);
    }

    void StickMenu::Select(const Ref<StickMenuItem>& entry)
    {
        // An empty link marks an edge of the menu and leaves the selection as it was.
        if (entry)
            selected = entry;
    }

    void StickMenuItem::Awake() { itemRenderer = GetComponent<Renderer>(); }

    void StickMenuItem::Update()
    {
        const bool chosen = ParentMenu(get_transform())->selected == RefTo(this);
        Ref<Material> material = itemRenderer->get_material();
        Color colour = material->get_color();
        // Only alpha changes. At 3 a second, the full way between 0.5 and 1 takes about 0.17 s.
        colour.a = Mathf::MoveTowards(colour.a, chosen ? 1.0f : 0.5f, 3.0f * Time::get_deltaTime());
        material->set_color(colour);
    }

    void StickMenuCursor::Update()
    {
        Ref<Transform> transform = get_transform();
        const Vector3 goal = ParentMenu(transform)->selected->get_transform()->get_position();
        // Moves at a steady 10 units a second without passing the goal, so an entry 3 units away
        // is reached in 0.3 s.
        transform->set_position(Vector3::MoveTowards(transform->get_position(), goal, 10.0f * Time::get_deltaTime()));
    }
}

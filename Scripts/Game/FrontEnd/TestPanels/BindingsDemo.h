#pragma once
// "TarvoGame.BindingsDemo": tries out rebindable actions (DemoActions). Its
// object turns with the move action and takes the colour of the fire and
// jump actions as the device demo does; its immediate-mode list shows each
// action with its bindings and buttons to remove, replace, add and reset
// them, and the whole set's load, save and reset. The bindings are kept in
// a string preference.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoEngine
{
    class Renderer;
}

namespace TarvoGame
{
    class DemoActions;

    class BindingsDemo : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(BindingsDemo, TarvoEngine::MonoBehaviour, "BindingsDemo", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void OnEnable();
        void OnDisable();
        void Start();
        void Update();
        void OnGUI();
        void OnApplicationQuit();
        void LoadBindings();
        void SaveBindings();

        Ref<TarvoEngine::Renderer> renderer;
        Ref<DemoActions> actions;
        Ref<String> savedBindings;

    private:
        // One action's rows from y; returns the y below them.
        float DrawAction(int32_t action, float y);
    };
}

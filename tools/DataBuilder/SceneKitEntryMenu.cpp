/*
 * Puts a level entry panel into a scripted scene in two stages. AddSceneKitEntryMenu only
 * describes objects and behaviours in the scene and chains a callback onto its fill; FillEntryMenu
 * runs later, once those objects are made, and connects the menu to its groups, texts and buttons.
 * The stages share nothing but object names, so a name changed in one has to change in the other.
 * The button table drives both: a new row gets its control in the first stage and its click call
 * in the second.
 */
#include "tools/DataBuilder/SceneKitEntryMenu.h"

#include "Platform/ScriptRuntime/ScriptString.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Scripts/Engine/Events/SerializedListener.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Game/Panels/PanelInvoker.h"
#include "Scripts/Game/Scene/LevelEntryMenu.h"
#include "Scripts/UI/Controls/Button.h"
#include "tools/DataBuilder/FrontEndSceneKit.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelScene.h"

const char kKitEntryTitleName[] = "KitEntryTitle";
const char kKitEntryContinueName[] = "KitEntryContinue";
const char kKitEntryFinishedName[] = "KitEntryFinished";
const char kKitEntryUnfinishedName[] = "KitEntryUnfinished";
const char kKitEntryFinishedTitle[] = "Level complete";
const char kKitEntryUnfinishedTitle[] = "Level unfinished";

// The menu's own names and steps, in a namespace of their own: the
// builder's sources are compiled in batches.
namespace SceneKitEntryMenuParts
{
const char kCanvasName[] = "KitEntryCanvas";
const char kMenuObjectName[] = "KitEntryMenu";
const char kMenuClass[] = "TarvoGame.LevelEntryMenu";
const char kInvokerClass[] = "TarvoGame.PanelInvoker";
const Vector2f kTop(0.5f, 1.0f);
const Vector2f kButtonSize(180.0f, 48.0f);

// A button of the panel and the menu operation its click calls: the
// bottom row on the panel, the finished level's row in its group.
const struct
{
    // Also the key FillEntryMenu looks the button up by, so no other object of the scene may carry
    // it.
    const char* name;
    // Parents are looked up among the objects made so far, so the panel and the groups must be
    // described before the buttons that name them.
    const char* parent;
    Vector2f position;
    const char* label;
    // A method of the menu's class, kept as text: the compiler does not check it, so a renamed
    // method has to be renamed here too.
    const char* method;
} kButtons[] = {
    { kKitEntryContinueName, GameTexts::kLevelEntryPanelName, Vector2f(-210.0f, 12.0f), "Continue", "Continue" },
    { "KitEntryBack", GameTexts::kLevelEntryPanelName, Vector2f(0.0f, 12.0f), "Menu", "BackToMenu" },
    { "KitEntryClose", GameTexts::kLevelEntryPanelName, Vector2f(210.0f, 12.0f), "Close", "Close" },
    { "KitEntryNewGame", kKitEntryFinishedName, Vector2f(-100.0f, 0.0f), "New game", "NewGame" },
    { "KitEntryLevels", kKitEntryFinishedName, Vector2f(100.0f, 0.0f), "Levels", "ChooseLevel" },
};

bool FillEntryMenu(const ScriptedLevelContents& contents)
{
    ScriptFrameScope frame;
    Ref<TarvoGame::LevelEntryMenu> menu = BehaviourOf<TarvoGame::LevelEntryMenu>(contents, kMenuObjectName, kMenuClass);
    Ref<TarvoGame::PanelInvoker> invoker = BehaviourOf<TarvoGame::PanelInvoker>(contents, GameTexts::kLevelEntryPanelName, kInvokerClass);
    Ref<TarvoEngine::GameObject> panel = GameObjectOf(contents, GameTexts::kLevelEntryPanelName);
    // These three are dereferenced or stored as targets below, so they are checked first; the
    // menu's own fields are checked together once they are assigned.
    if (menu == nullptr || invoker == nullptr || panel == nullptr)
        return false;
    // Both targets are the panel the invoker itself sits on.
    invoker->firstTarget = invoker->secondTarget = panel;
    menu->finishedGroup = GameObjectOf(contents, kKitEntryFinishedName);
    menu->unfinishedGroup = GameObjectOf(contents, kKitEntryUnfinishedName);
    menu->titleText = FrontEndTextOf(contents, kKitEntryTitleName);
    // The caption is an object apart from its button, found by the button's name with a suffix:
    // "KitEntryContinue" gives "KitEntryContinueLabel".
    menu->buttonText = FrontEndTextOf(contents, (core::string(kKitEntryContinueName) + "Label").c_str());
    menu->finishedTitle = String::NewFromUTF8(kKitEntryFinishedTitle);
    menu->finishedButton = String::NewFromUTF8("Play again");
    menu->unfinishedTitle = String::NewFromUTF8(kKitEntryUnfinishedTitle);
    menu->unfinishedButton = String::NewFromUTF8("Continue");
    if (menu->finishedGroup == nullptr || menu->unfinishedGroup == nullptr || menu->titleText == nullptr || menu->buttonText == nullptr)
        return false;
    for (const auto& button : kButtons)
    {
        Ref<TarvoUI::Button> control = BehaviourOf<TarvoUI::Button>(contents, button.name, kFrontSpriteSwapButtonClass);
        if (control == nullptr)
            return false;
        // The Void mode stores no argument with the call, so the named method must be callable
        // without one.
        AddFrontEndStoredCall(*control->m_OnClick, menu, button.method, int32_t(TarvoEngine::Events::ListenerArgumentMode::Void));
    }
    return true;
}
}

void AddSceneKitEntryMenu(ScriptedLevel& scene)
{
    using namespace SceneKitEntryMenuParts;
    AddGameEventSystem(scene);
    FrontEndSceneKit kit(scene, kCanvasName);
    const char* panel = GameTexts::kLevelEntryPanelName;
    kit.Image({ panel, kCanvasName, kTop, Vector2f(0.0f, -8.0f), Vector2f(640.0f, 150.0f) }, kFrontButtonDisabled);
    for (const char* className : { kInvokerClass, "TarvoGame.PanelShow", "TarvoGame.PanelHide" })
        scene.behaviours.push_back({ panel, className, true });
    kit.Label({ kKitEntryTitleName, panel, kTop, Vector2f(0.0f, -12.0f), Vector2f(600.0f, 40.0f) }, 28, "-");
    // Both groups get the same rectangle, since the menu's state decides which of them shows;
    // their buttons and hint are placed relative to it.
    for (const char* group : { kKitEntryUnfinishedName, kKitEntryFinishedName })
        kit.Rect({ group, panel, Vector2f(0.5f, 0.0f), Vector2f(0.0f, 66.0f), Vector2f(640.0f, 48.0f) });
    kit.Label({ "KitEntryHint", kKitEntryUnfinishedName, Vector2f(0.5f, 0.0f), Vector2f(0.0f, 0.0f), Vector2f(600.0f, 40.0f) }, 20, "Your last level is waiting.");
    for (const auto& button : kButtons)
        kit.Button({ button.name, button.parent, Vector2f(0.5f, 0.0f), button.position, kButtonSize }, button.label);
    // The menu sits on a root object of its own, so deactivating the panel does not deactivate the
    // menu.
    scene.objects.push_back({ kMenuObjectName, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    scene.behaviours.push_back({ kMenuObjectName, kMenuClass, true });
    // The earlier fill is copied into the new one. Calling scene.fill from inside the lambda
    // instead would make it call itself.
    const auto fill = scene.fill;
    // An empty earlier fill counts as success; one that returns false stops the chain before the
    // menu is touched, and the false reaches the level's writer.
    scene.fill = [fill](const ScriptedLevelContents& contents) { return (!fill || fill(contents)) && FillEntryMenu(contents); };
    kit.Finish();
}

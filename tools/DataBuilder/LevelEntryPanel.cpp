/*
 * Adds a menu panel to a scene that is already begun, in two stages. AddLevelEntryPanel lays out
 * the image, title, two groups and buttons through the scene kit and lists the menu object;
 * FillEntryMenu later looks these up by name, gives the menu its groups, texts and wording, and
 * stores each button's click as a call on the menu. The kButtons table drives both stages, so a
 * button's place, label and operation stay in one row. The new fill wraps the scene's earlier one
 * and runs after it succeeds.
 */
#include "tools/DataBuilder/LevelEntryPanel.h"

#include "Platform/ScriptRuntime/ScriptString.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Scripts/Engine/Events/SerializedListener.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Game/Panels/PanelInvoker.h"
#include "Scripts/Game/Scene/LevelEntryMenu.h"
#include "Scripts/UI/Controls/Button.h"
#include "tools/DataBuilder/FrontEndSceneKit.h"
#include "tools/DataBuilder/GameLevelContents.h"

const char kKitEntryTitleName[] = "KitEntryTitle";
const char kKitEntryContinueName[] = "KitEntryContinue";
const char kKitEntryCloseName[] = "KitEntryClose";
const char kKitEntryFinishedName[] = "KitEntryFinished";
const char kKitEntryUnfinishedName[] = "KitEntryUnfinished";
const char kKitEntryFinishedTitle[] = "Level complete";
const char kKitEntryUnfinishedTitle[] = "Level unfinished";

// The menu's own names and steps, in a namespace of their own: the
// builder's sources are compiled in batches.
namespace LevelEntryPanelParts
{
const char kCanvasName[] = "KitEntryCanvas";
const char kMenuObjectName[] = "KitEntryMenu";
const char kMenuClass[] = "TarvoGame.LevelEntryMenu";
const char kInvokerClass[] = "TarvoGame.PanelInvoker";
const Vector2f kTop(0.5f, 1.0f);
const Vector2f kBottom(0.5f, 0.0f);

// A button of the panel and the menu operation its click calls: the
// bottom row on the panel, the finished level's row in its group; x in
// thirds (bottom row) or sixths (group row) of the panel's width.
const struct
{
    const char* name;
    const char* parent;
    // Used when sixths is 0. At a panel width of 600, the values -1, 0 and 1 give x offsets of
    // -200, 0 and 200.
    float thirds;
    // Doubles as the group flag: a value other than 0 selects this column for x and puts y at 0
    // within the group. At a width of 600, -1 and 1 give -100 and 100.
    float sixths;
    const char* label;
    // The operation's name as text, handed to the stored call in FillEntryMenu; the compiler
    // doesn't check it against the menu class.
    const char* method;
} kButtons[] = {
    { kKitEntryContinueName, GameTexts::kLevelEntryPanelName, -1.0f, 0.0f, "Continue", "Continue" },
    { "KitEntryBack", GameTexts::kLevelEntryPanelName, 0.0f, 0.0f, "Menu", "BackToMenu" },
    { kKitEntryCloseName, GameTexts::kLevelEntryPanelName, 1.0f, 0.0f, "Close", "Close" },
    { "KitEntryNewGame", kKitEntryFinishedName, 0.0f, -1.0f, "New game", "NewGame" },
    { "KitEntryLevels", kKitEntryFinishedName, 0.0f, 1.0f, "Levels", "ChooseLevel" },
};

bool FillEntryMenu(const ScriptedLevelContents& contents)
{
    ScriptFrameScope frame;
    Ref<TarvoGame::LevelEntryMenu> menu = BehaviourOf<TarvoGame::LevelEntryMenu>(contents, kMenuObjectName, kMenuClass);
    Ref<TarvoGame::PanelInvoker> invoker = BehaviourOf<TarvoGame::PanelInvoker>(contents, GameTexts::kLevelEntryPanelName, kInvokerClass);
    Ref<TarvoEngine::GameObject> panel = GameObjectOf(contents, GameTexts::kLevelEntryPanelName);
    if (menu == nullptr || invoker == nullptr || panel == nullptr)
        return false;
    // The panel is both targets of the invoker that sits on it.
    invoker->firstTarget = invoker->secondTarget = panel;
    menu->finishedGroup = GameObjectOf(contents, kKitEntryFinishedName);
    menu->unfinishedGroup = GameObjectOf(contents, kKitEntryUnfinishedName);
    menu->titleText = FrontEndTextOf(contents, kKitEntryTitleName);
    // Looks up "KitEntryContinueLabel": the button's name with "Label" added. Building it from the
    // constant keeps the two in step if the button is renamed.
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
        // The Void mode stores a call that passes no argument to the menu's method.
        AddFrontEndStoredCall(*control->m_OnClick, menu, button.method, int32_t(TarvoEngine::Events::ListenerArgumentMode::Void));
    }
    return true;
}
}

void AddLevelEntryPanel(ScriptedLevel& scene, const FrontEndLayoutRect& layout)
{
    using namespace LevelEntryPanelParts;
    FrontEndSceneKit kit(scene, kCanvasName);
    const char* panel = GameTexts::kLevelEntryPanelName;
    const float width = layout.size.x;
    kit.Image({ panel, kCanvasName, layout.anchor, layout.position, layout.size }, kFrontButtonDisabled);
    for (const char* className : { kInvokerClass, "TarvoGame.PanelShow", "TarvoGame.PanelHide" })
        scene.behaviours.push_back({ panel, className, true });
    kit.Label({ kKitEntryTitleName, panel, kTop, Vector2f(0.0f, -12.0f), Vector2f(width - 40.0f, 40.0f) }, 28, "-");
    // Both groups get the same rectangle, one over the other, since the menu shows one of them by
    // the last level's state.
    for (const char* group : { kKitEntryUnfinishedName, kKitEntryFinishedName })
        kit.Rect({ group, panel, kBottom, Vector2f(0.0f, kGameEntryGroupRowY), Vector2f(width, kGameEntryButtonHeight) });
    kit.Label({ "KitEntryHint", kKitEntryUnfinishedName, kBottom, Vector2f(0.0f, 0.0f), Vector2f(width - 40.0f, 40.0f) }, 20, "Your last level is waiting.");
    for (const auto& button : kButtons)
    {
        const bool inGroup = button.sixths != 0.0f;
        const Vector2f position(inGroup ? button.sixths * width / 6.0f : button.thirds * width / 3.0f, inGroup ? 0.0f : kGameEntryButtonRowY);
        kit.Button({ button.name, button.parent, kBottom, position, Vector2f(GameEntryButtonWidth(width), kGameEntryButtonHeight) }, button.label);
    }
    scene.objects.push_back({ kMenuObjectName, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    scene.behaviours.push_back({ kMenuObjectName, kMenuClass, true });
    // Copied before scene.fill is replaced, as the new lambda calls it. An empty earlier fill
    // counts as success; one that returns false keeps the menu's fill from running. Assigning
    // scene.fill after this call would drop the menu's step.
    const auto fill = scene.fill;
    scene.fill = [fill](const ScriptedLevelContents& contents) { return (!fill || fill(contents)) && FillEntryMenu(contents); };
    kit.Finish();
}

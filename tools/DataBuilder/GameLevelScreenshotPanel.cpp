/*
 * Adds the end panel, the screenshot preview with its backdrop and flash, and the panel invoker to
 * a level. AddGameLevelScreenshotPanel makes two settings assets at once, lists the canvas objects
 * and scripts by name, and wraps the level's fill. When the fill runs, FillScreenshotPanel finds
 * those scripts again, hands them the assets and each other, and stores the click calls;
 * FillInvoker finishes with the invoker's targets. The assets are shared with the fill, so they
 * live on after the function that made them returns.
 */
#include "tools/DataBuilder/GameLevelScreenshotPanel.h"

#include <memory>
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Engine/Events/SerializedListener.h"
#include "Scripts/Game/FrontEnd/Rating/RatingSettings.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Game/Level/LevelManager.h"
#include "Scripts/Game/Panels/PanelInvoker.h"
#include "Scripts/Game/Panels/PanelManager.h"
#include "Scripts/Game/Panels/PanelState.h"
#include "Scripts/Game/Panels/PreviewPanel.h"
#include "Scripts/UI/Controls/Button.h"
#include "Scripts/UI/Graphics/Image.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/FrontEndSceneKit.h"
#include "tools/DataBuilder/GameLevelAudioSources.h"
#include "tools/DataBuilder/GameLevelContents.h"

const char kGameLevelEndPanelName[] = "LevelEndPanel";
const char kGameScreenshotPanelName[] = "ScreenshotPanel";
const char kGameScreenshotPreviewName[] = "ScreenshotPreview";
const char kGameScreenshotBackdropName[] = "ScreenshotBackdrop";
const char kGameScreenshotFlashName[] = "ScreenshotFlash";
const char kGameScreenshotTakeName[] = "ScreenshotTake";
const char kGameScreenshotOpenName[] = "ScreenshotOpen";
const char kGameScreenshotHideName[] = "ScreenshotHide";
const char kGameScreenshotModeName[] = "ScreenshotMode";
const char kGameLevelEndCloseName[] = "LevelEndClose";

// The panel's own names and steps, in a namespace of their own: the
// builder's sources are compiled in batches.
namespace GameLevelScreenshotParts
{
namespace TE = TarvoEngine;
namespace TG = TarvoGame;

const char kCanvasName[] = "ScreenshotCanvas";
const char kImageClass[] = "TarvoUI.Image";
const char kButtonClass[] = "TarvoUI.Button";
const char kManagerClass[] = "TarvoGame.PanelManager";
const char kInvokerClass[] = "TarvoGame.PanelInvoker";
const Vector2f kCentre(0.5f, 0.5f);
const Vector2f kBottom(0.5f, 0.0f);
const Vector2f kButtonSize(150.0f, 44.0f);
// Wider than any screen the canvas scaler makes of the layout.
const Vector2f kWholeScreen(4000.0f, 4000.0f);
// With an alpha of zero the backdrop starts out invisible, though it is drawn over the end panel.
const TE::Color kBackdropColour(0.0f, 0.0f, 0.0f, 0.0f);

// The end panel's buttons: the screenshot controls along its bottom, the
// close button under them.
const struct
{
    const char* name;
    // Neighbours in the row are 170 apart and 150 wide, which leaves gaps of 20. The row spans 2 *
    // (170 + 75) = 490 of the panel's 560. The close button lies 76 - 20 = 56 lower, 12 clear of
    // the 44 high row.
    Vector2f position;
    const char* label;
    // The control on the button's object; none for the close button.
    const char* control;
} kButtons[] = {
    { kGameScreenshotTakeName, Vector2f(-170.0f, 76.0f), "Screenshot", "TarvoGame.TakeScreenshotButton" },
    { kGameScreenshotOpenName, Vector2f(0.0f, 76.0f), "Preview", "TarvoGame.PreviewButton" },
    { kGameScreenshotHideName, Vector2f(170.0f, 76.0f), "Hide", "TarvoGame.ClosePreviewButton" },
    { kGameLevelEndCloseName, Vector2f(0.0f, 20.0f), "Close", nullptr },
};

// The two pointers are what objects.Keep returned for the assets made in MakeAssets. The level's
// asset list gets the same pointers, so this struct has to outlast their use; the fill's lambda
// holds a share of it.
struct ScreenshotAssets
{
    SampleObjects objects;
    Object* state = nullptr;
    Object* storeLinks = nullptr;
};

// The script instances are reached through references of this script frame, so just their native
// objects leave the function. FillScreenshotPanel, running later in a frame of its own, gets back
// to the scripts through their wrappers.
bool MakeAssets(ScreenshotAssets& assets)
{
    ScriptFrameScope frame;
    Ref<TG::PanelState> state = TE::ScriptableObject::CreateInstance<TG::PanelState>();
    Ref<TG::StoreLinkSettings> links = TE::ScriptableObject::CreateInstance<TG::StoreLinkSettings>();
    // A capture kept from an earlier level waits for the preview button.
    state->autoShowPreview = false;
    state->set_name(String::NewFromUTF8("ScreenshotPanelState"));
    links->set_name(String::NewFromUTF8("ScreenshotStoreLinks"));
    assets.state = assets.objects.Keep(Bindings::NativeOrNull<Object>(state.GetObject()));
    assets.storeLinks = assets.objects.Keep(Bindings::NativeOrNull<Object>(links.GetObject()));
    return assets.state != nullptr && assets.storeLinks != nullptr;
}

// Buttons made by kit.Button are found under the default class. The preview and the backdrop get a
// plain kButtonClass behaviour by hand, so their lookups must pass that class.
Ref<TarvoUI::Button> ButtonOf(const ScriptedLevelContents& contents, const char* name, const char* buttonClass = kFrontSpriteSwapButtonClass)
{
    return BehaviourOf<TarvoUI::Button>(contents, name, buttonClass);
}

// The call is stored with the method's name as text and takes no argument. The compiler doesn't
// check the name, so renaming a method on the target means changing the string here too.
void CallOnClick(const Ref<TarvoUI::Button>& button, const Ref<TE::Object>& target, const char* method)
{
    AddFrontEndStoredCall(*button->m_OnClick, target, method, int32_t(TE::Events::ListenerArgumentMode::Void));
}

// Opens no script frame of its own: it runs inside the one FillScreenshotPanel holds.
bool FillInvoker(const ScriptedLevelContents& contents)
{
    Ref<TG::PanelInvoker> invoker = BehaviourOf<TG::PanelInvoker>(contents, GameTexts::kPanelInvokerObjectName, kInvokerClass);
    Ref<TarvoUI::Button> close = ButtonOf(contents, kGameLevelEndCloseName);
    if (invoker == nullptr || close == nullptr)
        return false;
    // Opening and closing act on the same end panel, so the check of firstTarget below covers
    // secondTarget too.
    invoker->firstTarget = invoker->secondTarget = GameObjectOf(contents, kGameLevelEndPanelName);
    invoker->thirdTarget = GameObjectOf(contents, kGameScreenshotPanelName);
    CallOnClick(close, invoker, "InvokeSecond");
    return invoker->firstTarget != nullptr && invoker->thirdTarget != nullptr;
}

// Every script and component is looked up before the first write, so one missing name returns
// false with nothing half wired.
bool FillScreenshotPanel(const ScriptedLevelContents& contents, const ScreenshotAssets& assets)
{
    ScriptFrameScope frame;
    Ref<TG::PanelManager> manager = BehaviourOf<TG::PanelManager>(contents, kGameScreenshotPanelName, kManagerClass);
    Ref<TG::PreviewPanel> preview = BehaviourOf<TG::PreviewPanel>(contents, kGameScreenshotPreviewName, "TarvoGame.PreviewPanel");
    Ref<TarvoUI::Button> previewButton = ButtonOf(contents, kGameScreenshotPreviewName, kButtonClass);
    Ref<TarvoUI::Button> backdrop = ButtonOf(contents, kGameScreenshotBackdropName, kButtonClass);
    Ref<TarvoUI::Image> backdropImage = BehaviourOf<TarvoUI::Image>(contents, kGameScreenshotBackdropName, kImageClass);
    Ref<TarvoUI::Image> flash = BehaviourOf<TarvoUI::Image>(contents, kGameScreenshotFlashName, kImageClass);
    Ref<TarvoUI::Image> previewImage = BehaviourOf<TarvoUI::Image>(contents, kGameScreenshotPreviewName, kImageClass);
    // The clip is read from the pickup's source further down, not just referred to. The source
    // must have its clip by then, which is why the level's earlier fill has to run before this
    // step; a null clip makes the fill fail.
    Ref<TE::AudioSource> pickupSource = ComponentOf<TE::AudioSource>(contents, kGamePickupEffectName, TypeRecords::AudioSource);
    Ref<TG::LevelManager> level = BehaviourOf<TG::LevelManager>(contents, GameTexts::kLevelManagerObjectName, "TarvoGame.LevelManager");
    if (manager == nullptr || preview == nullptr || previewButton == nullptr || backdrop == nullptr || backdropImage == nullptr || flash == nullptr ||
        previewImage == nullptr || pickupSource == nullptr || level == nullptr)
        return false;
    manager->state = ScriptOf<TG::PanelState>(Scripting::GetScriptingWrapper(assets.state));
    manager->storeLinks = ScriptOf<TG::StoreLinkSettings>(Scripting::GetScriptingWrapper(assets.storeLinks));
    manager->previewPanel = preview;
    manager->interactionBehaviour = previewButton;
    manager->backdrop = backdrop;
    manager->flash = flash;
    manager->captureSound = pickupSource->get_clip();
    // The panel itself stays out of the picture it takes.
    manager->hiddenDuringCapture = Array<Ref<TE::GameObject>>::New(1);
    manager->hiddenDuringCapture->Set(0, GameObjectOf(contents, kGameLevelEndPanelName));
    // Nothing is brought up specially for a capture; the field gets an empty array and not null.
    manager->shownDuringCapture = Array<Ref<TE::GameObject>>::New(0);
    preview->previewImage = previewImage;
    previewButton->m_TargetGraphic = previewImage;
    backdropImage->m_Color = kBackdropColour;
    backdrop->m_TargetGraphic = backdropImage;
    // Both clicks go to the manager, which holds the references to the preview and the backdrop;
    // the preview panel's script isn't called directly.
    CallOnClick(previewButton, manager, "OnPreviewClickedOn");
    CallOnClick(backdrop, manager, "CollapsePreviewOn");
    // Here "level" is the level manager's script, not the ScriptedLevel being built.
    level->winSequenceDuration = kGameWinSequenceSeconds;
    // The invoker is wired last, and just when the end panel and the sound were found. Its result
    // becomes the result of the whole fill.
    return manager->hiddenDuringCapture->Get(0) != nullptr && manager->captureSound != nullptr && FillInvoker(contents);
}
}

// Can follow any steps that set level.fill, since it chains onto the one it finds. The pickup
// effect's source and the level manager are not added here, so the level must have them by the
// time the fill runs.
void AddGameLevelScreenshotPanel(ScriptedLevel& level)
{
    using namespace GameLevelScreenshotParts;
    // Shared ownership, because the fill that needs the assets runs after this function has
    // returned.
    std::shared_ptr<ScreenshotAssets> assets = std::make_shared<ScreenshotAssets>();
    if (!MakeAssets(*assets))
    {
        // With no return value to report through, the failure is logged and the fill is replaced
        // by one that returns false. The earlier fill is dropped, and none of the panel's objects
        // are added.
        ErrorString("Sample data: the screenshot panel's settings could not be made.");
        level.fill = [](const ScriptedLevelContents&) { return false; };
        return;
    }
    level.assets.push_back(assets->state);
    level.assets.push_back(assets->storeLinks);
    for (const char* className : { "TarvoGame.PanelState", "TarvoGame.StoreLinkSettings" })
        level.orders.push_back({ className, 0 });

    FrontEndSceneKit kit(level, kCanvasName);
    // Drawn in this order: the end panel, the backdrop, the preview, the flash.
    kit.Image({ kGameLevelEndPanelName, kCanvasName, kCentre, Vector2f(-120.0f, 0.0f), Vector2f(560.0f, 380.0f) }, kFrontButtonPressed, false);
    for (const char* className : { "TarvoGame.PanelShow", "TarvoGame.PanelHide", "TarvoGame.CaptureAndPreview" })
        level.behaviours.push_back({ kGameLevelEndPanelName, className, true });
    kit.Label({ "LevelEndTitle", kGameLevelEndPanelName, Vector2f(0.5f, 1.0f), Vector2f(0.0f, -20.0f), Vector2f(520.0f, 48.0f) }, 32, "Level over");
    kit.Label({ kGameScreenshotModeName, kGameLevelEndPanelName, Vector2f(0.5f, 1.0f), Vector2f(0.0f, -80.0f), Vector2f(520.0f, 36.0f) }, 22, "");
    level.behaviours.push_back({ kGameScreenshotModeName, "TarvoGame.PanelModeLabel", true });
    // The close button has no control script; its click is wired in FillInvoker instead. The other
    // three get theirs here by class name.
    for (const auto& button : kButtons)
    {
        kit.Button({ button.name, kGameLevelEndPanelName, kBottom, button.position, kButtonSize }, button.label);
        if (button.control != nullptr)
            level.behaviours.push_back({ button.name, button.control, true });
    }

    // Built from a bare rect with an image and a button added by hand, not by kit.Button, so that
    // the fill can give the image its own colour and make it the button's target graphic.
    kit.Rect({ kGameScreenshotBackdropName, kCanvasName, kCentre, Vector2f(0.0f, 0.0f), kWholeScreen });
    level.behaviours.push_back({ kGameScreenshotBackdropName, kImageClass, true });
    level.behaviours.push_back({ kGameScreenshotBackdropName, kButtonClass, true });
    // A rect without size, there to carry the scripts, the audio source and the preview. The 256
    // wide preview centred on it starts at 290 - 128 = 162, while the end panel's right edge is at
    // -120 + 280 = 160, so the two sit side by side without overlapping. Widening either one means
    // moving it as well.
    kit.Rect({ kGameScreenshotPanelName, kCanvasName, kCentre, Vector2f(290.0f, 40.0f), Vector2f(0.0f, 0.0f) });
    level.components.push_back({ kGameScreenshotPanelName, &TypeRecords::AudioSource, nullptr });
    for (const char* className : { kManagerClass, "TarvoGame.PreviewOpener" })
        level.behaviours.push_back({ kGameScreenshotPanelName, className, true });
    kit.Rect({ kGameScreenshotPreviewName, kGameScreenshotPanelName, kCentre, Vector2f(0.0f, 0.0f), Vector2f(256.0f, 144.0f) });
    for (const char* className : { kImageClass, kButtonClass, "TarvoGame.PreviewPanel" })
        level.behaviours.push_back({ kGameScreenshotPreviewName, className, true });
    // Added after the panel that holds the preview, so the flash covers the preview too, even when
    // that is expanded.
    kit.Rect({ kGameScreenshotFlashName, kCanvasName, kCentre, Vector2f(0.0f, 0.0f), kWholeScreen });
    level.behaviours.push_back({ kGameScreenshotFlashName, kImageClass, true });

    // The invoker has no parent and so stands outside the canvas.
    level.objects.push_back({ GameTexts::kPanelInvokerObjectName, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    level.behaviours.push_back({ GameTexts::kPanelInvokerObjectName, kInvokerClass, true });
    const auto fill = level.fill;
    // The earlier fill goes first and stops the chain if it fails. The lambda copies the shared
    // pointer, which keeps the assets alive for as long as the fill exists.
    level.fill = [fill, assets](const ScriptedLevelContents& contents) { return (!fill || fill(contents)) && FillScreenshotPanel(contents, *assets); };
    kit.Finish();
}

/*
 * Adds the menu's options panel, rate prompt and website button, and the loader of the stored
 * volumes, to a scene in two phases. The Add functions record objects through the kit and
 * behaviours in the scene, by object name and class name. The fill each one chains onto scene.fill
 * runs later, finds those objects again in the built contents by the same names, and sets their
 * references and stored calls. Fills run in the order they were chained and the first false ends
 * the run, so names and classes must be spelled alike in both phases.
 */
#include "tools/DataBuilder/FrontEndMenuPanels.h"

#include <memory>
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Audio/mixer/AudioMixerGroup.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Scripts/Engine/Audio/AudioMixer.h"
#include "Scripts/Engine/Events/SerializedListener.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Game/FrontEnd/Rating/RatePrompt.h"
#include "Scripts/Game/FrontEnd/Rating/RatingSettings.h"
#include "Scripts/Game/FrontEnd/Settings/VolumeSettings.h"
#include "Scripts/UI/Controls/Button.h"
#include "Scripts/UI/Controls/Slider.h"
#include "Scripts/UI/Graphics/Image.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/FrontEndLayout.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelMixer.h"

const char kGameMenuOptionsName[] = "MenuOptions";
const char kGameOptionsPanelName[] = "OptionsPanel";
const char kGameMusicSliderName[] = "MusicSlider";
const char kGameEffectsSliderName[] = "EffectsSlider";
const char kGameMenuRateName[] = "MenuRate";
const char kGameRatePanelName[] = "RatePanel";
const char kGameMenuWebsiteName[] = "MenuWebsite";

namespace
{
namespace TG = TarvoGame;
namespace TE = TarvoEngine;
using TE::Events::ListenerArgumentMode;

const Vector2f kPanelCentre(0.5f, 0.5f);
const Vector2f kPanelTop(0.5f, 1.0f);
const Vector2f kPanelBottom(0.5f, 0.0f);
const Vector2f kColumnCorner = kGameMenuPanelButtonLayout.anchor;
const Vector2f kColumnButtonSize = kGameMenuPanelButtonLayout.size;
const char kOptionsCloseName[] = "OptionsClose";
const char kRateStarsName[] = "RateStars";
const char kRateStorePartName[] = "RateStorePart";
const char kRateFeedbackPartName[] = "RateFeedbackPart";
const char kRateStoreName[] = "RateStore";
const char kRateFeedbackName[] = "RateFeedback";
const char kRateCloseName[] = "RateClose";
const char kVolumeSettingsClass[] = "TarvoGame.VolumeSettings";

Ref<TE::Audio::AudioMixer> MixerScript(AudioMixer* mixer) { return ScriptOf<TE::Audio::AudioMixer>(Scripting::GetScriptingWrapper(mixer)); }

// Looks the button up under the kit's sprite-swap class. The rating stars carry the plain
// TarvoUI.Button instead, so FillRatePrompt finds them itself.
Ref<TarvoUI::Button> MenuButtonOf(const ScriptedLevelContents& contents, const char* name)
{
    return BehaviourOf<TarvoUI::Button>(contents, name, kFrontSpriteSwapButtonClass);
}

// The button's click calls the behaviour of the class on the same object.
bool CallOnClick(const ScriptedLevelContents& contents, const char* name, const char* className, const char* method)
{
    Ref<TarvoUI::Button> button = MenuButtonOf(contents, name);
    Ref<TE::MonoBehaviour> target = BehaviourOf<TE::MonoBehaviour>(contents, name, className);
    if (button == nullptr || target == nullptr)
        return false;
    AddFrontEndStoredCall(*button->m_OnClick, target, method, int32_t(ListenerArgumentMode::Void));
    return true;
}

// The click calls SetActive on the shown object with the value fixed here, so opening and closing
// one panel takes two buttons with opposite values. Without the button or the object nothing is
// stored and the result is false.
bool ShowOnClick(const ScriptedLevelContents& contents, const char* name, const char* shown, bool active)
{
    Ref<TarvoUI::Button> button = MenuButtonOf(contents, name);
    Ref<TE::GameObject> panel = GameObjectOf(contents, shown);
    if (button == nullptr || panel == nullptr)
        return false;
    AddFrontEndStoredCall(*button->m_OnClick, panel, "SetActive", int32_t(ListenerArgumentMode::Bool), active ? 1 : 0);
    return true;
}

// The mixer captured when the panel was added is checked here and not earlier, so a null one shows
// up as a failed fill.
bool FillOptionsPanel(const ScriptedLevelContents& contents, AudioMixer* mixer)
{
    Ref<TG::VolumeSettings> settings = BehaviourOf<TG::VolumeSettings>(contents, kGameOptionsPanelName, kVolumeSettingsClass);
    Ref<TG::VolumeSliders> sliders = BehaviourOf<TG::VolumeSliders>(contents, kGameOptionsPanelName, "TarvoGame.VolumeSliders");
    Ref<TarvoUI::Slider> music = BehaviourOf<TarvoUI::Slider>(contents, kGameMusicSliderName, "TarvoUI.Slider");
    Ref<TarvoUI::Slider> effects = BehaviourOf<TarvoUI::Slider>(contents, kGameEffectsSliderName, "TarvoUI.Slider");
    if (settings == nullptr || sliders == nullptr || music == nullptr || effects == nullptr || mixer == nullptr)
        return false;
    settings->mixer = MixerScript(mixer);
    // Music is first and effects second, both in these fields and in the volume methods below.
    // Swapping one pair without the other would tie a slider to the wrong volume.
    sliders->firstSlider = music;
    sliders->secondSlider = effects;
    // EventDefined passes on the value the slider reports, unlike the click calls, whose argument
    // is stored with the call.
    AddFrontEndStoredCall(*music->m_OnValueChanged, settings, "SetFirstVolume", int32_t(ListenerArgumentMode::EventDefined));
    AddFrontEndStoredCall(*effects->m_OnValueChanged, settings, "SetSecondVolume", int32_t(ListenerArgumentMode::EventDefined));
    return ShowOnClick(contents, kGameMenuOptionsName, kGameOptionsPanelName, true) && ShowOnClick(contents, kOptionsCloseName, kGameOptionsPanelName, false);
}

// StarName(3) is "RateStar3" and StarName(3, "Fill") is "RateStar3Fill". Adding and filling both
// build the names here, so that they agree.
core::string StarName(int32_t i, const char* part = "") { return FormatString("RateStar%d%s", i, part); }

// Carries the two settings objects from adding the prompt to filling it. The fill shares ownership
// of this struct, so it lives as long as a copy of that fill does.
struct RateAssets
{
    SampleObjects objects;
    Object* storeLinks = nullptr;
    Object* feedback = nullptr;
};

// The stars are checked in the loop, the other references together in the final return. The four
// button calls come last in that chain, so none of them is stored until the references before them
// are known to exist.
bool FillRatePrompt(const ScriptedLevelContents& contents, const RateAssets& assets, const char* promptObject)
{
    Ref<TG::RatePrompt> prompt = BehaviourOf<TG::RatePrompt>(contents, promptObject, "TarvoGame.RatePrompt");
    Ref<TG::RatingBar> bar = BehaviourOf<TG::RatingBar>(contents, kRateStarsName, "TarvoGame.RatingBar");
    Ref<TG::RatePromptToggle> toggle = BehaviourOf<TG::RatePromptToggle>(contents, kGameMenuRateName, "TarvoGame.RatePromptToggle");
    if (prompt == nullptr || bar == nullptr || toggle == nullptr)
        return false;
    prompt->prompt = GameObjectOf(contents, kGameRatePanelName);
    prompt->storePart = GameObjectOf(contents, kRateStorePartName);
    prompt->feedbackPart = GameObjectOf(contents, kRateFeedbackPartName);
    prompt->killThreshold = kGameRateKillThreshold;
    prompt->storeLinks = ScriptOf<TG::StoreLinkSettings>(Scripting::GetScriptingWrapper(assets.storeLinks));
    prompt->feedback = ScriptOf<TG::FeedbackSettings>(Scripting::GetScriptingWrapper(assets.feedback));
    toggle->label = FrontEndTextOf(contents, FormatString("%sLabel", kGameMenuRateName).c_str());
    // The array holds the objects of the fill images, not the buttons. SetRating gets the same
    // index, 0 for the first star and 9 for the tenth.
    bar->stars = Array<Ref<TE::GameObject>>::New(kGameRateStarCount);
    for (int32_t i = 0; i < kGameRateStarCount; ++i)
    {
        Ref<TarvoUI::Button> star = BehaviourOf<TarvoUI::Button>(contents, StarName(i).c_str(), "TarvoUI.Button");
        bar->stars->Set(i, GameObjectOf(contents, StarName(i, "Fill").c_str()));
        if (star == nullptr || (*bar->stars)[i] == nullptr)
            return false;
        // The stars get a bare Button behaviour, not one from kit.Button, so their target graphic
        // is set here, to the image on the same object.
        star->m_TargetGraphic = BehaviourOf<TarvoUI::Image>(contents, StarName(i).c_str(), "TarvoUI.Image");
        AddFrontEndStoredCall(*star->m_OnClick, bar, "SetRating", int32_t(ListenerArgumentMode::Int), i);
    }
    return prompt->prompt != nullptr && prompt->storePart != nullptr && prompt->feedbackPart != nullptr && prompt->storeLinks != nullptr &&
        prompt->feedback != nullptr && toggle->label != nullptr && CallOnClick(contents, kGameMenuRateName, "TarvoGame.RatePromptToggle", "Toggle") &&
        CallOnClick(contents, kRateStoreName, "TarvoGame.RatePromptRateButton", "Rate") &&
        CallOnClick(contents, kRateFeedbackName, "TarvoGame.RatePromptFeedbackButton", "Send") &&
        CallOnClick(contents, kRateCloseName, "TarvoGame.RatePromptCloseButton", "Close");
}

// The two settings assets with their defaults (links on hosts under
// ".invalid", the threshold 3.5).
bool MakeRateAssets(RateAssets& assets)
{
    // The script references are local to this function. What outlives it are the native objects,
    // given to assets.objects and also stored as raw pointers.
    ScriptFrameScope frame;
    Ref<TG::StoreLinkSettings> links = TE::ScriptableObject::CreateInstance<TG::StoreLinkSettings>();
    Ref<TG::FeedbackSettings> feedback = TE::ScriptableObject::CreateInstance<TG::FeedbackSettings>();
    links->set_name(String::NewFromUTF8("StoreLinks"));
    feedback->set_name(String::NewFromUTF8("Feedback"));
    assets.storeLinks = assets.objects.Keep(Bindings::NativeOrNull<Object>(links.GetObject()));
    assets.feedback = assets.objects.Keep(Bindings::NativeOrNull<Object>(feedback.GetObject()));
    return assets.storeLinks != nullptr && assets.feedback != nullptr;
}

// Puts the new fill behind the one already set. An empty previous counts as success, and a
// previous that returns false keeps the new one from running. Assigning scene.fill directly
// afterwards would drop the whole chain.
void ChainFill(ScriptedLevel& scene, std::function<bool(const ScriptedLevelContents&)> fill)
{
    std::function<bool(const ScriptedLevelContents&)> previous = scene.fill;
    // previous is captured by value because scene.fill is being overwritten; calling scene.fill
    // from in here would recurse without end.
    scene.fill = [previous, fill](const ScriptedLevelContents& contents) {
        ScriptFrameScope frame;
        return (!previous || previous(contents)) && fill(contents);
    };
}
}

// The mixer is reached through the music group alone, so a null music group gives null whatever
// the other groups hold.
AudioMixer* FrontEndMixerOf(const GameMixerGroups& groups) { return groups.music != nullptr ? static_cast<AudioMixer*>(groups.music->m_AudioMixer) : nullptr; }

void AddFrontEndVolumes(ScriptedLevel& scene, const char* loaderObject, AudioMixer* mixer)
{
    scene.behaviours.push_back({ loaderObject, "TarvoGame.VolumeLoader", true });
    // The lambda keeps the loaderObject pointer, not a copy of the text, so the string must still
    // exist when the scene is filled.
    ChainFill(scene, [mixer, loaderObject](const ScriptedLevelContents& contents) {
        Ref<TG::VolumeLoader> loader = BehaviourOf<TG::VolumeLoader>(contents, loaderObject, "TarvoGame.VolumeLoader");
        if (loader == nullptr || mixer == nullptr)
            return false;
        loader->mixer = MixerScript(mixer);
        return true;
    });
}

void AddMenuOptionsPanel(ScriptedLevel& scene, FrontEndSceneKit& kit, const char* canvas, float columnTop, AudioMixer* mixer)
{
    kit.Button({ kGameMenuOptionsName, canvas, kColumnCorner, Vector2f(kGameMenuPanelButtonLayout.position.x, columnTop), kColumnButtonSize }, "Options");
    kit.Image({ kGameOptionsPanelName, canvas, kGameOptionsPanelLayout.anchor, kGameOptionsPanelLayout.position, kGameOptionsPanelLayout.size }, kFrontButtonNormal,
        false);
    for (const char* className : { kVolumeSettingsClass, "TarvoGame.VolumeSliders" })
        scene.behaviours.push_back({ kGameOptionsPanelName, className, true });
    kit.Label({ "OptionsTitle", kGameOptionsPanelName, kPanelTop, Vector2f(0.0f, -16.0f), Vector2f(400.0f, 48.0f) }, 34, "Options");
    const struct
    {
        const char* slider;
        const char* label;
    } rows[] = { { kGameMusicSliderName, "Music" }, { kGameEffectsSliderName, "Effects" } };
    for (int32_t i = 0; i < 2; ++i)
    {
        // Gives -102 for music and -174 for effects. Rectangles are pivoted at their anchor, here
        // the upper left, so the label starts 6 higher to line up: 44 high from -96 and the
        // slider's 32 high from -102 both have their middle at -118.
        const float y = kGameOptionsSliderLayout.position.y - kGameOptionsSliderStep * float(i);
        kit.Label({ kit.Name(FormatString("%sLabel", rows[i].slider)), kGameOptionsPanelName, Vector2f(0.0f, 1.0f), Vector2f(24.0f, y + 6.0f), Vector2f(140.0f, 44.0f) },
            26, rows[i].label);
        kit.Slider({ rows[i].slider, kGameOptionsPanelName, kGameOptionsSliderLayout.anchor, Vector2f(kGameOptionsSliderLayout.position.x, y),
                       kGameOptionsSliderLayout.size },
            -80.0f, 0.0f);
    }
    kit.Button({ kOptionsCloseName, kGameOptionsPanelName, kGameOptionsCloseLayout.anchor, kGameOptionsCloseLayout.position, kGameOptionsCloseLayout.size }, "Close");
    ChainFill(scene, [mixer](const ScriptedLevelContents& contents) { return FillOptionsPanel(contents, mixer); });
}

void AddMenuRatePrompt(ScriptedLevel& scene, FrontEndSceneKit& kit, const char* canvas, float columnTop, const char* promptObject)
{
    std::shared_ptr<RateAssets> assets = std::make_shared<RateAssets>();
    // The assets are made before anything is added to the scene, so a failure leaves no half-built
    // prompt in it.
    if (!MakeRateAssets(*assets))
    {
        ErrorString("Sample data: the rate prompt's settings could not be made.");
        // Replacing the fill makes the build fail whatever was set before. A panel added later
        // chains onto this one and still gets false.
        scene.fill = [](const ScriptedLevelContents&) { return false; };
        return;
    }
    scene.assets.push_back(assets->storeLinks);
    scene.assets.push_back(assets->feedback);
    // The settings assets' classes have their script assets too.
    for (const char* className : { "TarvoGame.StoreLinkSettings", "TarvoGame.FeedbackSettings" })
        scene.orders.push_back({ className, 0 });
    kit.Button({ kGameMenuRateName, canvas, kColumnCorner, Vector2f(kGameMenuPanelButtonLayout.position.x, columnTop), kColumnButtonSize }, "Rate the game");
    // The toggle goes on the button because CallOnClick looks for its target on the button's own
    // object. The prompt goes on promptObject, apart from the panel it shows.
    scene.behaviours.push_back({ kGameMenuRateName, "TarvoGame.RatePromptToggle", true });
    scene.behaviours.push_back({ promptObject, "TarvoGame.RatePrompt", true });
    kit.Image({ kGameRatePanelName, canvas, kGameRatePanelLayout.anchor, kGameRatePanelLayout.position, kGameRatePanelLayout.size }, kFrontButtonNormal);
    kit.Label({ "RateTitle", kGameRatePanelName, kPanelTop, Vector2f(0.0f, -16.0f), Vector2f(560.0f, 48.0f) }, 32, "How do you like the game?");
    kit.Rect({ kRateStarsName, kGameRatePanelName, kPanelTop, Vector2f(0.0f, -80.0f), Vector2f(560.0f, 52.0f) });
    scene.behaviours.push_back({ kRateStarsName, "TarvoGame.RatingBar", true });
    for (int32_t i = 0; i < kGameRateStarCount; ++i)
    {
        const char* star = kit.Name(StarName(i));
        // Ten stars 48 wide at steps of 56 start at 4, so the last spans 508 to 556 and leaves the
        // same margin of 4 in the row of 560.
        kit.Image({ star, kRateStarsName, Vector2f(0.0f, 0.5f), Vector2f(4.0f + 56.0f * i, 0.0f), Vector2f(48.0f, 48.0f) }, kFrontCapPip);
        scene.behaviours.push_back({ star, "TarvoUI.Button", true });
        kit.Image({ kit.Name(StarName(i, "Fill")), star, kPanelCentre, Vector2f(0.0f, 0.0f), Vector2f(40.0f, 40.0f) }, kFrontLevelPip);
    }
    const struct
    {
        const char* part;
        const char* text;
        const char* button;
        const char* label;
        // FillRatePrompt spells these class names out again, and its lookup fails if the two
        // differ.
        const char* className;
    } parts[] = { { kRateStorePartName, "Thank you! Would you rate it in the store?", kRateStoreName, "Rate", "TarvoGame.RatePromptRateButton" },
        { kRateFeedbackPartName, "Tell us what would make it better.", kRateFeedbackName, "Send feedback", "TarvoGame.RatePromptFeedbackButton" } };
    for (const auto& part : parts)
    {
        // Both parts take the same place and start hidden, so either can be shown without the
        // other in its way. From -148 and 140 high they end at -288, above the close button, whose
        // top edge lies at -324 in the panel of 400.
        kit.Rect({ part.part, kGameRatePanelName, kPanelTop, Vector2f(0.0f, -148.0f), Vector2f(600.0f, 140.0f) }, false);
        kit.Label({ kit.Name(FormatString("%sText", part.part)), part.part, kPanelTop, Vector2f(0.0f, 0.0f), Vector2f(600.0f, 44.0f) }, 24, part.text);
        kit.Button({ part.button, part.part, kPanelBottom, Vector2f(0.0f, 8.0f), Vector2f(260.0f, 60.0f) }, part.label);
        scene.behaviours.push_back({ part.button, part.className, true });
    }
    kit.Button({ kRateCloseName, kGameRatePanelName, kGameRateCloseLayout.anchor, kGameRateCloseLayout.position, kGameRateCloseLayout.size }, "Not now");
    scene.behaviours.push_back({ kRateCloseName, "TarvoGame.RatePromptCloseButton", true });
    // Capturing the shared pointer by value keeps the assets alive after this function returns.
    // promptObject stays a bare pointer, so its text must last until the fill runs.
    ChainFill(scene, [assets, promptObject](const ScriptedLevelContents& contents) { return FillRatePrompt(contents, *assets, promptObject); });
}

void AddMenuWebLink(ScriptedLevel& scene, FrontEndSceneKit& kit, const char* canvas, float columnTop)
{
    kit.Button({ kGameMenuWebsiteName, canvas, kColumnCorner, Vector2f(kGameMenuPanelButtonLayout.position.x, columnTop), kColumnButtonSize }, "Website");
    scene.behaviours.push_back({ kGameMenuWebsiteName, "TarvoGame.WebLinkOpener", true });
    // The opener is given no fields here; storing the click call is all its fill does.
    ChainFill(scene, [](const ScriptedLevelContents& contents) { return CallOnClick(contents, kGameMenuWebsiteName, "TarvoGame.WebLinkOpener", "Open"); });
}

/*
 * Builds front end scenes in two phases that share one State. The element methods append objects,
 * components and behaviours to the level at once, and for canvas elements also record what to fill
 * in later. Finish then paints the sprite sheet, makes the sprites and chains itself into the
 * level's fill and foreign object callbacks. When the level runs those callbacks, State::Fill
 * looks the behaviours up by name and sets their fields. The callbacks hold State through a shared
 * pointer, so it can outlive the kit, but Finish must have run before they do.
 */
#include "tools/DataBuilder/FrontEndSceneKit.h"

#include <deque>
#include <vector>
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Rendering/MeshRenderers/MeshRenderer.h"
#include "Runtime/Rendering/Sprites/Sprite.h"
#include "Runtime/Rendering/Sprites/SpriteRenderer.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/TextRendering/TextMesh/TextMesh.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/UI/Canvas.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyleEnums.h"
#include "Scripts/Engine/Events/SerializedListener.h"
#include "Scripts/UI/Controls/Button.h"
#include "Scripts/UI/Graphics/Image.h"
#include "Scripts/UI/Graphics/Text.h"
#include "Scripts/UI/Layout/CanvasScaler.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/FrontEndSliders.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelHudImages.h"
#include "tools/DataBuilder/GameLevelScene.h"

const char kFrontSpriteSwapButtonClass[] = "TarvoGame.SpriteSwapButton";

// The buttons have a light rim, the pips and badges are discs, the cap pip
// a ring.
const ColorRGBA32 kFrontCellColours[kFrontSpriteCount] = { { 60, 80, 140, 255 }, { 90, 120, 200, 255 }, { 30, 40, 90, 255 }, { 90, 90, 90, 200 },
    { 220, 120, 60, 255 }, { 80, 180, 110, 255 }, { 170, 90, 200, 255 }, { 250, 210, 70, 255 }, { 200, 200, 220, 255 }, { 160, 110, 60, 255 },
    { 190, 190, 200, 255 }, { 240, 200, 60, 255 }, { 120, 220, 240, 255 }, { 250, 90, 90, 255 } };

namespace
{
namespace TE = TarvoEngine;

const char kFrontImageClass[] = "TarvoUI.Image";
const char kFrontTextClass[] = "TarvoUI.Text";
const char kFrontScalerClass[] = "TarvoUI.CanvasScaler";
const char kFrontSheetName[] = "FrontEndSheet";

// The sheet: 8 columns and 2 rows of 32-pixel cells, one sprite each, in
// FrontEndSprite order.
constexpr int32_t kFrontCell = 32;
constexpr int32_t kFrontColumns = 8;
constexpr int32_t kFrontSheetWidth = kFrontCell * kFrontColumns;
// Two rows give room for 16 sprites. Sprite 16 would start at y = 64, past the end of the pixel
// buffer that Make fills, so more sprites need another row here.
constexpr int32_t kFrontSheetHeight = kFrontCell * 2;
// The buttons' rim, which slicing keeps.
constexpr float kFrontButtonBorder = 8.0f;

const ColorRGBA32 kFrontButtonRim(220, 230, 250, 255);
const ColorRGBA32 kFrontClearPixel(0, 0, 0, 0);
const ColorRGBA32 kFrontLabelColour(245, 245, 235, 255);

// Both tests depend on the order of FrontEndSprite: button states come first, discs last, and
// whatever lies between is drawn as a plain filled square.
bool IsFrontButton(int32_t which) { return which <= kFrontButtonDisabled; }
bool IsFrontDisc(int32_t which) { return which >= kFrontLevelPip; }

// Gives the colour of one pixel of a sprite's cell, with x and y counted from the cell's own
// corner, from 0 to 31.
ColorRGBA32 FrontCellPixel(int32_t which, int32_t x, int32_t y)
{
    if (IsFrontButton(which))
    {
        // The drawn rim is 3 pixels wide, well inside the 8-pixel slicing border, so stretching a
        // button does not thicken it.
        const bool rim = x < 3 || y < 3 || x >= kFrontCell - 3 || y >= kFrontCell - 3;
        return rim ? kFrontButtonRim : kFrontCellColours[which];
    }
    if (!IsFrontDisc(which))
        return kFrontCellColours[which];
    // Measures from the pixel's centre to the cell's centre at 16, and compares squares to avoid a
    // root. The radius is 15, so in row 16 the pixel x = 0 gives 15.5² + 0.5² = 240.5, above 225,
    // and stays clear, while x = 1 gives 210.5 and is coloured.
    const float dx = x + 0.5f - kFrontCell * 0.5f, dy = y + 0.5f - kFrontCell * 0.5f;
    const float distance2 = dx * dx + dy * dy, radius = kFrontCell * 0.5f - 1.0f;
    if (distance2 > radius * radius)
        return kFrontClearPixel;
    const bool ring = which == kFrontCapPip;
    // The ring is 4 pixels wide: within a radius of 11 the cap pip is clear again.
    return ring && distance2 < (radius - 4.0f) * (radius - 4.0f) ? kFrontClearPixel : kFrontCellColours[which];
}

// What Fill needs to finish one element after the level's behaviours exist. The strings are
// borrowed pointers, so they must stay valid until the fill runs; names built on the fly go
// through FrontEndSceneKit::Name for that reason.
struct FrontElementSpec
{
    enum Kind { kImage, kLabel, kButton, kSlider } kind;
    const char* name;
    FrontEndSprite sprite;
    int32_t fontSize;
    const char* text;
    // Set for buttons only; FillButton uses it to find the behaviour.
    const char* buttonClass;
    // The range is used by sliders only. The defaults let the other kinds leave it out of their
    // initialiser lists.
    float minimum = 0.0f;
    float maximum = 0.0f;
};

// Turns the native font into its script object, or gives an empty reference when there is no font.
Ref<TE::Font> FrontFontOf(Object* font) { return font != nullptr ? ScriptOf<TE::Font>(Scripting::GetScriptingWrapper(font)) : Ref<TE::Font>(); }

// Button uses this to name the label object and FillButton to find it again, so both must go
// through here: "Play" gives "PlayLabel".
core::string FrontLabelName(const char* button) { return core::string(button) + "Label"; }
}

// Everything the level's callbacks need after the element methods have returned. The kit and each
// callback that uses it share ownership.
struct FrontEndSceneKit::State
{
    SampleObjects objects;
    SampleBuiltinReferences builtins;
    Texture2D* sheet = nullptr;
    Sprite* sprites[kFrontSpriteCount] = {};
    std::vector<FrontElementSpec> elements;
    // Names made by the kit, kept where the level's objects point.
    std::deque<core::string> names;
    // Canvases whose scaler Fill sets up, as borrowed pointers like the names in the element
    // specs.
    std::vector<const char*> canvasNames;

    // Makes the built-in references, the sheet and the sprites, in that order because each sprite
    // refers to the sheet. It stops at the first failure, and Finish then leaves the level with a
    // fill that fails.
    bool Make()
    {
        if (!MakeSampleBuiltinReferences(objects, builtins))
            return false;
        sheet = objects.Make<Texture2D>(TypeRecords::Texture2D);
        if (sheet == nullptr || !sheet->InitTexture(kFrontSheetWidth, kFrontSheetHeight, kTexFormatRGBA32, 0, 1, 1, nullptr))
            return false;
        sheet->SetName(kFrontSheetName);
        sheet->SetIsReadable(true);
        // Starts fully transparent, so cells without a sprite stay clear.
        std::vector<ColorRGBA32> pixels(size_t(kFrontSheetWidth) * kFrontSheetHeight, kFrontClearPixel);
        for (int32_t which = 0; which < kFrontSpriteCount; ++which)
        {
            // Cells run left to right, then on to the next row: sprite 10 has x0 = 2 * 32 = 64 and
            // y0 = 1 * 32 = 32, so its first pixel is at index 32 * 256 + 64 = 8256.
            const int32_t x0 = (which % kFrontColumns) * kFrontCell, y0 = (which / kFrontColumns) * kFrontCell;
            for (int32_t y = 0; y < kFrontCell; ++y)
                for (int32_t x = 0; x < kFrontCell; ++x)
                    pixels[size_t(y0 + y) * kFrontSheetWidth + size_t(x0 + x)] = FrontCellPixel(which, x, y);
            Sprite* sprite = objects.Make<Sprite>(TypeRecords::Sprite);
            if (sprite == nullptr)
                return false;
            // Only buttons get a border, matching FillImage, which draws only buttons as sliced.
            const float border = IsFrontButton(which) ? kFrontButtonBorder : 0.0f;
            sprite->SetName(FormatString("Front%d", which).c_str());
            sprite->Initialize(sheet, Rectf(float(x0), float(y0), float(kFrontCell), float(kFrontCell)), Vector2f(0.5f, 0.5f), 0, kSpriteMeshTypeFullRect,
                Vector4f(border, border, border, border), 100.0f);
            sprites[which] = sprite;
        }
        // Uploaded once, after the loop has painted every cell.
        sheet->SetPixels32(0, pixels.data(), int32_t(pixels.size()));
        return true;
    }

    // The sprite pointers are null until Make has run, so this is for use after Finish.
    Ref<TE::Sprite> Script(FrontEndSprite which) const { return ScriptOf<TE::Sprite>(Scripting::GetScriptingWrapper(sprites[which])); }

    // Sets font, size, colour and text on a text behaviour that must already be on the named
    // object. It serves both free labels and the labels of buttons.
    bool FillLabel(const ScriptedLevelContents& contents, const char* name, int32_t fontSize, const char* text) const
    {
        Ref<TarvoUI::Text> label = FrontEndTextOf(contents, name);
        if (label == nullptr)
            return false;
        label->m_FontData->m_Font = FrontFontOf(builtins.font);
        label->m_FontData->m_FontSize = fontSize;
        label->m_FontData->m_Alignment = int32_t(TE::TextAnchor::MiddleCenter);
        // A button's label covers the whole button, so it must not catch the pointer in the
        // button's place.
        label->m_RaycastTarget = false;
        label->m_Text = String::NewFromUTF8(text);
        const ColorRGBA32 c = kFrontLabelColour;
        // Scales the bytes to the 0 to 1 range, so 245 becomes about 0.96; alpha is set to 1
        // whatever the constant holds.
        label->m_Color = TE::Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f);
        return true;
    }

    bool FillImage(const ScriptedLevelContents& contents, const char* name, FrontEndSprite sprite) const
    {
        Ref<TarvoUI::Image> image = BehaviourOf<TarvoUI::Image>(contents, name, kFrontImageClass);
        if (image == nullptr)
            return false;
        image->m_Sprite = Script(sprite);
        // Slicing keeps a button's rim at its width when the button is stretched; the other
        // sprites have no border to keep.
        image->m_Type = IsFrontButton(sprite) ? TarvoUI::ImageType::Sliced : TarvoUI::ImageType::Simple;
        return true;
    }

    // The button's sprites: each state has its own, the normal one is the
    // image's.
    bool FillButton(const ScriptedLevelContents& contents, const FrontElementSpec& spec) const
    {
        // Found under the class the caller gave to Button, but handled as a plain TarvoUI::Button,
        // so that class has to be one or derive from it.
        Ref<TarvoUI::Button> button = ScriptOf<TarvoUI::Button>(contents.FindBehaviour(spec.name, spec.buttonClass));
        // The image sits on the same object as the button and supplies the normal state, so the
        // sprite state below needs only the other three.
        if (button == nullptr || !FillImage(contents, spec.name, kFrontButtonNormal))
            return false;
        button->m_SpriteState.m_HighlightedSprite = Script(kFrontButtonHighlighted);
        button->m_SpriteState.m_PressedSprite = Script(kFrontButtonPressed);
        button->m_SpriteState.m_DisabledSprite = Script(kFrontButtonDisabled);
        return FillLabel(contents, FrontLabelName(spec.name).c_str(), spec.fontSize, spec.text);
    }

    bool FillSlider(const ScriptedLevelContents& contents, const FrontElementSpec& spec) const
    {
        // Sliders reuse the button sprites, so they need no cells of their own on the sheet.
        return FillFrontEndSlider(contents, spec.name, spec.minimum, spec.maximum, Script(kFrontButtonDisabled), Script(kFrontButtonHighlighted), Script(kFrontButtonNormal));
    }

    // Runs from the level's fill callback: first the canvases' scalers, then the elements in the
    // order they were added. The first one that cannot be filled ends the run with false, leaving
    // the earlier ones filled.
    bool Fill(const ScriptedLevelContents& contents) const
    {
        for (const char* canvasName : canvasNames)
        {
            Ref<TarvoUI::CanvasScaler> scaler = BehaviourOf<TarvoUI::CanvasScaler>(contents, canvasName, kFrontScalerClass);
            if (scaler == nullptr)
                return false;
            scaler->m_UiScaleMode = TarvoUI::ScaleMode::ScaleWithScreenSize;
            scaler->m_ReferenceResolution = TE::Vector2(float(kGameHudReferenceWidth), float(kGameHudReferenceHeight));
            // Halfway between following the screen's width and its height, so neither alone
            // decides the scale.
            scaler->m_MatchWidthOrHeight = 0.5f;
        }
        for (const FrontElementSpec& spec : elements)
        {
            // The last branch takes any kind not tested before it, so a new Kind needs its own
            // test here or it will be filled as a button.
            const bool filled = spec.kind == FrontElementSpec::kImage ? FillImage(contents, spec.name, spec.sprite)
                : spec.kind == FrontElementSpec::kLabel                ? FillLabel(contents, spec.name, spec.fontSize, spec.text)
                : spec.kind == FrontElementSpec::kSlider               ? FillSlider(contents, spec)
                                                                  : FillButton(contents, spec);
            if (!filled)
            {
                ErrorString(FormatString("Sample data: the front end's element %s could not be filled.", spec.name).c_str());
                return false;
            }
        }
        return true;
    }
};

// A kit starts with one canvas; AddCanvas can add more that share the same sheet and State.
FrontEndSceneKit::FrontEndSceneKit(ScriptedLevel& level, const char* canvasName) : m_Level(level), m_State(std::make_shared<State>())
{
    AddCanvas(canvasName);
}

// The name goes to State as well as to the level, because Fill must find this canvas's scaler
// again. The pointer is kept, so the string has to last until then.
void FrontEndSceneKit::AddCanvas(const char* canvasName)
{
    m_State->canvasNames.push_back(canvasName);
    m_Level.objects.push_back({ canvasName, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f), true, kGameUILayer });
    m_Level.components.push_back({ canvasName, &TypeRecords::Canvas, [](Object& canvas) {
                                      static_cast<UI::Canvas&>(canvas).SetStoredRenderMode(UI::kCanvasOverlay);
                                      return true;
                                  } });
    m_Level.behaviours.push_back({ canvasName, kGameGraphicRaycasterClass, true });
    // Fill fails if a listed canvas has no scaler, so this entry and the one in canvasNames belong
    // together.
    m_Level.behaviours.push_back({ canvasName, kFrontScalerClass, true });
}

// Null until Finish has made the sheet.
Texture2D* FrontEndSceneKit::SheetTexture() const { return m_State->sheet; }

// The common base of images, labels and buttons: an object with a CanvasRenderer. The object's own
// position stays zero, as the callback from PlaceGameHudRect places it from the anchor, position
// and size.
void FrontEndSceneKit::Rect(const FrontEndPlace& place, bool active)
{
    m_Level.objects.push_back({ place.name, place.parent, active, Vector3f(0.0f, 0.0f, 0.0f), true, kGameUILayer });
    m_Level.components.push_back({ place.name, &TypeRecords::CanvasRenderer, PlaceGameHudRect({ place.name, place.parent, place.anchor, place.position, place.size }) });
}

void FrontEndSceneKit::Image(const FrontEndPlace& place, FrontEndSprite sprite, bool active)
{
    Rect(place, active);
    // FillImage looks for this class on this name, so the behaviour and the element spec have to
    // be added together.
    m_Level.behaviours.push_back({ place.name, kFrontImageClass, true });
    m_State->elements.push_back({ FrontElementSpec::kImage, place.name, sprite, 0, nullptr, nullptr });
}

void FrontEndSceneKit::Label(const FrontEndPlace& place, int32_t fontSize, const char* text)
{
    Rect(place);
    m_Level.behaviours.push_back({ place.name, kFrontTextClass, true });
    // The sprite is only there to fill the slot; FillLabel does not read it.
    m_State->elements.push_back({ FrontElementSpec::kLabel, place.name, kFrontButtonNormal, fontSize, text, nullptr });
}

// Makes two objects, the button with its image and a child for the label, but records one element:
// FillButton fills the image, the button and the label together.
void FrontEndSceneKit::Button(const FrontEndPlace& place, const char* label, const char* buttonClass)
{
    Rect(place);
    m_Level.behaviours.push_back({ place.name, kFrontImageClass, true });
    m_Level.behaviours.push_back({ place.name, buttonClass, true });
    // The joined name is a temporary, so Name stores a copy that lasts as long as State.
    const char* labelName = Name(FrontLabelName(place.name));
    Rect({ labelName, place.name, Vector2f(0.5f, 0.5f), Vector2f(0.0f, 0.0f), place.size });
    m_Level.behaviours.push_back({ labelName, kFrontTextClass, true });
    // The font size follows the button's height at 45 percent, rounded down: a height of 50 gives
    // 22.
    m_State->elements.push_back({ FrontElementSpec::kButton, place.name, kFrontButtonNormal, int32_t(place.size.y * 0.45f), label, buttonClass });
}

// Places text in the world and not on a canvas. It records no element, because the component
// callbacks set everything and Fill has nothing left to do.
void FrontEndSceneKit::WorldText(const char* name, const char* parent, Vector3f position, float characterSize, const char* text)
{
    m_Level.objects.push_back({ name, parent, true, position });
    // A local copy for the lambdas to capture; naming m_State in them would capture the kit's this
    // pointer, which may be gone when they run.
    std::shared_ptr<State> state = m_State;
    m_Level.components.push_back({ name, &TypeRecords::MeshRenderer, [state](Object& component) {
                                      MeshRenderer& renderer = static_cast<MeshRenderer&>(component);
                                      renderer.SetMaterialCount(1);
                                      renderer.SetMaterial(PPtr<Material>(state->builtins.fontMaterial), 0);
                                      // Without the built-in font material the component counts as
                                      // failed.
                                      return state->builtins.fontMaterial != nullptr;
                                  } });
    // Copied into the callback, so the caller's text need not outlive this call.
    const core::string shown(text);
    m_Level.components.push_back({ name, &TypeRecords::TextMesh, [state, characterSize, shown](Object& component) {
                                      TextRendering::TextMesh& mesh = static_cast<TextRendering::TextMesh&>(component);
                                      if (state->builtins.font == nullptr)
                                          return false;
                                      mesh.SetFont(state->builtins.font->GetInstanceID());
                                      // Anchored at its middle, so the given position is the
                                      // centre of the text.
                                      mesh.SetAnchor(int16_t(TE::TextAnchor::MiddleCenter));
                                      mesh.SetAlignment(1);
                                      mesh.SetCharacterSize(characterSize);
                                      mesh.SetText(shown);
                                      return true;
                                  } });
}

// Places a sheet sprite in the world, likewise without an element record.
void FrontEndSceneKit::WorldSprite(const char* name, const char* parent, Vector3f position, FrontEndSprite sprite, float scale)
{
    m_Level.objects.push_back({ name, parent, true, position });
    std::shared_ptr<State> state = m_State;
    m_Level.components.push_back({ name, &TypeRecords::SpriteRenderer, [state, sprite, scale](Object& component) {
                                      SpriteRenderer& renderer = static_cast<SpriteRenderer&>(component);
                                      // The scale belongs to the object's transform, not to the
                                      // renderer, so the callback has to reach it through the game
                                      // object and fails if either is absent.
                                      Transform* transform = renderer.GetGameObject() != nullptr ? renderer.GetGameObject()->FindTransform() : nullptr;
                                      if (transform == nullptr || state->builtins.spriteMaterial == nullptr)
                                          return false;
                                      transform->SetLocalScale(Vector3f(scale, scale, 1.0f));
                                      renderer.SetMaterialCount(1);
                                      renderer.SetMaterial(PPtr<Material>(state->builtins.spriteMaterial), 0);
                                      // Looked up when the callback runs, not when WorldSprite is
                                      // called, as the sprites do not exist before Finish.
                                      renderer.SetSprite(PPtr<Sprite>(state->sprites[sprite]));
                                      return true;
                                  } });
}

// AddFrontEndSlider adds the slider to the level and gets Name to store the names it makes up; the
// range waits in the spec until FillSlider uses it.
void FrontEndSceneKit::Slider(const FrontEndPlace& place, float minimum, float maximum)
{
    AddFrontEndSlider(m_Level, { place.name, place.parent, place.anchor, place.position, place.size }, [this](const core::string& name) { return Name(name); });
    FrontElementSpec spec = { FrontElementSpec::kSlider, place.name, kFrontButtonDisabled, 0, nullptr, nullptr };
    spec.minimum = minimum;
    spec.maximum = maximum;
    m_State->elements.push_back(spec);
}

// Returns a pointer that stays valid as long as State does. Adding to the end of a deque does not
// move the strings already in it; a growing vector would move them and could leave earlier
// pointers dangling.
const char* FrontEndSceneKit::Name(const core::string& name)
{
    m_State->names.push_back(name);
    return m_State->names.back().c_str();
}

Ref<TarvoEngine::Sprite> FrontEndSceneKit::SpriteOf(FrontEndSprite sprite) const { return m_State->Script(sprite); }

// Call it once, before the level is built: a second call would make another sheet and append the
// assets again.
bool FrontEndSceneKit::Finish()
{
    if (!m_State->Make())
    {
        ErrorString("Sample data: the front end's sprite sheet could not be made.");
        // Even if the caller ignores the result, the level's fill now reports failure and no
        // half-made scene passes as filled.
        m_Level.fill = [](const ScriptedLevelContents&) { return false; };
        return false;
    }
    std::shared_ptr<State> state = m_State;
    std::function<bool(const ScriptedLevelContents&)> previous = m_Level.fill;
    // The kit's elements are filled first, and the fill set earlier runs only if that succeeds, so
    // it can build on filled elements. Assigning level.fill after Finish would drop the kit's
    // part; wrap it instead, as done here.
    m_Level.fill = [state, previous](const ScriptedLevelContents& contents) { return state->Fill(contents) && (!previous || previous(contents)); };
    m_Level.assets.push_back(state->sheet);
    m_Level.assets.insert(m_Level.assets.end(), state->sprites, state->sprites + kFrontSpriteCount);
    std::function<void(SerializedFileWriter&)> foreign = m_Level.addForeignObjects;
    // Keeps whatever was registered before, then adds the built-in font and materials as
    // references to foreign objects; they are not among the level's assets.
    m_Level.addForeignObjects = [state, foreign](SerializedFileWriter& writer) {
        if (foreign)
            foreign(writer);
        AddBuiltinReferencesAsForeignObjects(writer, state->builtins);
    };
    return true;
}

// Appends a stored call to the event and leaves the calls already there in place.
void AddFrontEndStoredCall(TE::Events::TarvoEventBase& event, const Ref<TE::Object>& target, const char* method, int32_t argumentMode, int32_t argument)
{
    Ref<TE::Events::SerializedListener> call = New<TE::Events::SerializedListener>();
    call->m_TargetObject = target;
    call->m_Method = String::NewFromUTF8(method);
    call->m_ArgumentMode = TE::Events::ListenerArgumentMode(argumentMode);
    // One argument fills both fields, whichever mode is given: 3 stores the integer 3 and true, 0
    // stores 0 and false.
    call->m_Argument->m_IntArg = argument;
    call->m_Argument->m_BoolArg = argument != 0;
    event.m_SerializedListeners->m_Entries->Add(call);
}

// FillLabel uses this lookup too, and treats a null result as a label that cannot be filled.
Ref<TarvoUI::Text> FrontEndTextOf(const ScriptedLevelContents& contents, const char* name) { return BehaviourOf<TarvoUI::Text>(contents, name, kFrontTextClass); }

#pragma once
// What the front end's scenes are built from: an overlay canvas scaled from
// the HUD's reference size, the front end's sprite sheet of the builder's
// own drawing (the four button states, three portraits, the level and cap
// pips, five grade badges), and placed images, labels in the built-in font
// and buttons (an image, a button class and a child label). The kit adds
// the objects as it is told and, once finished, fills their fields before
// the scene's own fill runs. Tools and tests only.
#include <functional>
#include <memory>
#include "Platform/ScriptRuntime/Ref.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "tools/DataBuilder/ScriptedData.h"

class Texture2D;

namespace TarvoUI
{
    class Text;
}

namespace TarvoEngine::Events
{
    class TarvoEventBase;
}

enum FrontEndSprite : int32_t
{
    kFrontButtonNormal,
    kFrontButtonHighlighted,
    kFrontButtonPressed,
    kFrontButtonDisabled,
    kFrontPortrait0,
    kFrontPortrait1,
    kFrontPortrait2,
    kFrontLevelPip,
    kFrontCapPip,
    kFrontBadge0,
    kFrontBadge1,
    kFrontBadge2,
    kFrontBadge3,
    kFrontBadge4,
    kFrontSpriteCount
};
// Each sprite's fill in the kit's sheet.
extern const ColorRGBA32 kFrontCellColours[kFrontSpriteCount];

// The button class of the menus' buttons.
extern const char kFrontSpriteSwapButtonClass[];

// One placed rect, in canvas units, anchored and pivoted at a point of its
// parent.
struct FrontEndPlace
{
    const char* name;
    const char* parent;
    Vector2f anchor;
    Vector2f position;
    Vector2f size;
};

class FrontEndSceneKit
{
public:
    // Adds the canvas root of the name (with its raycaster and scaler) to
    // the level.
    FrontEndSceneKit(ScriptedLevel& level, const char* canvasName);

    // A further canvas root of its own, scaled as the first.
    void AddCanvas(const char* canvasName);
    void Rect(const FrontEndPlace& place, bool active = true);
    void Image(const FrontEndPlace& place, FrontEndSprite sprite, bool active = true);
    void Label(const FrontEndPlace& place, int32_t fontSize, const char* text);
    // An image in the button's normal sprite with a button of the class and
    // the label as a child named name + "Label".
    void Button(const FrontEndPlace& place, const char* label, const char* buttonClass = kFrontSpriteSwapButtonClass);

    // A slider from minimum to maximum (FrontEndSliders.h) in the sheet's
    // sprites; its value starts at the minimum.
    void Slider(const FrontEndPlace& place, float minimum, float maximum);

    // World-space pieces, for a scene's camera: a text mesh in the built-in
    // font, centred on the object; and a sprite of the sheet at the scale.
    void WorldText(const char* name, const char* parent, Vector3f position, float characterSize, const char* text);
    void WorldSprite(const char* name, const char* parent, Vector3f position, FrontEndSprite sprite, float scale);

    // A name that lives as long as the level's fill, for objects whose
    // names are made.
    const char* Name(const core::string& name);

    // The sheet, once finished.
    Texture2D* SheetTexture() const;
    // The sheet's sprite as the fill's script object.
    Ref<TarvoEngine::Sprite> SpriteOf(FrontEndSprite sprite) const;

    // Installs the fill of the added elements before the level's fill, the
    // sheet as the level's assets and the built-in references; false, with
    // a logged error and a fill that fails the build, when the sheet or the
    // references could not be made. A copy of the kit (in the level's fill)
    // serves SpriteOf and Name only.
    bool Finish();

private:
    struct State;
    ScriptedLevel& m_Level;
    std::shared_ptr<State> m_State;
};

// A stored call of the target's method on the event in the argument mode:
// Int and Bool take the fixed argument (Bool: not 0), EventDefined passes
// the event's own.
void AddFrontEndStoredCall(TarvoEngine::Events::TarvoEventBase& event, const Ref<TarvoEngine::Object>& target, const char* method, int32_t argumentMode,
    int32_t argument = 0);

// The object's UI text; null when it has none.
Ref<TarvoUI::Text> FrontEndTextOf(const ScriptedLevelContents& contents, const char* name);

// The default skin "GameSkin/GameSkin.guiskin" of the built-in resources: a
// GUISkin behaviour over its script asset, with the built-in font and twenty
// styles drawn with the skin's textures. Buttons, toggles and text fields
// show one texture per visual state; text is near white everywhere, buttons
// centre it.
#include "tools/DataBuilder/DataBuilderParts.h"

#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Modules/IMGUIModule.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Scripting/ScriptValueConversions.h"
#include "Runtime/Serialization/ValueTypes/GUIStyle.h"
#include "Runtime/TextRendering/Font.h"
#include "Scripts/Engine/IMGUI/Skin/GUISkin.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"
#include "Scripts/Engine/Text/Font.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
const int64_t kGameSkinFileID = 11000;
const int64_t kGameSkinScriptFileID = 12001;
// Must stay equal to the first row's ID in the skin's texture table, as NativeSkinStyle subtracts
// it to get an array index.
const int64_t kFirstSkinTextureFileID = 11001;
// No background for that state.
const int64_t kSkinNoTexture = 0;

// TextAnchor values.
const int32_t kSkinUpperLeft = 0, kSkinUpperCenter = 1, kSkinMiddleLeft = 3, kSkinMiddleCenter = 4;

// One style in compact form, which NativeSkinStyle expands. States left out at the end of a row's
// backgrounds are zero, which is kSkinNoTexture: the button lists seven, so its eighth state has
// no background.
struct SkinStyleRow
{
    // The textures of the eight states (normal, hover, active, focused, then
    // the four on states) by file ID.
    int64_t backgrounds[kGUIStyleStateCount];
    // Border, margin, padding as left, right, top, bottom.
    int32_t border, margin, padding[4];
    int32_t alignment;
    bool wordWrap;
    bool clip;
    // The sliders and scroll bars fix only the size across their direction: the horizontal slider
    // is 12 high with width 0, the vertical one 12 wide with height 0. The slider thumbs fix both.
    float fixedWidth, fixedHeight;
    bool stretchWidth;
};

// In the skin's slot order (box, button, toggle, label, text field, text
// area, window, the sliders, the scroll bars and their buttons, the scroll
// view).
const SkinStyleRow kSkinStyles[TarvoEngine::GUISkin::kSlotCount] = {
    { { 11001 }, 4, 4, { 4, 4, 4, 4 }, kSkinUpperCenter, false, false, 0, 0, true },
    { { 11006, 11003, 11002, 0, 11005, 11004, 11002 }, 4, 4, { 6, 6, 3, 3 }, kSkinMiddleCenter, false, false, 0, 0, true },
    { { 11018, 11014, 11013, 0, 11016, 11015, 11017 }, 4, 4, { 20, 4, 3, 3 }, kSkinMiddleLeft, false, false, 0, 0, true },
    { { 0 }, 0, 4, { 3, 3, 3, 3 }, kSkinUpperLeft, true, false, 0, 0, true },
    { { 11024, 11026, 0, 11025, 11025 }, 4, 4, { 3, 3, 3, 3 }, kSkinUpperLeft, false, true, 0, 0, true },
    { { 11024, 11026, 0, 11025, 11025 }, 4, 4, { 3, 3, 3, 3 }, kSkinUpperLeft, true, true, 0, 0, true },
    { { 11023, 0, 0, 0, 11022 }, 4, 0, { 8, 8, 20, 8 }, kSkinUpperCenter, false, false, 0, 0, true },
    { { 11009 }, 4, 4, { 0, 0, 0, 0 }, kSkinUpperLeft, false, false, 0, 12, true },
    { { 11011, 11012, 11010 }, 4, 0, { 5, 5, 0, 0 }, kSkinUpperLeft, false, false, 10, 12, false },
    { { 11021 }, 4, 4, { 0, 0, 0, 0 }, kSkinUpperLeft, false, false, 12, 0, false },
    { { 11011, 11012, 11010 }, 4, 0, { 0, 0, 5, 5 }, kSkinUpperLeft, false, false, 12, 10, false },
    { { 11008 }, 4, 4, { 0, 0, 0, 0 }, kSkinUpperLeft, false, false, 0, 15, true },
    { { 11007 }, 4, 0, { 6, 6, 0, 0 }, kSkinUpperLeft, false, false, 0, 13, true },
    { { 0 }, 0, 0, { 0, 0, 0, 0 }, kSkinUpperLeft, false, false, 0, 0, true },
    { { 0 }, 0, 0, { 0, 0, 0, 0 }, kSkinUpperLeft, false, false, 0, 0, true },
    { { 11020 }, 4, 4, { 0, 0, 0, 0 }, kSkinUpperLeft, false, false, 15, 0, false },
    { { 11019 }, 4, 0, { 0, 0, 6, 6 }, kSkinUpperLeft, false, false, 13, 0, false },
    { { 0 }, 0, 0, { 0, 0, 0, 0 }, kSkinUpperLeft, false, false, 0, 0, true },
    { { 0 }, 0, 0, { 0, 0, 0, 0 }, kSkinUpperLeft, false, false, 0, 0, true },
    { { 0 }, 0, 0, { 0, 0, 0, 0 }, kSkinUpperLeft, false, false, 0, 0, true },
};

// The slot list expands here to each slot's lookup name and in FillSkin to its member, so those
// two agree in order by themselves. kSkinStyles is written by hand and must be kept in the same
// order, or a style would land in the wrong slot under the wrong name.
const char* const kSkinStyleNames[TarvoEngine::GUISkin::kSlotCount] = {
#define TARVO_SAMPLE_SKIN_STYLE_NAME(member, property, lookup) lookup,
    TARVO_GUISKIN_SLOTS(TARVO_SAMPLE_SKIN_STYLE_NAME)
#undef TARVO_SAMPLE_SKIN_STYLE_NAME
};

// Used for all eight states of every style, so the states differ by background alone.
const ColorRGBAf kSkinTextColor(0.9f, 0.9f, 0.9f, 1.0f);

// Takes the sides in the order in which SkinStyleRow stores its padding.
RectOffset SkinSides(int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    RectOffset offset;
    offset.left = left;
    offset.right = right;
    offset.top = top;
    offset.bottom = bottom;
    return offset;
}

// Builds the native style, which FillSkin then copies into a script object. Textures are referred
// to by instance ID, so every texture a row names must already exist in the array.
GUIStyle NativeSkinStyle(int32_t slot, Texture2D* const (&textures)[kSampleGameSkinTextureCount])
{
    const SkinStyleRow& row = kSkinStyles[slot];
    GUIStyle style;
    style.name = kSkinStyleNames[slot];
    for (int32_t state = 0; state < kGUIStyleStateCount; ++state)
    {
        const int64_t fileID = row.backgrounds[state];
        // The zero case has to be tested first, as it would otherwise index far below the array.
        // For the toggle's hover state, 11014 - 11001 gives index 13, "toggle hover.png".
        style.states[state].background = fileID == kSkinNoTexture ? 0 : textures[fileID - kFirstSkinTextureFileID]->GetInstanceID();
        style.states[state].textColor = kSkinTextColor;
    }
    // Border and margin use one number for all four sides; only the padding varies by side, as in
    // the window with 20 at the top and 8 elsewhere.
    style.offsets[kGUIStyleBorder] = SkinSides(row.border, row.border, row.border, row.border);
    style.offsets[kGUIStyleMargin] = SkinSides(row.margin, row.margin, row.margin, row.margin);
    style.offsets[kGUIStylePadding] = SkinSides(row.padding[0], row.padding[1], row.padding[2], row.padding[3]);
    style.alignment = row.alignment;
    style.wordWrap = row.wordWrap ? 1 : 0;
    style.clipping = row.clip ? kTextClippingClip : kTextClippingOverflow;
    style.fixedWidth = row.fixedWidth;
    style.fixedHeight = row.fixedHeight;
    style.stretchWidth = row.stretchWidth ? 1 : 0;
    return style;
}

// Wraps a raw script object in a typed reference. The callers test the result with IsNull before
// they rely on it.
template<class T>
Ref<T> SkinScriptOf(ScriptingObjectPtr object)
{
    return As<T>(Ref<ScriptObject>::FromObject(ToScriptObject(object)));
}

// The skin's fields: the font, each slot's style, no custom styles and the
// settings its constructor made.
bool FillSkin(TarvoEngine::GUISkin& skin, const ScriptClass* styleClass, Texture2D* const (&textures)[kSampleGameSkinTextureCount], TextRendering::Font& font)
{
    using TarvoEngine::GUIStyle;
    // A missing wrapper is not noticed here but in the return value at the end.
    skin.m_Font = SkinScriptOf<TarvoEngine::Font>(Scripting::GetScriptingWrapper(&font));
    // Addresses of the skin's own fields in slot order, so that the loop below can assign slot i
    // without naming the member.
    Ref<GUIStyle>* slots[TarvoEngine::GUISkin::kSlotCount] = {
#define TARVO_SAMPLE_SKIN_SLOT(member, property, lookup) &skin.member,
        TARVO_GUISKIN_SLOTS(TARVO_SAMPLE_SKIN_SLOT)
#undef TARVO_SAMPLE_SKIN_SLOT
    };
    for (int32_t i = 0; i < TarvoEngine::GUISkin::kSlotCount; ++i)
    {
        // Starts at null in each pass, so a style of the previous slot can't be taken for this
        // one.
        ScriptingObjectPtr style = nullptr;
        CopyGUIStyleToScript(styleClass, NativeSkinStyle(i, textures), &style);
        *slots[i] = SkinScriptOf<GUIStyle>(style);
        // Stops at the first missing style and leaves the later slots unfilled; MakeSampleGameSkin
        // then reports the error and does not hand out the skin.
        if (slots[i]->IsNull())
            return false;
    }
    skin.m_CustomStyles = Array<Ref<GUIStyle>>::New(0);
    // The settings are only checked, not set, in this function: they must already be there when
    // the instance arrives.
    return !skin.m_Font.IsNull() && !skin.m_Settings.IsNull();
}
}

// Has three outcomes. True with a filled skin is the normal one. True with an empty skin means
// that the GUIStyle script class or the MonoBehaviour type is not available, and AddSampleGameSkin
// then writes nothing. False means that making an object or filling the skin failed.
bool MakeSampleGameSkin(SampleObjects& objects, Texture2D* const (&textures)[kSampleGameSkinTextureCount], TextRendering::Font& font, SampleGameSkin& skin)
{
    // Cleared first, so that every early return leaves the caller with null pointers instead of
    // old ones.
    skin = SampleGameSkin();
    IIMGUI* imgui = GetIIMGUI();
    const ScriptClass* styleClass = imgui != nullptr ? imgui->GetGUIStyleClass() : nullptr;
    if (styleClass == nullptr || TypeRecords::MonoBehaviour.factory == nullptr)
        return true;
    // Stays open until the function returns and so spans all the work with script objects below.
    ScriptFrameScope frame;
    MonoScript* script = static_cast<MonoScript*>(objects.Keep(MonoScript::CreateForClass(TarvoEngine::GUISkin::StaticClass())));
    MonoBehaviour* behaviour = objects.Make<MonoBehaviour>(TypeRecords::MonoBehaviour);
    if (script == nullptr || behaviour == nullptr)
        return false;
    behaviour->SetName("GameSkin");
    // The script must be set before GetInstance, because it tells the behaviour which class its
    // instance has.
    behaviour->SetScript(script->GetInstanceID());
    const Ref<TarvoEngine::GUISkin> instance = SkinScriptOf<TarvoEngine::GUISkin>(behaviour->GetInstance());
    if (instance.IsNull() || !FillSkin(*instance, styleClass, textures, font))
    {
        ErrorString("Sample data: the default skin GameSkin/GameSkin.guiskin could not be made.");
        return false;
    }
    // Both pointers are set together and only after full success. AddSampleGameSkin relies on
    // this: it tests the skin alone and then dereferences the script too.
    skin.script = script;
    skin.skin = behaviour;
    return true;
}

void AddSampleGameSkin(SerializedFileWriter& writer, const SampleGameSkin& skin)
{
    if (skin.skin == nullptr)
        return;
    writer.AddObject(*skin.script, kGameSkinScriptFileID);
    // The behaviour goes in through an entry, not the plain AddObject call, because it also has to
    // carry the index of its script type. That type is given as file 0, this same file, and the ID
    // under which the script was just added.
    SerializedFileWriterObject entry;
    entry.localID = kGameSkinFileID;
    entry.object = skin.skin;
    entry.scriptTypeIndex = writer.AddScriptType(0, kGameSkinScriptFileID);
    writer.AddObject(entry);
}

/*
 * Describes the sprite image, the raw image, the text element and their helper types to the script
 * runtime, so that script code and the serializer can reach the native classes by name.
 * RegisterGraphicsClasses is the way in; it passes one ScriptRegistration through the file-local
 * functions, and each of them adds its classes to that same object. A class is described by one
 * chained expression that lists attributes, then fields, then methods. Field flags decide what is
 * saved with a component and what lives only at run time, so adding a field to one of these
 * classes usually means choosing one of the two flag sets here.
 */
#include "Scripts/UI/Graphics/GraphicsRegistration.h"

#include "Platform/ScriptRuntime/Corlib/System/ObsoleteAttribute.h"
#include "Platform/ScriptRuntime/Metadata/ScriptAttributes.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Helpers/ComponentAttributes.h"
#include "Scripts/UI/Graphics/FontRebuildTracker.h"
#include "Scripts/UI/Graphics/Image.h"
#include "Scripts/UI/Graphics/RawImage.h"
#include "Scripts/UI/Graphics/Text.h"
#include "Scripts/UI/Graphics/TextFontSettings.h"

namespace TarvoUI
{
    namespace
    {
        namespace TE = TarvoEngine;
        // Image.h passes the same UITexts constant to TARVO_CLASS_NAMED. The class declaration and
        // its registration have to name the same namespace, so change the constant rather than
        // writing a literal in one of the two places.
        constexpr const char* kGraphicsNamespace = UITexts::kUINamespace;
        // Carries only the private flag. Fields that use it also pass SerializeField{}, because a
        // private field is saved only when it is marked that way.
        constexpr uint32_t kGraphicsSerialized = kFieldPrivate;
        // For values that are rebuilt or set again at run time. The not-serialized flag keeps them
        // out of saved data, so after a load they start from the defaults their class gives them.
        constexpr uint32_t kGraphicsState = kFieldPrivate | kFieldNotSerialized;

        // Each entry pairs a script-visible name with the C++ enumerator itself, so the number
        // comes from Image.h and not from the position in the chain. Reordering entries here
        // changes no value, but a new enumerator stays unknown to scripts until it gets an entry.
        void RegisterImageEnums(ScriptRegistration& r)
        {
            // These are the four values Image::OnPopulateMesh switches on. A fifth type would need
            // an entry here and a case there, or the image would draw nothing for it.
            r.Class<ImageType>(kGraphicsNamespace, "ImageType")
                .Value("Simple", ImageType::Simple)
                .Value("Sliced", ImageType::Sliced)
                .Value("Tiled", ImageType::Tiled)
                .Value("Filled", ImageType::Filled);
            // The method decides how the plain integer m_FillOrigin is read: the first two take
            // origins 0 and 1, the three radial ones take 0 to 3.
            r.Class<FillMethod>(kGraphicsNamespace, "FillMethod")
                .Value("Horizontal", FillMethod::Horizontal)
                .Value("Vertical", FillMethod::Vertical)
                .Value("Radial90", FillMethod::Radial90)
                .Value("Radial180", FillMethod::Radial180)
                .Value("Radial360", FillMethod::Radial360);
            // The origin enums only give names to numbers. Image stores the origin as an int32_t,
            // so script code converts one of these to an integer before it calls set_fillOrigin.
            r.Class<OriginHorizontal>(kGraphicsNamespace, "OriginHorizontal").Value("Left", OriginHorizontal::Left).Value("Right", OriginHorizontal::Right);
            r.Class<OriginVertical>(kGraphicsNamespace, "OriginVertical").Value("Bottom", OriginVertical::Bottom).Value("Top", OriginVertical::Top);
            r.Class<Origin90>(kGraphicsNamespace, "Origin90")
                .Value("BottomLeft", Origin90::BottomLeft)
                .Value("TopLeft", Origin90::TopLeft)
                .Value("TopRight", Origin90::TopRight)
                .Value("BottomRight", Origin90::BottomRight);
            // Shares its four side names with Origin360 but not their numbers: 1 is Left here and
            // Right there. The entries follow the enumerators of each type, so don't copy one list
            // over the other.
            r.Class<Origin180>(kGraphicsNamespace, "Origin180")
                .Value("Bottom", Origin180::Bottom)
                .Value("Left", Origin180::Left)
                .Value("Top", Origin180::Top)
                .Value("Right", Origin180::Right);
            r.Class<Origin360>(kGraphicsNamespace, "Origin360")
                .Value("Bottom", Origin360::Bottom)
                .Value("Right", Origin360::Right)
                .Value("Top", Origin360::Top)
                .Value("Left", Origin360::Left);
        }

        // The aliases spell out exact signatures because a bare &Image::AddQuad or
        // &Image::CutRadial names two overloads and can't be turned into a template argument by
        // itself. The static_cast to an alias selects one of them. HelperHook is a pointer to
        // member since OnPopulateMesh is an instance method; the other four are plain function
        // pointers since those methods are static. If a signature changes in Image.h, its alias
        // must change too, or the cast stops compiling.
        void RegisterImage(ScriptRegistration& r)
        {
            using HelperHook = void (Image::*)(const Ref<VertexHelper>&);
            using CornerQuad = void (*)(const Ref<VertexHelper>&, TE::Vector2, TE::Vector2, TE::Color32, TE::Vector2, TE::Vector2);
            using ArrayQuad = void (*)(const Ref<VertexHelper>&, const Ref<Array<TE::Vector3>>&, TE::Color32, const Ref<Array<TE::Vector3>>&);
            using FillCut = bool (*)(const Ref<Array<TE::Vector3>>&, const Ref<Array<TE::Vector3>>&, float, bool, int32_t);
            using AngleCut = void (*)(const Ref<Array<TE::Vector3>>&, float, float, bool, int32_t);
            // Eight fields are saved; the override sprite and the alpha threshold are run-time
            // state, so a loaded image starts with no override and a threshold of 0.
            // FormerlySerializedAs lets data stored under m_Frame still load into m_Sprite. The
            // two eventAlphaThreshold accessors are written out with Method instead of the macro
            // because they also carry an Obsolete attribute with its message. AddQuad and
            // CutRadial each appear twice under one name, so script callers tell the overloads
            // apart by their parameters.
            r.Class<Image>(kGraphicsNamespace, "Image")
                .Attributes(TE::AttributeArguments<TE::ComponentMenuAttribute>("UI/Image"))
                .TARVO_FIELD(Image, m_Sprite, kGraphicsSerialized, SerializeField{}, FormerlySerializedAs{ "m_Frame" })
                .TARVO_FIELD(Image, m_Type, kGraphicsSerialized, SerializeField{})
                .TARVO_FIELD(Image, m_PreserveAspect, kGraphicsSerialized, SerializeField{})
                .TARVO_FIELD(Image, m_FillCenter, kGraphicsSerialized, SerializeField{})
                .TARVO_FIELD(Image, m_FillMethod, kGraphicsSerialized, SerializeField{})
                .TARVO_FIELD(Image, m_FillAmount, kGraphicsSerialized, SerializeField{})
                .TARVO_FIELD(Image, m_FillClockwise, kGraphicsSerialized, SerializeField{})
                .TARVO_FIELD(Image, m_FillOrigin, kGraphicsSerialized, SerializeField{})
                .TARVO_FIELD(Image, m_OverrideSprite, kGraphicsState)
                .TARVO_FIELD(Image, m_AlphaHitTestMinimumThreshold, kGraphicsState)
                .TARVO_METHOD(Image, get_sprite)
                .TARVO_METHOD(Image, set_sprite)
                .TARVO_METHOD(Image, get_overrideSprite)
                .TARVO_METHOD(Image, set_overrideSprite)
                .TARVO_METHOD(Image, get_activeSprite)
                .TARVO_METHOD(Image, get_type)
                .TARVO_METHOD(Image, set_type)
                .TARVO_METHOD(Image, get_preserveAspect)
                .TARVO_METHOD(Image, set_preserveAspect)
                .TARVO_METHOD(Image, get_fillCenter)
                .TARVO_METHOD(Image, set_fillCenter)
                .TARVO_METHOD(Image, get_fillMethod)
                .TARVO_METHOD(Image, set_fillMethod)
                .TARVO_METHOD(Image, get_fillAmount)
                .TARVO_METHOD(Image, set_fillAmount)
                .TARVO_METHOD(Image, get_fillClockwise)
                .TARVO_METHOD(Image, set_fillClockwise)
                .TARVO_METHOD(Image, get_fillOrigin)
                .TARVO_METHOD(Image, set_fillOrigin)
                .TARVO_METHOD(Image, get_alphaHitTestMinimumThreshold)
                .TARVO_METHOD(Image, set_alphaHitTestMinimumThreshold)
                .Method<&Image::get_eventAlphaThreshold>("get_eventAlphaThreshold", kMethodPublic, Obsolete{ UITexts::kEventAlphaThresholdObsolete })
                .Method<&Image::set_eventAlphaThreshold>("set_eventAlphaThreshold", kMethodPublic, Obsolete{ UITexts::kEventAlphaThresholdObsolete })
                .TARVO_METHOD(Image, get_etc1DefaultMaterial)
                .TARVO_METHOD(Image, get_hasBorder)
                .TARVO_METHOD(Image, get_pixelsPerUnit)
                .TARVO_METHOD(Image, get_mainTexture)
                .TARVO_METHOD(Image, get_material)
                .TARVO_METHOD(Image, set_material)
                .TARVO_METHOD(Image, UpdateMaterial)
                .Method<static_cast<HelperHook>(&Image::OnPopulateMesh)>("OnPopulateMesh")
                .TARVO_METHOD(Image, SetNativeSize)
                .TARVO_METHOD(Image, OnBeforeSerialize)
                .TARVO_METHOD(Image, OnAfterDeserialize)
                .TARVO_METHOD(Image, CalculateHorizontalSizes)
                .TARVO_METHOD(Image, CalculateVerticalSizes)
                .TARVO_METHOD(Image, get_minWidth)
                .TARVO_METHOD(Image, get_preferredWidth)
                .TARVO_METHOD(Image, get_flexibleWidth)
                .TARVO_METHOD(Image, get_minHeight)
                .TARVO_METHOD(Image, get_preferredHeight)
                .TARVO_METHOD(Image, get_flexibleHeight)
                .TARVO_METHOD(Image, get_layoutPriority)
                .TARVO_METHOD(Image, IsRaycastLocationValid)
                .TARVO_METHOD(Image, BuildSimpleMesh)
                .TARVO_METHOD(Image, BuildSlicedMesh)
                .TARVO_METHOD(Image, BuildTiledMesh)
                .TARVO_METHOD(Image, BuildFilledMesh)
                .TARVO_METHOD(Image, ComputeDrawingRect)
                .TARVO_METHOD(Image, AdjustBorders)
                .Method<static_cast<CornerQuad>(&Image::AddQuad)>("AddQuad")
                .Method<static_cast<ArrayQuad>(&Image::AddQuad)>("AddQuad")
                .Method<static_cast<FillCut>(&Image::CutRadial)>("CutRadial")
                .Method<static_cast<AngleCut>(&Image::CutRadial)>("CutRadial")
                .MessageMethods();
        }

        // Follows the same pattern as RegisterImage, with a single alias because OnPopulateMesh is
        // the one method here that needs an overload picked by its signature.
        void RegisterRawImage(ScriptRegistration& r)
        {
            using HelperHook = void (RawImage::*)(const Ref<VertexHelper>&);
            // Both fields are saved, so a raw image has no run-time-only state in this table. The
            // name m_Tex is kept as an older key for m_Texture; dropping it would lose the texture
            // of data saved under that key.
            r.Class<RawImage>(kGraphicsNamespace, "RawImage")
                .Attributes(TE::AttributeArguments<TE::ComponentMenuAttribute>("UI/Raw Image"))
                .TARVO_FIELD(RawImage, m_Texture, kGraphicsSerialized, SerializeField{}, FormerlySerializedAs{ "m_Tex" })
                .TARVO_FIELD(RawImage, m_UVRect, kGraphicsSerialized, SerializeField{})
                .TARVO_METHOD(RawImage, get_texture)
                .TARVO_METHOD(RawImage, set_texture)
                .TARVO_METHOD(RawImage, get_uvRect)
                .TARVO_METHOD(RawImage, set_uvRect)
                .TARVO_METHOD(RawImage, get_mainTexture)
                .TARVO_METHOD(RawImage, SetNativeSize)
                .Method<static_cast<HelperHook>(&RawImage::OnPopulateMesh)>("OnPopulateMesh")
                .MessageMethods();
        }
    }

    namespace
    {
        // Unnamed namespaces in one source file are all the same namespace, so the constants
        // declared in the first block are visible here, and the function stays local to this file.
        void RegisterText(ScriptRegistration& r)
        {
            // A plain serializable class and not a component: it is marked with Serializable(),
            // has no menu attribute and does not end with MessageMethods(). Five of its twelve
            // fields (font, size, style, alignment and rich text) also accept an older key without
            // the m_ prefix. Those strings must stay exactly as they are, since they are matched
            // against saved data and not against any C++ name.
            r.Class<TextFontSettings>(kGraphicsNamespace, "TextFontSettings")
                .Serializable()
                .TARVO_FIELD(TextFontSettings, m_Font, kGraphicsSerialized, SerializeField{}, FormerlySerializedAs{ "font" })
                .TARVO_FIELD(TextFontSettings, m_FontSize, kGraphicsSerialized, SerializeField{}, FormerlySerializedAs{ "fontSize" })
                .TARVO_FIELD(TextFontSettings, m_FontStyle, kGraphicsSerialized, SerializeField{}, FormerlySerializedAs{ "fontStyle" })
                .TARVO_FIELD(TextFontSettings, m_BestFit, kGraphicsSerialized, SerializeField{})
                .TARVO_FIELD(TextFontSettings, m_MinSize, kGraphicsSerialized, SerializeField{})
                .TARVO_FIELD(TextFontSettings, m_MaxSize, kGraphicsSerialized, SerializeField{})
                .TARVO_FIELD(TextFontSettings, m_Alignment, kGraphicsSerialized, SerializeField{}, FormerlySerializedAs{ "alignment" })
                .TARVO_FIELD(TextFontSettings, m_AlignByGeometry, kGraphicsSerialized, SerializeField{})
                .TARVO_FIELD(TextFontSettings, m_RichText, kGraphicsSerialized, SerializeField{}, FormerlySerializedAs{ "richText" })
                .TARVO_FIELD(TextFontSettings, m_HorizontalOverflow, kGraphicsSerialized, SerializeField{})
                .TARVO_FIELD(TextFontSettings, m_VerticalOverflow, kGraphicsSerialized, SerializeField{})
                .TARVO_FIELD(TextFontSettings, m_LineSpacing, kGraphicsSerialized, SerializeField{})
                .TARVO_METHOD(TextFontSettings, OnBeforeSerialize)
                .TARVO_METHOD(TextFontSettings, OnAfterDeserialize);
            using HelperHook = void (Text::*)(const Ref<VertexHelper>&);
            // Just the font settings and the string are saved. The two text caches, the callback
            // flag and the temporary vertices are working state, and m_TempVerts adds the
            // init-only flag on top of the shared state flags, which marks the reference as fixed
            // after construction. Accessors such as get_fontSize or get_lineSpacing have no field
            // of their own in this table; the matching fields are registered on TextFontSettings
            // above.
            r.Class<Text>(kGraphicsNamespace, "Text")
                .Attributes(TE::AttributeArguments<TE::ComponentMenuAttribute>("UI/Text"))
                .TARVO_FIELD(Text, m_FontData, kGraphicsSerialized, SerializeField{})
                .TARVO_FIELD(Text, m_Text, kGraphicsSerialized, SerializeField{})
                .TARVO_FIELD(Text, m_TextCache, kGraphicsState)
                .TARVO_FIELD(Text, m_TextCacheForLayout, kGraphicsState)
                .TARVO_FIELD(Text, m_DisableFontTextureRebuiltCallback, kGraphicsState)
                .TARVO_FIELD(Text, m_TempVerts, kGraphicsState | kFieldInitOnly)
                .TARVO_METHOD(Text, get_font)
                .TARVO_METHOD(Text, set_font)
                .TARVO_METHOD(Text, get_text)
                .TARVO_METHOD(Text, set_text)
                .TARVO_METHOD(Text, get_richText)
                .TARVO_METHOD(Text, set_richText)
                .TARVO_METHOD(Text, get_bestFit)
                .TARVO_METHOD(Text, set_bestFit)
                .TARVO_METHOD(Text, get_minSize)
                .TARVO_METHOD(Text, set_minSize)
                .TARVO_METHOD(Text, get_maxSize)
                .TARVO_METHOD(Text, set_maxSize)
                .TARVO_METHOD(Text, get_alignment)
                .TARVO_METHOD(Text, set_alignment)
                .TARVO_METHOD(Text, get_alignByGeometry)
                .TARVO_METHOD(Text, set_alignByGeometry)
                .TARVO_METHOD(Text, get_fontSize)
                .TARVO_METHOD(Text, set_fontSize)
                .TARVO_METHOD(Text, get_horizontalOverflow)
                .TARVO_METHOD(Text, set_horizontalOverflow)
                .TARVO_METHOD(Text, get_verticalOverflow)
                .TARVO_METHOD(Text, set_verticalOverflow)
                .TARVO_METHOD(Text, get_lineSpacing)
                .TARVO_METHOD(Text, set_lineSpacing)
                .TARVO_METHOD(Text, get_fontStyle)
                .TARVO_METHOD(Text, set_fontStyle)
                .TARVO_METHOD(Text, get_cachedTextGenerator)
                .TARVO_METHOD(Text, get_cachedTextGeneratorForLayout)
                .TARVO_METHOD(Text, get_pixelsPerUnit)
                .TARVO_METHOD(Text, GetGenerationSettings)
                .TARVO_METHOD(Text, GetTextAnchorPivot)
                .TARVO_METHOD(Text, FontTextureChanged)
                .TARVO_METHOD(Text, AssignDefaultFont)
                .TARVO_METHOD(Text, get_mainTexture)
                .TARVO_METHOD(Text, UpdateGeometry)
                .Method<static_cast<HelperHook>(&Text::OnPopulateMesh)>("OnPopulateMesh")
                .TARVO_METHOD(Text, CalculateHorizontalSizes)
                .TARVO_METHOD(Text, CalculateVerticalSizes)
                .TARVO_METHOD(Text, get_minWidth)
                .TARVO_METHOD(Text, get_preferredWidth)
                .TARVO_METHOD(Text, get_flexibleWidth)
                .TARVO_METHOD(Text, get_minHeight)
                .TARVO_METHOD(Text, get_preferredHeight)
                .TARVO_METHOD(Text, get_flexibleHeight)
                .TARVO_METHOD(Text, get_layoutPriority)
                .MessageMethods();
            // Registered with methods alone: no fields, no attributes and no message methods.
            r.Class<FontRebuildTracker>(kGraphicsNamespace, "FontRebuildTracker")
                .TARVO_METHOD(FontRebuildTracker, TrackText)
                .TARVO_METHOD(FontRebuildTracker, UntrackText)
                .TARVO_METHOD(FontRebuildTracker, RebuildForFont);
        }
    }

    // The only function here with external linkage. It returns nothing and checks nothing, so a
    // caller that wants to know whether registration went well has to ask the ScriptRegistration
    // it passed in.
    void RegisterGraphicsClasses(ScriptRegistration& r)
    {
        // The enums go first, so the types of m_Type and m_FillMethod are already described when
        // RegisterImage adds those fields.
        RegisterImageEnums(r);
        RegisterImage(r);
        RegisterRawImage(r);
        RegisterText(r);
    }
}

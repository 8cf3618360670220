/*
 * Declares the fill and type enums and the Image class, whose saved fields, run-time override and
 * hit threshold feed every query. Setters with a visible effect are defined out of line because
 * they also mark the graphic dirty; plain getters stay inline. The base class calls the overridden
 * hooks for mesh, material and texture, layout reads the size getters, and raycasting asks
 * IsRaycastLocationValid.
 */
#pragma once
// "TarvoUI.Image": the UI graphic that draws a sprite, simple, nine-sliced,
// tiled or filled (the builders are in ImageMeshes.cpp). It picks the
// texture and material its canvas renderer draws with, reports the sprite's
// size to layout, and can refuse raycast hits on transparent pixels.
#include <cstdint>
#include "Scripts/Engine/Math/Vector4.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/SerializationCallbackReceiver.h"
#include "Scripts/UI/Core/IRaycastLocationFilter.h"
#include "Scripts/UI/Layout/LayoutContracts.h"
#include "Scripts/UI/Masking/ClippableGraphic.h"

namespace TarvoUI
{
    // m_Type is a saved field, so renumbering these would change what existing data selects.
    enum class ImageType : int32_t
    {
        Simple = 0,
        Sliced = 1,
        Tiled = 2,
        Filled = 3
    };

    // Saved through m_FillMethod, so the numbers must stay. OnAfterDeserialize treats the first
    // two as linear, with two origins, and everything else as radial, with four.
    enum class FillMethod : int32_t
    {
        Horizontal = 0,
        Vertical = 1,
        Radial90 = 2,
        Radial180 = 3,
        Radial360 = 4
    };

    enum class OriginHorizontal : int32_t
    {
        Left = 0,
        Right = 1
    };

    enum class OriginVertical : int32_t
    {
        Bottom = 0,
        Top = 1
    };

    // Runs clockwise from the bottom left corner.
    enum class Origin90 : int32_t
    {
        BottomLeft = 0,
        TopLeft = 1,
        TopRight = 2,
        BottomRight = 3
    };

    // Runs clockwise from the bottom, so 1 is the left side.
    enum class Origin180 : int32_t
    {
        Bottom = 0,
        Left = 1,
        Top = 2,
        Right = 3
    };

    // Runs counterclockwise from the bottom, the other way round from Origin180: the same stored 1
    // means the right side here.
    enum class Origin360 : int32_t
    {
        Bottom = 0,
        Right = 1,
        Top = 2,
        Left = 3
    };

    class Image : public ClippableGraphic, public TarvoEngine::ISerializationCallbackReceiver, public ILayoutSource, public IRaycastLocationFilter
    {
        // The three interfaces are listed again after the base class so that the script type knows
        // them too; a new interface goes both here and in the C++ base list.
        TARVO_CLASS_NAMED(Image, ClippableGraphic, "Image", UITexts::kUINamespace, UITexts::kUIImage, TarvoEngine::ISerializationCallbackReceiver,
            ILayoutSource, IRaycastLocationFilter)
    public:
        void Ctor();

        Ref<TarvoEngine::Sprite> get_sprite() { return m_Sprite; }
        void set_sprite(const Ref<TarvoEngine::Sprite>& value);
        // Returns the sprite in effect and not the raw override. With no override set it gives
        // m_Sprite, so a non-null result doesn't prove that there is an override.
        Ref<TarvoEngine::Sprite> get_overrideSprite() { return get_activeSprite(); }
        void set_overrideSprite(const Ref<TarvoEngine::Sprite>& value);
        Ref<TarvoEngine::Sprite> get_activeSprite() { return m_OverrideSprite != nullptr ? m_OverrideSprite : m_Sprite; }
        ImageType get_type() const { return m_Type; }
        void set_type(ImageType value);
        bool get_preserveAspect() const { return m_PreserveAspect; }
        void set_preserveAspect(bool value);
        bool get_fillCenter() const { return m_FillCenter; }
        void set_fillCenter(bool value);
        FillMethod get_fillMethod() const { return m_FillMethod; }
        // A new method starts from origin 0.
        void set_fillMethod(FillMethod value);
        float get_fillAmount() const { return m_FillAmount; }
        // Clamped to 0..1 first.
        void set_fillAmount(float value);
        bool get_fillClockwise() const { return m_FillClockwise; }
        void set_fillClockwise(bool value);
        int32_t get_fillOrigin() const { return m_FillOrigin; }
        void set_fillOrigin(int32_t value);
        float get_alphaHitTestMinimumThreshold() const { return m_AlphaHitTestMinimumThreshold; }
        // Marks nothing dirty, because the threshold is used only in hit testing and never in the
        // mesh.
        void set_alphaHitTestMinimumThreshold(float value) { m_AlphaHitTestMinimumThreshold = value; }
        // The older view of the same field, counted from the other end: a minimum threshold of
        // 0.25 reads as 0.75 here, and setting 0.75 stores 0.25.
        float get_eventAlphaThreshold() const { return 1 - m_AlphaHitTestMinimumThreshold; }
        void set_eventAlphaThreshold(float value) { m_AlphaHitTestMinimumThreshold = 1 - value; }
        static Ref<TarvoEngine::Material> get_etc1DefaultMaterial();
        bool get_hasBorder();
        // Sprite pixels per rect unit.
        float get_pixelsPerUnit();

        Ref<TarvoEngine::Texture> get_mainTexture() override;
        Ref<TarvoEngine::Material> get_material() override;
        void set_material(const Ref<TarvoEngine::Material>& value) override { Graphic::set_material(value); }
        void UpdateMaterial() override;
        // The using declaration below keeps the base class overloads visible, which this override
        // would otherwise hide. It is also why the registration needs a cast to pick this one.
        void OnPopulateMesh(const Ref<VertexHelper>& vh) override;
        using Graphic::OnPopulateMesh;
        void SetNativeSize() override;

        // The fields are saved as they are; the checking happens on load.
        void OnBeforeSerialize() override {}
        // Out-of-range fill origins go back to 0; the amount is clamped.
        void OnAfterDeserialize() override;

        // Nothing is computed ahead, since the preferred size is worked out from the active sprite
        // at each request.
        void CalculateHorizontalSizes() override {}
        void CalculateVerticalSizes() override {}
        float get_minWidth() override { return 0; }
        float get_preferredWidth() override { return PreferredSize(0); }
        float get_flexibleWidth() override { return -1; }
        float get_minHeight() override { return 0; }
        float get_preferredHeight() override { return PreferredSize(1); }
        float get_flexibleHeight() override { return -1; }
        int32_t get_layoutPriority() override { return 0; }

        bool IsRaycastLocationValid(TarvoEngine::Vector2 screenPoint, const Ref<TarvoEngine::Camera>& eventCamera) override;

        // The mesh builders.
        void BuildSimpleMesh(const Ref<VertexHelper>& vh, bool preserveAspect);
        void BuildSlicedMesh(const Ref<VertexHelper>& vh);
        void BuildTiledMesh(const Ref<VertexHelper>& vh);
        void BuildFilledMesh(const Ref<VertexHelper>& vh, bool preserveAspect);
        // (x0, y0, x1, y1) in rect units: the rect inset by the sprite's
        // padding, shrunk to its aspect when asked.
        TarvoEngine::Vector4 ComputeDrawingRect(bool preserveAspect);
        // Borders (rect units) scaled to the pixel-adjusted rect and shrunk
        // to fit it.
        TarvoEngine::Vector4 AdjustBorders(TarvoEngine::Vector4 border, TarvoEngine::Rect adjustedRect);
        // Adds an axis-aligned quad from two opposite corners; the overload below takes four
        // separate corners, as a cut quad needs.
        static void AddQuad(const Ref<VertexHelper>& vh, TarvoEngine::Vector2 posMin, TarvoEngine::Vector2 posMax, TarvoEngine::Color32 color,
            TarvoEngine::Vector2 uvMin, TarvoEngine::Vector2 uvMax);
        static void AddQuad(const Ref<VertexHelper>& vh, const Ref<Array<TarvoEngine::Vector3>>& quadPositions, TarvoEngine::Color32 color,
            const Ref<Array<TarvoEngine::Vector3>>& quadUVs);
        // Whether anything of the quad is left to draw.
        static bool CutRadial(const Ref<Array<TarvoEngine::Vector3>>& xy, const Ref<Array<TarvoEngine::Vector3>>& uv, float fill, bool invert, int32_t corner);
        // Takes the cosine and sine of the cut directly and works on one array, so positions and
        // texture coordinates can go through the same cut in turn.
        static void CutRadial(const Ref<Array<TarvoEngine::Vector3>>& xy, float cos, float sin, bool invert, int32_t corner);

        Ref<TarvoEngine::Sprite> m_Sprite;
        ImageType m_Type = ImageType::Simple;
        bool m_PreserveAspect = false;
        bool m_FillCenter = true;
        // Has no effect until m_Type is Filled, and with the default amount of 1 the image starts
        // full.
        FillMethod m_FillMethod = FillMethod::Radial360;
        float m_FillAmount = 1.0f;
        bool m_FillClockwise = true;
        int32_t m_FillOrigin = 0;
        // Not saved, unlike the fields above it. It hides m_Sprite without changing it, so
        // clearing it brings the saved sprite back.
        Ref<TarvoEngine::Sprite> m_OverrideSprite;
        float m_AlphaHitTestMinimumThreshold = 0;

    private:
        // Axis 0 is the width and 1 the height, in rect units; 0 without a sprite.
        float PreferredSize(int32_t axis);
        // Takes a point measured from the rect's lower left corner and returns it in sprite
        // pixels. Needs an active sprite.
        TarvoEngine::Vector2 MapToSpriteCoordinate(TarvoEngine::Vector2 local, TarvoEngine::Rect rect);
        void AddFilledQuarters(const Ref<VertexHelper>& vh, TarvoEngine::Vector4 v, TarvoEngine::Vector4 uv, TarvoEngine::Color32 color);

        // Filled by the first get_etc1DefaultMaterial call, not by Ctor.
        static inline StaticRef<TarvoEngine::Material> s_Etc1DefaultMaterial;
        // This and the next three are empty until the first Ctor has run, and their contents
        // belong to no single image.
        static inline StaticRef<Array<TarvoEngine::Vector2>> s_VertexScratch;
        static inline StaticRef<Array<TarvoEngine::Vector2>> s_UvScratch;
        static inline StaticRef<Array<TarvoEngine::Vector3>> s_FillPositions;
        static inline StaticRef<Array<TarvoEngine::Vector3>> s_FillUvs;
    };
}

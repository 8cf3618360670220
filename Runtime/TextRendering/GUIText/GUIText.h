#pragma once
// GUIText (class 132): screen-space text of the legacy GUI, drawn by the
// camera's GUILayer. Its Transform's position is a point in viewport units;
// the text comes from the layout cache and is drawn at once with the
// element's material, either in whole screen pixels at the font's size or
// scaled by the Transform (one layout unit 0.05 viewport units).
#include <cstdint>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Rendering/LegacyGUI/GUIElement.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

class Material;

namespace TextRendering
{
    class Font;
    class TextMeshGenerator;

    class GUIText : public GUIElement
    {
    public:
        GUIText(MemoryLabel label, ObjectCreationMode mode);
        ~GUIText() override;

        const TypeRecord* GetTypeRecord() const override;
        static const TypeRecord* GetStaticTypeRecord();
        // Pixel correct, anchor and alignment 0, line spacing 1, tab 4, no
        // pixel offset.
        void Reset() override;
        // Version 3.
        DECLARE_OBJECT_SERIALIZE()

        void RenderGUIElement(const Rectf& cameraRect, ShaderPassContext& context) override;
        Rectf GetScreenRect(const Rectf& cameraRect) override;

        // The font and material to draw with; (null, null) when the default
        // font or its material is missing (logged).
        void GetFontAndMaterial(Font*& font, Material*& material) const;
        // The element's own instance of its material (made on first call).
        Material* GetInstancedMaterial();
        // Where the layout's origin and axes go for the camera rectangle:
        // projection and model matrix; false when nothing is to be drawn.
        bool GetTextMatrices(const Rectf& cameraRect, Matrix4x4f& projection, Matrix4x4f& model);

        void SetText(const core::string& text) { m_Text = text; }
        const core::string& GetText() const { return m_Text; }
        void SetColor(ColorRGBA32 color) { m_Color = color; }
        ColorRGBA32 GetColor() const { return m_Color; }

        core::string m_Text;
        int16_t m_Anchor = 0;
        int16_t m_Alignment = 0;
        Vector2f m_PixelOffset;
        float m_LineSpacing = 1.0f;
        float m_TabSize = 4.0f;
        PPtr<Font> m_Font;
        PPtr<Material> m_Material;
        int32_t m_FontSize = 0;
        int32_t m_FontStyle = 0;
        ColorRGBA32 m_Color = ColorRGBA32(255, 255, 255, 255);
        bool m_PixelCorrect = true;
        bool m_RichText = true;

    private:
        // The cached layout and its origin offset in the text rectangle.
        TextMeshGenerator* GetGenerator(Font& font, Vector2f& offset) const;
    };
}

void RegisterGUITextClass();

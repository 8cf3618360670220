/*
 * Lays out a text element, places it and draws it on the screen. GetGenerator turns the members
 * into a layout request, and both drawing and GetScreenRect take their sizes and offset from its
 * result. RenderGUIElement lets GetTextMatrices decide whether and where to draw, then fetches
 * font, material and layout again and draws each submesh once per material pass. Pixel-correct and
 * Transform-scaled text take separate branches in GetTextMatrices and in GetScreenRect, so a
 * change of placement concerns four places.
 */
#include "Runtime/TextRendering/GUIText/GUIText.h"

#include <cmath>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/UTF16String.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Modules/BuiltinResources.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Rendering/Immediate/DeviceMatrices.h"
#include "Runtime/Rendering/Managers/ScreenManager.h"
#include "Runtime/Rendering/RenderLoops/MeshDraws.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"
#include "Runtime/Serialization/ValueTypes/PPtrSerialization.h"
#include "Runtime/Serialization/ValueTypes/Vector2Serialization.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/Generators/TextMeshGenerator.h"

namespace TextRendering
{
    namespace
    {
        // A layout unit of a scaled text, in viewport units.
        const float kGUITextUnit = 0.05f;
    }

    GUIText::GUIText(MemoryLabel label, ObjectCreationMode mode)
        : GUIElement(label, mode)
        , m_Text(kMemString)
    {
    }

    GUIText::~GUIText() = default;

    const TypeRecord* GUIText::GetTypeRecord() const
    {
        return GetStaticTypeRecord();
    }

    const TypeRecord* GUIText::GetStaticTypeRecord()
    {
        return &TypeRecords::GUIText;
    }

    // Text, font, material, font size, style, colour and the rich text flag are not set in this
    // body.
    void GUIText::Reset()
    {
        GUIElement::Reset();
        m_PixelCorrect = true;
        m_Anchor = 0;
        m_Alignment = 0;
        m_LineSpacing = 1.0f;
        m_TabSize = 4.0f;
        m_PixelOffset = Vector2f(0.0f, 0.0f);
    }

    // Looks first at the element's own material, then at the font's default material, then at the
    // default font. On return either both results are set or both are null.
    void GUIText::GetFontAndMaterial(Font*& font, Material*& material) const
    {
        font = m_Font;
        material = m_Material;
        if (font != nullptr && material == nullptr)
            material = PPtr<Material>(font->GetDefaultMaterial());
        if (font != nullptr && material != nullptr)
            return;
        Font* fallback = GetDefaultTextFont();
        if (fallback == nullptr)
        {
            LogString("Couldn't load default font!");
            font = nullptr;
            material = nullptr;
            return;
        }
        // Checked before either gap is filled: a default font without a material clears both
        // results, even if the element brought a font or a material of its own.
        Material* fallbackMaterial = PPtr<Material>(fallback->GetDefaultMaterial());
        if (fallbackMaterial == nullptr)
        {
            LogString("Couldn't load default font material!");
            font = nullptr;
            material = nullptr;
            return;
        }
        // The gaps are filled one by one. A font that has no material keeps its own glyphs and
        // takes only the default font's material.
        if (font == nullptr)
            font = fallback;
        if (material == nullptr)
            material = fallbackMaterial;
    }

    Material* GUIText::GetInstancedMaterial()
    {
        Font* font = nullptr;
        Material* material = nullptr;
        GetFontAndMaterial(font, material);
        // Reached when neither the element nor a font supplied a material; the built-in font
        // material is then the base for the instance.
        if (material == nullptr)
        {
            IBuiltinResourceManager* resources = GetBuiltinResourceManager();
            Object* found = resources != nullptr ? resources->GetResource(&TypeRecords::Material, "Font.mat") : nullptr;
            material = found != nullptr && found->IsDerivedFrom(&TypeRecords::Material) ? static_cast<Material*>(found) : nullptr;
        }
        Material* instance = Material::Instantiate(material, GetInstanceID());
        // Storing the instance makes later draws use it, since GetFontAndMaterial prefers
        // m_Material, and makes it the base of the next call. If the same material comes back,
        // there is nothing to store.
        if (instance != nullptr && instance != material)
            m_Material = PPtr<Material>(instance);
        return instance;
    }

    // Drawing and measuring both build their request here, so they work with the same layout
    // settings. When no generator is found, offset keeps the caller's value.
    TextMeshGenerator* GUIText::GetGenerator(Font& font, Vector2f& offset) const
    {
        UTF16String text(m_Text.c_str());
        const TextMeshRequest request = MakeTextMeshRequest(text, m_Anchor, m_Alignment, m_RichText, m_PixelCorrect, m_Color, m_FontSize, 0.0f, m_TabSize,
            m_LineSpacing, 1.0f, m_FontStyle);
        TextMeshGenerator* generator = TextMeshGenerator::Get(request, &font.GetImpl());
        // The rectangle is made from the layout's own size, with the width negated and the height
        // doubled: a 40 by 10 text passes width -40 and height 20.
        if (generator != nullptr)
            offset = generator->GetTextOffset(Rectf(0.0f, 0.0f, -generator->GetTextRect().width, 2.0f * generator->GetTextRect().height));
        return generator;
    }

    // The matrices are written only on success. A true result also promises a font, a material and
    // a mesh with vertices, which RenderGUIElement uses without testing again.
    bool GUIText::GetTextMatrices(const Rectf& cameraRect, Matrix4x4f& projection, Matrix4x4f& model)
    {
        Font* font = nullptr;
        Material* material = nullptr;
        // Tested before the font lookup, so an empty element logs nothing about a missing default
        // font.
        if (m_Text.empty())
            return false;
        GetFontAndMaterial(font, material);
        if (font == nullptr || material == nullptr)
            return false;
        Vector2f offset;
        const TextMeshGenerator* generator = GetGenerator(*font, offset);
        if (generator == nullptr || generator->GetMesh() == nullptr || generator->GetMesh()->GetVertexCount() == 0)
            return false;
        const float w = generator->GetTextRect().width;
        // Alignment 2 moves the origin by the full width and 1 by half of it. Half is rounded for
        // pixel-correct text to stay on whole pixels: a width of 25 shifts by 13, otherwise by
        // 12.5.
        if (m_Alignment == 2)
            offset.x += w;
        else if (m_Alignment == 1)
            offset.x += m_PixelCorrect ? std::floor(w / 2.0f + 0.5f) : w / 2.0f;

        const Transform* transform = GetGameObject() != nullptr ? GetGameObject()->FindTransform() : nullptr;
        const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
        Matrix4x4f translate;
        Matrix4x4f scale;
        if (m_PixelCorrect)
        {
            // One unit is one pixel of the camera rectangle here, so layout sizes are pixel sizes.
            projection.SetOrtho(0.0f, cameraRect.width, 0.0f, cameraRect.height, -1.0f, 100.0f);
            // Adding 0.5 before floor rounds to the nearest pixel: position 0.5 in a width of 65
            // gives 32.5, which becomes 33.
            const Vector3f pixel(std::floor(position.x * cameraRect.width + m_PixelOffset.x + 0.5f),
                std::floor(position.y * cameraRect.height + m_PixelOffset.y + 0.5f), 0.0f);
            Matrix4x4f atPixel;
            atPixel.SetTranslate(pixel);
            scale.SetScale(Vector3f(1.0f, -1.0f, 1.0f));
            translate.SetTranslate(Vector3f(offset.x, -offset.y, 0.0f));
            Matrix4x4f flipped;
            // The vertex is moved by the offset first, then mirrored in y, then moved to the
            // pixel. With offset (3, 4) and pixel (32, 32), the layout's origin goes to (3, -4),
            // then (3, 4), then (35, 36).
            MultiplyMatrices4x4(atPixel, scale, flipped);
            MultiplyMatrices4x4(flipped, translate, model);
            return true;
        }
        // The scaled branch works in viewport units from 0 to 1, so the camera rectangle's size
        // plays no part in the matrices.
        projection.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
        const Vector3f lossy = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1.0f, 1.0f, 1.0f);
        const float pixelScale = font->GetImpl().m_PixelScale;
        const float sx = lossy.x * pixelScale * kGUITextUnit;
        // The negative unit mirrors y, as the scale of -1 does in the pixel branch.
        const float sy = lossy.y * pixelScale * -kGUITextUnit;
        // This translation is applied after the scale, so the offset is scaled by hand. With a
        // pixel scale of 0.1 and a world scale of 1, sy is -0.005 and an offset.y of 20 raises the
        // text by 0.1.
        translate.SetTranslate(Vector3f(position.x + offset.x * sx, position.y - offset.y * sy, 0.0f));
        scale.SetScale(Vector3f(sx, sy, 1.0f));
        MultiplyMatrices4x4(translate, scale, model);
        return true;
    }

    void GUIText::RenderGUIElement(const Rectf& cameraRect, ShaderPassContext& context)
    {
        Matrix4x4f projection;
        Matrix4x4f model;
        GfxDevice* device = GetGfxDeviceUnchecked();
        if (device == nullptr || !GetTextMatrices(cameraRect, projection, model))
            return;
        Font* font = nullptr;
        Material* material = nullptr;
        GetFontAndMaterial(font, material);
        Vector2f offset;
        TextMeshGenerator* generator = GetGenerator(*font, offset);
        Mesh& mesh = *generator->GetMesh();
        DeviceMatricesScope matrices;
        device->SetProjectionMatrix(projection);
        // The model matrix goes in as the view matrix and the world matrix is identity, so the
        // view alone places the vertices.
        device->SetViewMatrix(model);
        device->SetWorldMatrix(Matrix4x4f::identity);
        const int32_t passes = material->GetPassCount();
        for (int32_t pass = 0; pass < passes; ++pass)
        {
            // SetPass returns the vertex channels for this pass, which the submesh draws below
            // need; they must follow the SetPass of their own pass.
            const uint32_t channels = uint32_t(material->SetPass(pass, context));
            for (uint32_t subMesh = 0; subMesh < mesh.GetSubMeshCount(); ++subMesh)
                DrawMeshSubMesh(*device, channels, mesh, int32_t(subMesh));
        }
    }

    // Measures against the ScreenManager's size and ignores the rectangle passed in. Only a font
    // is needed, so an element without any material still has a rectangle.
    Rectf GUIText::GetScreenRect(const Rectf&)
    {
        Font* font = m_Font;
        if (font == nullptr)
            font = GetDefaultTextFont();
        if (m_Text.empty() || font == nullptr)
            return Rectf();
        Vector2f offset;
        const TextMeshGenerator* generator = GetGenerator(*font, offset);
        if (generator == nullptr)
            return Rectf();
        const float w = generator->GetTextRect().width;
        const float h = generator->GetTextRect().height;
        const ScreenManager* screen = GetScreenManagerPtr();
        // Without a ScreenManager both sizes are 0: pixel-correct text is then placed by its
        // offsets alone, and scaled text shrinks to nothing.
        const float screenWidth = screen != nullptr ? float(screen->GetWidth()) : 0.0f;
        const float screenHeight = screen != nullptr ? float(screen->GetHeight()) : 0.0f;
        const Transform* transform = GetGameObject() != nullptr ? GetGameObject()->FindTransform() : nullptr;
        const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
        if (m_PixelCorrect)
        {
            const float x = offset.x + std::floor(screenWidth * position.x + m_PixelOffset.x + 0.5f);
            // y is the bottom edge, the top less the height: position 0.5 on a 64 pixel screen
            // with no offset and a height of 20 gives 32 - 20 = 12.
            const float y = offset.y + std::floor(screenHeight * position.y + m_PixelOffset.y + 0.5f) - h;
            return Rectf(x, y, w, h);
        }
        const Vector3f lossy = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1.0f, 1.0f, 1.0f);
        const float sx = lossy.x * font->GetImpl().m_PixelScale * kGUITextUnit;
        const float sy = lossy.y * font->GetImpl().m_PixelScale * -kGUITextUnit;
        const float x = (offset.x * sx + position.x) * screenWidth;
        const float width = w * sx * screenWidth;
        const float y0 = (position.y - offset.y * sy) * screenHeight;
        const float hh = h * sy * screenHeight;
        // An upright text has a negative sy, so hh is negative and y0 is the top edge. With y0 300
        // and hh -60 the result starts at 240 with height 60; a mirrored text already has its
        // lower edge at y0.
        return hh < 0.0f ? Rectf(x, y0 + hh, width, -hh) : Rectf(x, y0, width, hh);
    }

    // The order of these calls is the order of the stored fields; no step here converts values of
    // older versions.
    template<class TransferFunction>
    void GUIText::Transfer(TransferFunction& transfer)
    {
        GUIElement::Transfer(transfer);
        transfer.SetVersion(3);
        transfer.Transfer(m_Text, "m_Text");
        transfer.Transfer(m_Anchor, "m_Anchor");
        transfer.Transfer(m_Alignment, "m_Alignment");
        transfer.Transfer(m_PixelOffset, "m_PixelOffset");
        transfer.Transfer(m_LineSpacing, "m_LineSpacing");
        transfer.Transfer(m_TabSize, "m_TabSize");
        transfer.Transfer(m_Font, "m_Font");
        transfer.Transfer(m_Material, "m_Material");
        transfer.Transfer(m_FontSize, "m_FontSize");
        transfer.Transfer(m_FontStyle, "m_FontStyle");
        transfer.Transfer(m_Color, "m_Color");
        transfer.Transfer(m_PixelCorrect, "m_PixelCorrect");
        transfer.Transfer(m_RichText, "m_RichText");
    }

    IMPLEMENT_OBJECT_SERIALIZE(GUIText)
}

void RegisterGUITextClass()
{
    SetClassFactory(TypeRecords::GUIText, &ObjectFactoryOf<TextRendering::GUIText>, sizeof(TextRendering::GUIText));
}

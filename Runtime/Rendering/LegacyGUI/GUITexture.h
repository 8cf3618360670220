#pragma once
// GUITexture (class ID 131): an image of the legacy GUI with optional
// nine-slice borders. Its transform position is a point in viewport units,
// its lossy scale a size in viewport units, and the pixel inset is added;
// it draws as a 4 x 4 grid through every pass of the GUI texture material
// with a property sheet of its own.
#include "Runtime/Rendering/LegacyGUI/GUIElement.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

class ShaderPropertySheet;
class Texture;

class GUITexture : public GUIElement
{
public:
    GUITexture(MemoryLabel label, ObjectCreationMode mode);
    ~GUITexture() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // Colour (0.5, 0.5, 0.5, 0.5), no inset, no borders; the texture stays.
    void Reset() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    // The texture, the colour, the inset, then the four borders.
    DECLARE_OBJECT_SERIALIZE()

    void RenderGUIElement(const Rectf& cameraRect, ShaderPassContext& context) override;
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    // Caches the texture's data size and mip shift, and rebuilds the sheet.
    void SetTexture(Texture* texture);
    Texture* GetTexture() const;
    void SetColor(const ColorRGBAf& color);
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetPixelInset(const Rectf& inset) { m_PixelInset = inset; }
    void SetBorders(int32_t left, int32_t right, int32_t top, int32_t bottom);
    const ShaderPropertySheet* GetPropertySheet() const { return m_Sheet; }

    // The class clean-up forgets the GUI texture material.
    static void CleanupClass();

private:
    void RebuildProperties();
    void CacheTextureSize(const Texture* texture);

    PPtr<Texture> m_Texture;
    ColorRGBAf m_Color;
    Rectf m_PixelInset;
    int32_t m_LeftBorder;
    int32_t m_RightBorder;
    int32_t m_TopBorder;
    int32_t m_BottomBorder;

    ShaderPropertySheet* m_Sheet = nullptr;
    int32_t m_CachedWidth = 0;
    int32_t m_CachedHeight = 0;
    int32_t m_CachedShift;
};

void RegisterGUITextureClass();

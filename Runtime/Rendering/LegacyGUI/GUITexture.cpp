/*
 * Places an image from its transform and pixel inset, and draws it as a nine-slice grid through
 * the shared GUI texture shader. The texture and its scale reach the shader through a property
 * sheet the element owns, while colour, borders and position are written into the vertices at each
 * draw. The sheet depends on the cached texture size and mip shift, so those are refreshed before
 * it is rebuilt. Drawing compares the cache with the texture and rebuilds when they differ.
 */
#include "Runtime/Rendering/LegacyGUI/GUITexture.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Rendering/Immediate/DeviceMatrices.h"
#include "Runtime/Rendering/LegacyGUI/GUITextureDrawing.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"
#include "Runtime/Serialization/ValueTypes/PPtrSerialization.h"
#include "Runtime/Serialization/ValueTypes/RectSerialization.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Shaders/Passes/SubShader.h"
#include "Runtime/Shaders/Serialized/Shader.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
const ColorRGBAf kGUITextureResetColor(0.5f, 0.5f, 0.5f, 0.5f);

// Clamps, then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, which truncates
// to 255.
uint8_t ColorByte(float value)
{
    return uint8_t(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Passes of the GUI texture shader's active subshader, applied with the
// element's sheet.
struct ElementPasses
{
    Shader* shader;
    const Varnith::SubShader* subShader;
    const ShaderPropertySheet* sheet;
    ShaderPassContext* context;
};

// Callback for DrawGUIGeometry, with user pointing to an ElementPasses. The result is the pass's
// vertex channel mask, or -1 to have the pass skipped.
int32_t ApplyElementPass(void* user, int32_t index)
{
    ElementPasses& passes = *static_cast<ElementPasses*>(user);
    Varnith::Pass* pass = passes.subShader->passes[size_t(index)];
    Varnith::RuntimeShader& runtime = *passes.shader->GetRuntimeShader();
    // The key is computed from the element's sheet and the global properties, and the same key
    // must go to both the state preparation and the pass.
    const int32_t stateKey = int32_t(runtime.ComputeStateKey(passes.sheet, &passes.context->globalProperties));
    pass->state.PrepareStateObjects(stateKey, passes.sheet, &passes.context->globalProperties);
    return int32_t(pass->ApplyPass(stateKey, passes.sheet, *passes.context, passes.shader, nullptr));
}

// Null when there is no shader, no runtime shader, or no valid active index; callers then draw
// nothing. The sign is tested before the cast, as -1 would become a huge size_t.
const Varnith::SubShader* ActiveSubShader(const Shader* shader)
{
    const Varnith::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    const int32_t active = shader != nullptr ? shader->GetActiveSubShaderIndex() : -1;
    if (runtime == nullptr || active < 0 || size_t(active) >= runtime->subShaders.size())
        return nullptr;
    return runtime->subShaders[size_t(active)];
}
}

// The cached width and height start at 0, so the first draw of a texture with a real size finds a
// mismatch and builds a fitting sheet.
GUITexture::GUITexture(MemoryLabel label, ObjectCreationMode mode)
    : GUIElement(label, mode)
    , m_Color(kGUITextureResetColor)
    , m_PixelInset(0.0f, 0.0f, 0.0f, 0.0f)
    , m_LeftBorder(0)
    , m_RightBorder(0)
    , m_TopBorder(0)
    , m_BottomBorder(0)
    , m_CachedShift(Texture::GetMasterTextureLimit())
{
}

GUITexture::~GUITexture()
{
    // The element holds one reference to its sheet and gives it back under the label it was
    // allocated with.
    if (m_Sheet != nullptr)
        m_Sheet->Release(GetMemoryLabel());
}

const TypeRecord* GUITexture::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* GUITexture::GetStaticTypeRecord()
{
    return &TypeRecords::GUITexture;
}

void GUITexture::Reset()
{
    GUIElement::Reset();
    m_Color = kGUITextureResetColor;
    m_PixelInset = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    m_LeftBorder = m_RightBorder = m_TopBorder = m_BottomBorder = 0;
}

void GUITexture::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    GUIElement::AwakeAfterLoad(mode);
    // Loading fills the fields directly and bypasses SetTexture, so the sheet has to be built
    // here. The cached size may still be 0 at this point; the first draw corrects it.
    RebuildProperties();
}

template<class TransferFunction>
void GUITexture::Transfer(TransferFunction& transfer)
{
    GUIElement::Transfer(transfer);
    transfer.Transfer(m_Texture, "m_Texture");
    transfer.Transfer(m_Color, "m_Color");
    transfer.Transfer(m_PixelInset, "m_PixelInset");
    transfer.Transfer(m_LeftBorder, "m_LeftBorder");
    transfer.Transfer(m_RightBorder, "m_RightBorder");
    transfer.Transfer(m_TopBorder, "m_TopBorder");
    transfer.Transfer(m_BottomBorder, "m_BottomBorder");
}

IMPLEMENT_OBJECT_SERIALIZE(GUITexture)

void GUITexture::CacheTextureSize(const Texture* texture)
{
    // Without a texture the old width and height stay; only the shift is reset.
    if (texture == nullptr)
    {
        m_CachedShift = Texture::GetMasterTextureLimit();
        return;
    }
    m_CachedWidth = texture->GetDataWidth();
    m_CachedHeight = texture->GetDataHeight();
    // The master texture limit drops top mip levels, so it matters only for a texture that has
    // mips.
    m_CachedShift = texture->HasMipMap() ? Texture::GetMasterTextureLimit() : 0;
}

void GUITexture::SetTexture(Texture* texture)
{
    m_Texture = texture;
    // Must run before the rebuild, which reads the cached size to work out the texture scale.
    CacheTextureSize(texture);
    RebuildProperties();
}

Texture* GUITexture::GetTexture() const
{
    return m_Texture;
}

void GUITexture::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    RebuildProperties();
}

void GUITexture::SetBorders(int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    m_LeftBorder = left;
    m_RightBorder = right;
    m_TopBorder = top;
    m_BottomBorder = bottom;
}

void GUITexture::RebuildProperties()
{
    Shader* shader = GetGUITextureShader();
    Texture* texture = m_Texture;
    // Leaves the existing sheet in place when there is nothing to build from, for example while
    // the shader cannot be found.
    if (texture == nullptr || shader == nullptr || shader->GetRuntimeShader() == nullptr)
        return;
    const ShaderPropertySheet* defaults = shader->GetRuntimeShader()->defaultProperties;
    // Starts from the shader's default properties where it has them, so values the element does
    // not set keep their defaults.
    ShaderPropertySheet* sheet = defaults != nullptr ? NewWithLabel<ShaderPropertySheet>(GetMemoryLabel(), GetMemoryLabel(), *defaults)
                                                     : NewWithLabel<ShaderPropertySheet>(GetMemoryLabel(), GetMemoryLabel());
    if (sheet == nullptr)
        return;
    // The old sheet is released only once the new one exists, so a failed allocation leaves the
    // element with a usable sheet.
    if (m_Sheet != nullptr)
        m_Sheet->Release(GetMemoryLabel());
    m_Sheet = sheet;
    sheet->SetTextureWithScaleOffset(GetMainTexPropertyName(), texture, GUITextureScale(*texture, m_CachedWidth, m_CachedHeight), Vector2f(0.0f, 0.0f));
}

Rectf GUITexture::GetScreenRect(const Rectf& cameraRect)
{
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->FindTransform() : nullptr;
    // Without a transform the element is centred on the viewport's origin with the full viewport
    // size.
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    const Vector3f scale = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1.0f, 1.0f, 1.0f);
    const float width = cameraRect.width;
    const float height = cameraRect.height;
    // The scale spreads half to each side of the position and the inset is added in pixels. With
    // width 64, position 0.5, scale 0.5, inset x -4 and inset width 8, the left edge is 16 - 4 =
    // 12, the right edge 48 - 4 + 8 = 52, and the width 40.
    const float x = (position.x - scale.x * 0.5f) * width + m_PixelInset.x;
    const float y = (position.y - scale.y * 0.5f) * height + m_PixelInset.y;
    return Rectf(x, y, (position.x + scale.x * 0.5f) * width + m_PixelInset.x + m_PixelInset.width - x,
        (position.y + scale.y * 0.5f) * height + m_PixelInset.y + m_PixelInset.height - y);
}

void GUITexture::RenderGUIElement(const Rectf& cameraRect, ShaderPassContext& context)
{
    Texture* texture = m_Texture;
    if (texture == nullptr)
        return;
    const int32_t shift = texture->HasMipMap() ? Texture::GetMasterTextureLimit() : 0;
    // Catches a texture whose size changed, a changed master texture limit, and a loaded element
    // whose size was never cached.
    if (texture->GetDataWidth() != m_CachedWidth || texture->GetDataHeight() != m_CachedHeight || shift != m_CachedShift)
    {
        CacheTextureSize(texture);
        RebuildProperties();
    }
    Shader* shader = GetGUITextureShader();
    const Varnith::SubShader* subShader = ActiveSubShader(shader);
    GfxDevice* device = GetGfxDeviceUnchecked();
    // The sheet is null if no rebuild has succeeded so far.
    if (subShader == nullptr || m_Sheet == nullptr || device == nullptr)
        return;

    DeviceMatricesScope matrices;
    // The origin is 0 because GetScreenRect also uses only the camera rectangle's width and
    // height, not its position.
    LoadPixelMatrix(Rectf(0.0f, 0.0f, cameraRect.width, cameraRect.height), *device, true);
    const Rectf rect = GetScreenRect(cameraRect);
    // Each edge is rounded by itself rather than the size, so neighbours that share an edge meet
    // on the same pixel. An x of 10.3 with width 20.4 covers 10 to 31.
    const float x0 = std::floor(rect.x + 0.5f);
    const float x3 = std::floor(rect.x + rect.width + 0.5f);
    const float y0 = std::floor(rect.y + 0.5f);
    const float y3 = std::floor(rect.y + rect.height + 0.5f);
    const float textureWidth = float(texture->GetDataWidth());
    const float textureHeight = float(texture->GetDataHeight());
    // Borders keep their pixel size on screen and the middle column stretches. For edges 10 and
    // 110, borders of 8 and a 32-pixel texture, x is 10, 18, 102, 110 and u is 0, 0.25, 0.75, 1.
    const float xs[4] = { x0, x0 + float(m_LeftBorder), x3 - float(m_RightBorder), x3 };
    const float us[4] = { 0.0f, float(m_LeftBorder) / textureWidth, 1.0f - float(m_RightBorder) / textureWidth, 1.0f };
    // y points up here, so the bottom border belongs to the first row.
    const float ys[4] = { y0, y0 + float(m_BottomBorder), y3 - float(m_TopBorder), y3 };
    const float vs[4] = { 0.0f, float(m_BottomBorder) / textureHeight, 1.0f - float(m_TopBorder) / textureHeight, 1.0f };
    const ColorRGBA32 color(ColorByte(m_Color.r), ColorByte(m_Color.g), ColorByte(m_Color.b), ColorByte(m_Color.a));
    GUIVertex vertices[kGUIGridVertexCount];
    uint16_t indices[kGUIGridIndexCount];
    WriteGUIGridVertices(vertices, xs, ys, us, vs, color);
    WriteGUIGridIndices(indices);
    // A local is enough, since DrawGUIGeometry makes its callbacks before it returns.
    ElementPasses passes = { shader, subShader, m_Sheet, &context };
    DrawGUIGeometry(*device, vertices, kGUIGridVertexCount, indices, kGUIGridIndexCount, int32_t(subShader->passes.size()), &ApplyElementPass, &passes);
}

void GUITexture::CleanupClass()
{
    ForgetGUITextureMaterial();
}

void RegisterGUITextureClass()
{
    SetClassFactory(TypeRecords::GUITexture, &ObjectFactoryOf<GUITexture>, sizeof(GUITexture));
    SetClassHooks(TypeRecords::GUITexture, nullptr, nullptr, &GUITexture::CleanupClass);
}

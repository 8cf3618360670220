#pragma once
// A renderer that lives one frame and belongs to no GameObject: geometry
// another system wants drawn by the cameras like a scene renderer. It sits
// in an intermediate-renderer list, which destroys it when emptied.
#include "Runtime/Rendering/Renderers/BaseRenderer.h"

struct AABB;
class Material;
class Matrix4x4f;

class IntermediateRenderer : public BaseRenderer
{
public:
    explicit IntermediateRenderer(uint32_t type) : BaseRenderer(type), m_Material(), m_Layer(0) {}
    // Clears the visible flag and drops the custom property sheet.
    ~IntermediateRenderer() override;

    int32_t GetLayer() const override { return m_Layer; }
    int32_t GetMaterialCount() const override { return 1; }
    int32_t GetMaterial(int32_t) const override { return m_Material.GetInstanceID(); }
    virtual uint32_t GetLayerMask() const { return 1u << m_Layer; }

    // The common set-up: material; layer (0 when outside 0..31); shadow
    // casting and receiving in the flags; world matrix with its scale type;
    // local and world bounds; then visible.
    void Initialize(const Matrix4x4f& worldMatrix, const AABB& localBounds, PPtr<Material> material, int32_t layer,
        uint32_t shadowCastingMode, bool receiveShadows);

protected:
    PPtr<Material> m_Material;
    int32_t m_Layer;
};

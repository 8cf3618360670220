#pragma once
// A renderer for the 2D physics tests (class ID 91100, registered under the
// Renderer record) and a renderer module double that answers its local
// bounds while it lives.
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Objects/GameObject/Component.h"
#include "Runtime/Objects/Geometry/RendererBounds.h"

class Physics2DTestRenderer : public Tarvo::Component
{
public:
    Physics2DTestRenderer(MemoryLabel label, ObjectCreationMode mode) : Tarvo::Component(label, mode) {}

    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }

    AABB localBounds;

private:
    friend void RegisterTestClasses();
    static TypeRecord s_TypeRecord;
};

class Physics2DTestRendererBounds : public RendererBoundsModule
{
public:
    Physics2DTestRendererBounds() { SetRendererBoundsModule(this); }
    ~Physics2DTestRendererBounds() override { SetRendererBoundsModule(nullptr); }

    AABB GetLocalBounds(Tarvo::Component& renderer) override { return static_cast<Physics2DTestRenderer&>(renderer).localBounds; }
    Matrix4x4f GetTransformInfo(Tarvo::Component& renderer) override;
    Transform& GetProbeAnchorTransform(Tarvo::Component& renderer) override;
    bool IsPartOfStaticBatch(Tarvo::Component&) override { return false; }
};

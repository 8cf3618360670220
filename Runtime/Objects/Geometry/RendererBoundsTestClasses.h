#pragma once
// A renderer for the renderer-bounds tests (class ID 90300, registered under
// the Renderer class record) and a renderer module double that answers from
// its fields. RegisterRendererBoundsTestClasses is called by the test
// executable's RegisterTestClasses.
#include "Runtime/Objects/GameObject/Component.h"
#include "Runtime/Objects/Geometry/RendererBounds.h"

class TestRenderer : public Tarvo::Component
{
public:
    TestRenderer(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }

    AABB localBounds;
    Matrix4x4f localToWorld = Matrix4x4f::identity;
    // Null: the renderer's own Transform.
    Transform* probeAnchor = nullptr;
    int transformInfoUpdates = 0;

private:
    friend void RegisterRendererBoundsTestClasses();
    static TypeRecord s_TypeRecord;
};

// Installed while it lives.
class TestRendererBoundsModule : public RendererBoundsModule
{
public:
    TestRendererBoundsModule() { SetRendererBoundsModule(this); }
    ~TestRendererBoundsModule() override { SetRendererBoundsModule(nullptr); }

    AABB GetLocalBounds(Tarvo::Component& renderer) override;
    Matrix4x4f GetTransformInfo(Tarvo::Component& renderer) override;
    Transform& GetProbeAnchorTransform(Tarvo::Component& renderer) override;
    bool IsPartOfStaticBatch(Tarvo::Component&) override { return false; }
};

void RegisterRendererBoundsTestClasses();

#pragma once
// A renderer for the 2D physics tests (class ID 91100, registered under the
// Renderer record), a renderer module double that answers its local bounds
// while it lives, a component that logs the 2D collision and trigger
// messages its game object receives (class ID 91101), and a box collider
// whose shape comes twice, the copy 3 units along x (class ID 91102).
#include <cstdint>
#include <functional>
#include <vector>
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Objects/GameObject/Component.h"
#include "Runtime/Objects/Geometry/RendererBounds.h"
#include "Runtime/Physics2D/BoxCollider2D.h"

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

struct ContactPairRecord;

struct Physics2DTestMessage
{
    const MessageIdentifier* message;
    GameObject* receiver;
    // Trigger messages: the other collider; collision messages: the
    // report's receiving collider, state and entry count.
    Object* collider;
    int32_t state;
    size_t contacts;
    // Whether the attempted immediate destruction took effect.
    bool destroyed;
};

class Physics2DTestHandler : public Tarvo::Component
{
public:
    Physics2DTestHandler(MemoryLabel label, ObjectCreationMode mode) : Tarvo::Component(label, mode) {}

    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }

    // Destroyed immediately from inside the next message when set.
    Object* destroyTarget = nullptr;
    // Runs inside every message this handler receives, after logging.
    std::function<void(const Physics2DTestMessage&)> onMessage;
    static std::vector<Physics2DTestMessage> s_Log;

private:
    friend void RegisterTestClasses();
    static TypeRecord s_TypeRecord;
};

class Physics2DTestTwinBox : public BoxCollider2D
{
public:
    Physics2DTestTwinBox(MemoryLabel label, ObjectCreationMode mode) : BoxCollider2D(label, mode) {}

    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }
    bool GenerateShapes(ColliderShapeList2D& shapes, const Matrix4x4f& colliderToBody) override;

private:
    friend void RegisterTestClasses();
    static TypeRecord s_TypeRecord;
};

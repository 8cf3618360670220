#pragma once
// A component the culling tests attach beside a renderer: class ID 90410,
// base Component, it handles "OnWillRenderObject" and counts the messages.
// Registered from RegisterCullingTestClasses, which the camera test
// executable's RegisterTestClasses calls.
#include <cstdint>
#include "Runtime/Objects/GameObject/Component.h"

class TarvoWillRenderCounter : public Tarvo::Component
{
public:
    TarvoWillRenderCounter(MemoryLabel label, ObjectCreationMode mode) : Tarvo::Component(label, mode) {}

    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }
    // Tells the GameObject that it handles "OnWillRenderObject".
    uint32_t GetMessageMask() const override;

    int32_t willRenderObjectMessages = 0;

private:
    friend void RegisterCullingTestClasses();
    static void InitializeClass();
    static TypeRecord s_TypeRecord;
};

void RegisterCullingTestClasses();

#pragma once
// The networking tests' view component: a plain component carrying a view
// record, and the seam that names it a view. Class ID 90900 in the network
// tests' executable, whose RegisterTestClasses registers it and installs
// the seam.
#include "Runtime/Network/Views/NetworkViewComponents.h"
#include "Runtime/Objects/GameObject/Component.h"
#include "Runtime/Objects/Types/TypeRegistryTestSupport.h"

class TestNetworkViewComponent : public Tarvo::Component
{
public:
    TestNetworkViewComponent(MemoryLabel label, ObjectCreationMode mode) : Tarvo::Component(label, mode) {}
    const TypeRecord* GetTypeRecord() const override { return &s_TypeRecord; }

    NetworkView view;
    inline static TypeRecord s_TypeRecord = MakeUnregisteredTypeRecord();
};

class TestNetworkViewComponents : public INetworkViewComponents
{
public:
    NetworkView* GetView(Tarvo::Component& component) override
    {
        if (!component.IsDerivedFrom(&TestNetworkViewComponent::s_TypeRecord))
            return nullptr;
        NetworkView& view = static_cast<TestNetworkViewComponent&>(component).view;
        view.gameObject = component.GetGameObject();
        return &view;
    }
};

inline void RegisterTestNetworkViewClass()
{
    static TestNetworkViewComponents s_Components;
    RegisterTestClass<TestNetworkViewComponent>(TestNetworkViewComponent::s_TypeRecord, TypeRecords::Component, "TestNetworkViewComponent", 90900);
    SetINetworkViewComponents(&s_Components);
}

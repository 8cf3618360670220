#pragma once
// The test build's view component (class 90904, a behaviour): it carries a
// view record observing its own transform, which it registers with the
// network manager while it is enabled and active, and which the view
// components' seam it installs names. A view placed in a scene has a scene
// ID (m_SceneID, 0 for none) and takes it when it registers; a prefab's
// views take the IDs a network instantiation gives them before they wake.
// The data builder writes it (registered in the tests' process too).
#include <cstdint>
#include "Runtime/Network/Views/NetworkView.h"
#include "Runtime/Objects/GameObject/Behaviour.h"
#include "Runtime/Objects/Types/TypeRecord.h"

class NetworkManager;

class NetworkTestView : public Behaviour
{
public:
    static constexpr int32_t kClassID = 90904;

    NetworkTestView(MemoryLabel label, ObjectCreationMode mode);
    ~NetworkTestView() override;
    const TypeRecord* GetTypeRecord() const override { return &s_TypeRecord; }
    void RegisterWithManager() override;
    void UnregisterFromManager() override;

    NetworkView& GetView();
    // The scene's view registered last; null when none is.
    static NetworkTestView* GetSceneView() { return s_SceneView; }
    // Once the manager took its role (a server's start forgets owners).
    void TakeSceneID(NetworkManager& manager);

    DECLARE_OBJECT_SERIALIZE()

    int32_t m_SceneID = 0;
    // 0 off, 1 reliable delta-compressed, other values unreliable.
    int32_t m_StateSynchronization = 0;

    inline static TypeRecord s_TypeRecord = MakeUnregisteredTypeRecord();

private:
    NetworkView m_View;
    inline static NetworkTestView* s_SceneView = nullptr;
};

// The class and the seam that names its objects views.
void RegisterNetworkTestViewClass();

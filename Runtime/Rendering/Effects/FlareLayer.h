#pragma once
// FlareLayer (class ID 124): on a camera's GameObject, makes that camera draw
// lens flares. While enabled it registers the camera with the flare manager.
#include "Runtime/Objects/GameObject/Behaviour.h"

class FlareLayer : public Behaviour
{
public:
    FlareLayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    void RegisterWithManager() override;
    void UnregisterFromManager() override;
};

void RegisterFlareLayerClass();

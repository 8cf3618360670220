#pragma once
// A renderer for one render, made for an intermediate renderer list that
// owns and deletes it: layer 0, no materials, and a count of its
// destructions.
#include <cstdint>
#include "Runtime/Rendering/Renderers/BaseRenderer.h"

class TarvoCountedIntermediateRenderer : public BaseRenderer
{
public:
    explicit TarvoCountedIntermediateRenderer(int32_t* destroyed) : BaseRenderer(kRendererTypeCanvasBatch), m_Destroyed(destroyed) {}
    ~TarvoCountedIntermediateRenderer() override { ++*m_Destroyed; }
    int32_t GetLayer() const override { return 0; }
    int32_t GetMaterialCount() const override { return 0; }
    int32_t GetMaterial(int32_t) const override { return 0; }

private:
    int32_t* m_Destroyed;
};

#pragma once
// StereoRenderTexture: a pair of temporary render textures, one per eye, or
// one shared by both, taken from and given back to the temporary pool.
#include <cstdint>

class RenderTexture;
struct RenderTextureDesc;

class StereoRenderTexture
{
public:
    StereoRenderTexture() = default;
    // An allocated pair goes back to the pool.
    ~StereoRenderTexture();
    StereoRenderTexture(const StereoRenderTexture&) = delete;
    StereoRenderTexture& operator=(const StereoRenderTexture&) = delete;

    // The left texture, and with stereo usage 1 a right one. A second
    // allocation is reported and changes nothing.
    void Allocate(RenderTextureDesc& desc);
    // Gives both back; reported when nothing is allocated.
    void Release();
    bool IsEmpty() const { return m_Left == nullptr; }
    bool IsAllocated() const { return m_Allocated; }
    // The eye's texture (0 left, 1 right); the left one serves both eyes
    // when there is no right one.
    RenderTexture* GetEye(int32_t eye) const { return m_Right != nullptr && eye == 1 ? m_Right : m_Left; }

private:
    RenderTexture* m_Left = nullptr;
    RenderTexture* m_Right = nullptr;
    bool m_Allocated = false;
};

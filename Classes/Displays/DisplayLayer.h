#pragma once
// What stands for the system's drawable layer behind a display: it gives the
// display's colour renderbuffer its storage and shows it. On the headless
// host the storage is an off-screen renderbuffer of the screen's size and
// showing it does nothing; with a window, showing copies it into the
// window's framebuffer, which the host's present then swaps.
#include <cstdint>

class HostDisplayLayer
{
public:
    // The layer of the host's screen: the window's while one is open.
    static HostDisplayLayer* CreateForMainScreen();
    static void Destroy(HostDisplayLayer* layer);

    // The screen's size in pixels.
    int32_t GetPixelWidth() const;
    int32_t GetPixelHeight() const;

    void SetOpaque(bool opaque) { m_Opaque = opaque; }
    bool IsOpaque() const { return m_Opaque; }
    // False: contents are not kept after they are shown.
    void SetRetainedBacking(bool retained) { m_RetainedBacking = retained; }
    void SetColorFormat(uint32_t format) { m_ColorFormat = format; }

    // Allocates the storage of the renderbuffer bound to GL_RENDERBUFFER
    // (the screen's size in the layer's colour format), or detaches it when
    // attach is false. False when the layer has no size.
    bool RenderbufferStorage(bool attach);
    // Shows the renderbuffer bound to GL_RENDERBUFFER; framebuffer is the
    // one it is the colour attachment of.
    bool PresentRenderbuffer(uint32_t framebuffer);

    // Storage allocations so far (for the shell's tests).
    int32_t GetStorageCount() const { return m_StorageCount; }

private:

    bool m_Opaque = false;
    bool m_RetainedBacking = true;
    uint32_t m_ColorFormat = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_StorageCount = 0;
};

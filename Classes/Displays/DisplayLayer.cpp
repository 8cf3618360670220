/*
 * Gives a display's renderbuffer its storage and copies finished frames to the window. The pixel
 * size is fixed when the layer is created, from the window or the headless defaults, and both the
 * storage and the copy use it.
 */
#include "Classes/Displays/DisplayLayer.h"

#include <GLES3/gl3.h>
#include <cmath>
#include "Classes/Displays/MainScreen.h"
#include "Platform/Host/Window/HostWindow.h"
#include "Runtime/Core/Memory/Memory.h"

HostMainScreen GetHostMainScreen()
{
    if (const HostWindow* window = HostWindow::Main())
        return HostMainScreen{ window->GetWidth(), window->GetHeight(), window->GetScale() };
    return HostMainScreen{ kHeadlessScreenWidth, kHeadlessScreenHeight, 1.0f };
}

HostDisplayLayer* HostDisplayLayer::CreateForMainScreen()
{
    HostDisplayLayer* layer = NewWithLabel<HostDisplayLayer>(kMemDefault);
    const HostMainScreen screen = GetHostMainScreen();
    // Window units times scale, rounded to the nearest pixel with halves going up: 375 at scale
    // 1.5 is 562.5 and becomes 563.
    layer->m_Width = static_cast<int32_t>(std::lround(screen.width * screen.scale));
    layer->m_Height = static_cast<int32_t>(std::lround(screen.height * screen.scale));
    return layer;
}

void HostDisplayLayer::Destroy(HostDisplayLayer* layer)
{
    DeleteWithLabel(layer, kMemDefault);
}

int32_t HostDisplayLayer::GetPixelWidth() const
{
    return m_Width;
}

int32_t HostDisplayLayer::GetPixelHeight() const
{
    return m_Height;
}

bool HostDisplayLayer::RenderbufferStorage(bool attach)
{
    if (!attach)
    {
        // The storage goes with the renderbuffer's deletion; a 0-sized
        // storage drops it now.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 0, 0);
        return true;
    }
    if (m_Width <= 0 || m_Height <= 0)
        return false;
    // A colour format of 0 means none was set, and RGBA8 is used.
    glRenderbufferStorage(GL_RENDERBUFFER, m_ColorFormat != 0 ? m_ColorFormat : GL_RGBA8, m_Width, m_Height);
    ++m_StorageCount;
    return glGetError() == GL_NO_ERROR;
}

bool HostDisplayLayer::PresentRenderbuffer(uint32_t framebuffer)
{
    HostWindow* window = HostWindow::Main();
    // Having no window counts as success, so headless runs go on as if the frame was shown.
    if (window == nullptr)
        return true;
    // The window shows its own framebuffer: the frame is copied there, and
    // the host's present swaps it.
    GLint previousRead = 0, previousDraw = 0;
    // The read and draw bindings can differ, so each is saved and put back for the caller.
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousDraw);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Source and target sizes may differ, for example after the window was resized; the frame is
    // then stretched to fill the drawable, without smoothing.
    glBlitFramebuffer(0, 0, m_Width, m_Height, 0, 0, window->GetDrawableWidth(), window->GetDrawableHeight(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previousRead));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(previousDraw));
    return glGetError() == GL_NO_ERROR;
}

/*
 * Holds a requested screen change until Update, which fills the parts left at -1 from the current
 * state and passes the full set to SetResolutionImmediate. That method, the size getters and the
 * cursor setters are virtual, so a platform subclass gives them their effect. The manager and the
 * rotation hook are file-level pointers installed from outside: GetScreenManager dereferences the
 * first unchecked, so a manager must be installed before it is called, while a null hook is simply
 * skipped.
 */
#include "Runtime/Rendering/Managers/ScreenManager.h"

#include "Runtime/Graphics/Texture/LowerResBlitTexture.h"
#include "Runtime/Player/Settings/PlayerSettings.h"

static ScreenManager* s_ScreenManager = nullptr;
static AttemptRotationHook s_AttemptRotation = nullptr;

ScreenManager* GetScreenManagerPtr()
{
    return s_ScreenManager;
}

ScreenManager& GetScreenManager()
{
    return *s_ScreenManager;
}

void SetScreenManager(ScreenManager* manager)
{
    s_ScreenManager = manager;
}

void SetAttemptRotationHook(AttemptRotationHook hook)
{
    s_AttemptRotation = hook;
}

void ScreenManager::RequestResolution(int32_t width, int32_t height, int32_t fullscreen, int32_t refreshRate)
{
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_RequestedFullscreen = fullscreen;
    m_RequestedRefreshRate = refreshRate;
}

bool ScreenManager::Update()
{
    if (m_RequestedWidth == -1 && m_RequestedHeight == -1 && m_RequestedFullscreen == -1 && m_RequestedRefreshRate == -1)
        return false;
    // For example, a request of 800, -1, -1, -1 on a windowed 1136 by 640 screen becomes 800, 640,
    // 0 and the current refresh rate.
    const int32_t width = m_RequestedWidth != -1 ? m_RequestedWidth : GetWidth();
    const int32_t height = m_RequestedHeight != -1 ? m_RequestedHeight : GetHeight();
    const bool fullscreen = m_RequestedFullscreen != -1 ? m_RequestedFullscreen == 1 : GetIsFullscreen();
    const int32_t refreshRate = m_RequestedRefreshRate != -1 ? m_RequestedRefreshRate : GetCurrentResolution().refreshRate;
    SetResolutionImmediate(width, height, fullscreen ? 1 : 0, refreshRate);
    // Clearing all four makes a request apply once. The result of SetResolutionImmediate is not
    // consulted: true means that a request was taken up.
    m_RequestedWidth = m_RequestedHeight = m_RequestedFullscreen = m_RequestedRefreshRate = -1;
    return true;
}

bool ScreenManager::SetResolutionImmediate(int32_t, int32_t, int32_t, int32_t)
{
    return false;
}

Resolution ScreenManager::GetCurrentResolution() const
{
    return Resolution{ GetWidth(), GetHeight(), 0 };
}

void ScreenManager::SetCursorInsideScreen(bool inside)
{
    m_CursorInsideScreen = inside;
    // An override of SetShowCursor may record its argument in m_CursorVisible. Restoring the old
    // value keeps this refresh from replacing the stored setting.
    const bool visible = m_CursorVisible;
    SetShowCursor(GetShowCursor() && GetCursorLockState() != 1);
    m_CursorVisible = visible;
}

void ScreenManager::RequestCurrentResolution()
{
    const Resolution current = GetCurrentResolution();
    RequestResolution(m_RequestedWidth != -1 ? m_RequestedWidth : GetWidth(),
        m_RequestedHeight != -1 ? m_RequestedHeight : GetHeight(),
        m_RequestedFullscreen != -1 ? m_RequestedFullscreen : (GetIsFullscreen() ? 1 : 0),
        m_RequestedRefreshRate != -1 ? m_RequestedRefreshRate : current.refreshRate);
}

void ScreenManager::SetAllowedAutorotation(uint32_t bits, bool enabled)
{
    if (enabled)
        m_AllowedAutorotation |= bits;
    else
        m_AllowedAutorotation &= ~bits;
    // The mask is changed first, so the hook can read the new one. It also runs when the bits were
    // already as asked.
    if (s_AttemptRotation != nullptr)
        s_AttemptRotation();
}

void ScreenManager::SetCursorLockAllowed(bool allowed)
{
    m_CursorLockAllowed = allowed;
    if (!allowed)
        SetCursorLockState(0);
}

void ScreenManager::ApplyAutorotationSettings()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr)
        return;
    SetAllowedAutorotation(kAutorotateToPortrait, settings->allowedAutorotateToPortrait);
    SetAllowedAutorotation(kAutorotateToPortraitUpsideDown, settings->allowedAutorotateToPortraitUpsideDown);
    SetAllowedAutorotation(kAutorotateToLandscapeRight, settings->allowedAutorotateToLandscapeRight);
    SetAllowedAutorotation(kAutorotateToLandscapeLeft, settings->allowedAutorotateToLandscapeLeft);
}

void ScreenManager::ApplyDefaultOrientation(int32_t setting)
{
    // The landscape entries are not in numeric order: setting 2 gives 4 and setting 3 gives 3, so
    // adding one to the setting would not do.
    static const int32_t kOrientationOfSetting[] = { kPortrait, kPortraitUpsideDown, kLandscapeRight, kLandscapeLeft };
    if (setting >= 0 && setting < 4)
        SetRequestedOrientation(kOrientationOfSetting[setting]);
}

LowerResBlitTexture* ScreenManager::GetLowerResBlitTexture()
{
    if (LowerResBlitTexture* texture = m_LowerResBlitTexture)
        return texture;
    Object* made = Object::Produce(LowerResBlitTexture::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault);
    LowerResBlitTexture* texture = static_cast<LowerResBlitTexture*>(made);
    // On failure nothing is stored, so the next call tries again.
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->SetHideFlags(61);
    m_LowerResBlitTexture = PPtr<LowerResBlitTexture>(texture);
    return texture;
}

#pragma once
// The splash-screen and VR device records carried inside the player
// settings. The splash screen reads the first; nothing on this platform
// reads the second, it is only loaded and saved.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Player/Settings/SettingsReferences.h"

struct SplashScreenLogo
{
    SpriteReference logo;
    // Seconds.
    float duration = 0.0f;

    static const char* GetTypeString() { return "SplashScreenLogo"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class SplashScreenSettings
{
public:
    SplashScreenSettings();

    // Every default; the logo list emptied and its storage freed.
    void Reset();

    bool GetShowSplashScreen() const { return m_ShowTarvoSplashScreen; }
    float GetBackgroundLandscapeAspect() const { return m_SplashScreenBackgroundLandscapeAspect; }
    float GetBackgroundPortraitAspect() const { return m_SplashScreenBackgroundPortraitAspect; }
    // Never below 0.
    float GetOverlayOpacity() const { return m_SplashScreenOverlayOpacity < 0.0f ? 0.0f : m_SplashScreenOverlayOpacity; }
    const Rectf& GetBackgroundLandscapeUvs() const { return m_SplashScreenBackgroundLandscapeUvs; }
    const Rectf& GetBackgroundPortraitUvs() const { return m_SplashScreenBackgroundPortraitUvs; }
    const Texture2DReference& GetBackgroundLandscape() const { return m_SplashScreenBackgroundLandscape; }
    const Texture2DReference& GetBackgroundPortrait() const { return m_SplashScreenBackgroundPortrait; }

    // The fields inline, in the caller's field list.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    ColorRGBAf m_SplashScreenBackgroundColor;
    bool m_ShowTarvoSplashScreen;
    bool m_ShowTarvoSplashLogo;
    float m_SplashScreenOverlayOpacity;
    // Enumerations, stored as 32-bit integers.
    int32_t m_SplashScreenAnimation;
    int32_t m_SplashScreenLogoStyle;
    int32_t m_SplashScreenDrawMode;
    float m_SplashScreenBackgroundAnimationZoom;
    float m_SplashScreenLogoAnimationZoom;
    float m_SplashScreenBackgroundLandscapeAspect;
    float m_SplashScreenBackgroundPortraitAspect;
    Rectf m_SplashScreenBackgroundLandscapeUvs;
    Rectf m_SplashScreenBackgroundPortraitUvs;
    dynamic_array<SplashScreenLogo> m_SplashScreenLogos;
    Texture2DReference m_SplashScreenBackgroundLandscape;
    Texture2DReference m_SplashScreenBackgroundPortrait;
    Texture2DReference m_VirtualRealitySplashScreen;
};

struct VRDeviceNone
{
    static const char* GetTypeString() { return "DeviceNone"; }
    template<class TransferFunction>
    void Transfer(TransferFunction&) {}
};

// The two devices of type name "Google" differ in their second field; a
// reader tells them apart by their field names.
struct VRCardboard
{
    int32_t depthFormat = 0;
    bool enableTransitionView = false;

    static const char* GetTypeString() { return "Google"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct VRDaydream
{
    int32_t depthFormat = 0;
    bool useSustainedPerformanceMode = false;

    static const char* GetTypeString() { return "Google"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct VRHoloLens
{
    int32_t depthFormat = 1;

    static const char* GetTypeString() { return "HoloLens"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct VRSettings
{
    VRDeviceNone none;
    VRCardboard cardboard;
    VRDaydream daydream;
    VRHoloLens hololens;

    void Reset() { *this = VRSettings(); }

    static const char* GetTypeString() { return "VRSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

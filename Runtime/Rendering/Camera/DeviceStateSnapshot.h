#pragma once
// What an explicit camera render changes in the device and the render
// manager, saved before it and put back after, so that a script may render a
// camera in the middle of another one's drawing.
#include <cstdint>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

struct CameraStackState;
struct ShaderPassContext;

struct DeviceStateSnapshot
{
    RectInt viewport{};
    RectInt scissor{};
    bool scissorEnabled = false;
    // 0 for the back buffer.
    int32_t activeRenderTextureID = 0;
    bool sRGBWrite = false;
    int32_t currentCameraID = 0;
    CameraStackState* stackState = nullptr;
    Matrix4x4f worldMatrix;
    Matrix4x4f viewMatrix;
    Matrix4x4f projectionMatrix;
    // The global depth texture values, where the global sheet had them.
    ShaderPropertySheet::TextureProperty depthTexture{};
    ShaderPropertySheet::TextureProperty depthNormalsTexture{};
    bool hasDepthTexture = false;
    bool hasDepthNormalsTexture = false;
};

void SaveDeviceState(DeviceStateSnapshot& snapshot, ShaderPassContext& context);
// The saved camera becomes current again (and sets itself up), then the
// target, sRGB writes, viewport, scissor, matrices, clip planes and the
// two global textures come back.
void RestoreDeviceState(const DeviceStateSnapshot& snapshot, ShaderPassContext& context);

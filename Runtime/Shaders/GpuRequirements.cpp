/*
 * Compares what the current device and the given capabilities report with what the chosen renderer
 * needs, and returns a reason text at the first failed requirement. Linear rendering is checked
 * first, then the OpenGL version by context level; an empty string means that the device passes.
 */
#include "Runtime/Shaders/GpuRequirements.h"
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
enum GlContextLevel : int32_t { kLevelES20 = 1, kLevelES30 = 2, kLevelES31 = 3, kLevelES31AEP = 4 };

core::string VersionRequired(const char* text, const GraphicsCaps& caps)
{
    // The text must hold one %s followed by two %i, in the order of these arguments.
    return FormatString(text, caps.rendererString.c_str(), caps.gles.majorVersion, caps.gles.minorVersion);
}
}

core::string CheckGpuRequirements(const GraphicsCaps& caps)
{
    const GfxDevice* device = GetGfxDeviceUnchecked();
    const int32_t renderer = device != nullptr ? device->GetRenderer() : kGfxRendererNull;
    // This comes before the renderer filter, so it also applies to renderers other than OpenGL.
    if (!caps.hasLinearRendering && renderer != kGfxRendererNull && GetActiveColorSpace() == kLinearColorSpace)
        return FormatString("Your GPU (%s) or driver doesn't support linear rendering", caps.rendererString.c_str());
    if (renderer != kGfxRendererOpenGLES20 && renderer != kGfxRendererOpenGLES3x && renderer != kGfxRendererOpenGLCore)
        return core::string();
    // Version 3.1 becomes 31, which keeps the comparisons below to single numbers.
    const int32_t version = caps.gles.majorVersion * 10 + caps.gles.minorVersion;
    if (renderer == kGfxRendererOpenGLCore)
    {
        if (version >= 32)
            return core::string();
        return VersionRequired("OpenGL 3.2 is required. Your GPU (%s) or OpenGL drivers only supports OpenGL %i.%i", caps);
    }
    switch (caps.gles.level)
    {
        case kLevelES20:
            if (version >= 20)
                return core::string();
            return VersionRequired("OpenGL ES 2.0 is required. Your GPU (%s) or OpenGL ES drivers only supports OpenGL %i.%i", caps);
        case kLevelES30:
            // A version of 0.0 gets a message of its own without a version number.
            if (version == 0)
                return FormatString("Your GPU (%s) or driver doesn't support OpenGL ES 3", caps.rendererString.c_str());
            if (version >= 30)
                return core::string();
            return VersionRequired("OpenGL ES 3.0 is required. Your GPU (%s) or OpenGL ES drivers only supports OpenGL %i.%i", caps);
        case kLevelES31:
        // Both 3.1 levels have the same minimum version.
        case kLevelES31AEP:
            if (version >= 31)
                return core::string();
            return VersionRequired("OpenGL ES 3.1 is required. Your GPU (%s) or OpenGL ES drivers only supports OpenGL %i.%i", caps);
        // Levels outside 1 to 4 carry no version requirement and pass.
        default:
            return core::string();
    }
}

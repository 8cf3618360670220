#pragma once
// Test support for the image-filter chain: filters that record what they
// were called with.
#include <initializer_list>
#include <vector>
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"

struct RecordedFilterCall
{
    RenderTexture* source;
    RenderTexture* destination;
    int32_t destinationFormat;
};

inline std::vector<RecordedFilterCall>& RecordedFilterCalls()
{
    static std::vector<RecordedFilterCall> s_Calls;
    return s_Calls;
}

inline void RecordFilterCall(Behaviour*, RenderTexture* source, RenderTexture* destination)
{
    RecordedFilterCalls().push_back({ source, destination, destination != nullptr ? destination->GetColorFormat() : -1 });
}

// One recording filter per entry, with the entry as its transforms-to-LDR flag.
inline dynamic_array<ImageFilter> RecordingFilters(std::initializer_list<bool> toLDR)
{
    dynamic_array<ImageFilter> filters(kMemTempAlloc);
    for (bool ldr : toLDR)
        filters.push_back(ImageFilter{ nullptr, &RecordFilterCall, ldr });
    return filters;
}

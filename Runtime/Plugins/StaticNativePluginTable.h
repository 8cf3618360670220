#pragma once
// The native plugins linked into the application, each with the callback
// that reports its audio effect definitions (their count, and a pointer to
// an array of definition pointers). No native plugin is linked into this
// system, so the table is empty unless a test puts in-process plugins in.
#include <cstddef>

struct AudioEffectDefinition;

typedef int (*NativePluginAudioEffectDefinitionsCallback)(AudioEffectDefinition*** definitions);

struct StaticNativePlugin
{
    const char* name;
    // Null: the plugin reports no effects.
    NativePluginAudioEffectDefinitionsCallback getAudioEffectDefinitions;
};

struct StaticNativePluginTable
{
    const StaticNativePlugin* plugins = nullptr;
    size_t count = 0;
};

StaticNativePluginTable& GetStaticNativePluginTable();

/*
 * Translates an old shader name into its present one by a linear search through a constant table.
 * FindShader asks for a translation only after its direct lookup has found nothing, so the scan
 * stays off the usual path. No new name in the table is itself listed as an old one, so a single
 * translation is enough.
 */
#include <cstring>
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"

namespace
{
// Both pointers refer to string literals, so the table owns no memory and a returned name stays
// valid for the whole run.
struct RenamedShader
{
    const char* oldName;
    const char* newName;
};

// Joins adjacent literals, so the argument must itself be a string literal: LEGACY("Decal")
// becomes { "Decal", "Legacy Shaders/Decal" }.
#define LEGACY(name) { name, "Legacy Shaders/" name }

// Searched in order; the old names are distinct.
const RenamedShader kRenamedShaders[] = {
    LEGACY("Diffuse"), LEGACY("Bumped Specular"), LEGACY("Bumped Diffuse"), LEGACY("VertexLit"), LEGACY("Parallax Specular"),
    LEGACY("Parallax Diffuse"), LEGACY("Specular"), LEGACY("Diffuse Detail"), LEGACY("Decal"), LEGACY("Reflective/Bumped Diffuse"),
    LEGACY("Reflective/VertexLit"), LEGACY("Reflective/Parallax Specular"), LEGACY("Reflective/Parallax Diffuse"), LEGACY("Reflective/Specular"),
    LEGACY("Reflective/Diffuse"), LEGACY("Reflective/Bumped VertexLit"), LEGACY("Reflective/Bumped Specular"), LEGACY("Reflective/Bumped Unlit"),
    LEGACY("Self-Illumin/Bumped Diffuse"), LEGACY("Self-Illumin/Parallax Specular"), LEGACY("Self-Illumin/Parallax Diffuse"),
    LEGACY("Self-Illumin/Specular"), LEGACY("Self-Illumin/Diffuse"), LEGACY("Self-Illumin/Bumped Specular"), LEGACY("Self-Illumin/VertexLit"),
    LEGACY("Transparent/Bumped Diffuse"), LEGACY("Transparent/VertexLit"), LEGACY("Transparent/Parallax Specular"),
    LEGACY("Transparent/Parallax Diffuse"), LEGACY("Transparent/Specular"), LEGACY("Transparent/Diffuse"), LEGACY("Transparent/Bumped Specular"),
    LEGACY("Transparent/Cutout/VertexLit"), LEGACY("Transparent/Cutout/Soft Edge Unlit"), LEGACY("Transparent/Cutout/Specular"),
    LEGACY("Transparent/Cutout/Diffuse"), LEGACY("Transparent/Cutout/Bumped Specular"), LEGACY("Transparent/Cutout/Bumped Diffuse"),
    { "RenderFX/Skybox Cubed", "Skybox/Cubemap" },
    { "RenderFX/Skybox", "Skybox/6 Sided" },
    { " VertexLit", "Legacy Shaders/VertexLit" },
    { " Diffuse", "Legacy Shaders/Diffuse" },
    { " Glossy", "Legacy Shaders/Specular" },
    { " Bumped", "Legacy Shaders/Bumped Diffuse" },
    { " BumpedSpecular", "Legacy Shaders/Bumped Specular" },
    { "ParallaxBump/Diffuse", "Legacy Shaders/Parallax Diffuse" },
    { "ParallaxBump/Specular", "Legacy Shaders/Parallax Specular" },
    { "Alpha/VertexLit", "Legacy Shaders/Transparent/VertexLit" },
    { "Alpha/Diffuse", "Legacy Shaders/Transparent/Diffuse" },
    { "Alpha/Glossy", "Legacy Shaders/Transparent/Specular" },
    { "Alpha/Bumped", "Legacy Shaders/Transparent/Bumped Diffuse" },
    { "Alpha/BumpedSpecular", "Legacy Shaders/Transparent/Bumped Specular" },
    { "ParallaxBump/AlphaDiffuse", "Legacy Shaders/Transparent/Parallax Diffuse" },
    { "ParallaxBump/AlphaSpecular", "Legacy Shaders/Transparent/Parallax Specular" },
    { "Reflective/Glossy", "Legacy Shaders/Reflective/Specular" },
    { "Reflective/Bumped", "Legacy Shaders/Reflective/Bumped Diffuse" },
    { "Reflective/BumpedSpecular", "Legacy Shaders/Reflective/Bumped Specular" },
    { "ParallaxBump/ReflectDiffuse", "Legacy Shaders/Reflective/Parallax Diffuse" },
    { "ParallaxBump/ReflectSpecular", "Legacy Shaders/Reflective/Parallax Specular" },
    { "Lightmapped/Glossy", "Legacy Shaders/Lightmapped/Specular" },
    { "Lightmapped/Bumped", "Legacy Shaders/Lightmapped/Bumped Diffuse" },
    { "Lightmapped/BumpedSpecular", "Legacy Shaders/Lightmapped/Bumped Specular" },
    LEGACY("Lightmapped/VertexLit"), LEGACY("Lightmapped/Diffuse"), LEGACY("Lightmapped/Specular"), LEGACY("Lightmapped/Bumped Diffuse"),
    LEGACY("Lightmapped/Bumped Specular"), LEGACY("Diffuse Fast"),
    { "Self-Illumin/Glossy", "Legacy Shaders/Self-Illumin/Specular" },
    { "Self-Illumin/Bumped", "Legacy Shaders/Self-Illumin/Bumped Diffuse" },
    { "Self-Illumin/BumpedSpecular", "Legacy Shaders/Self-Illumin/Bumped Specular" },
    { "ParallaxBump/IlluminDiffuse", "Legacy Shaders/Self-Illumin/Parallax Diffuse" },
    { "ParallaxBump/IlluminSpecular", "Legacy Shaders/Self-Illumin/Parallax Specular" },
    { " DiffuseDetail", "Legacy Shaders/Diffuse Detail" },
    { " Diffuse (fast)", "Legacy Shaders/Diffuse Fast" },
    { " Decal", "Legacy Shaders/Decal" },
    { "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "Nature/Terrain/Diffuse" },
    { "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass", "Hidden/TerrainEngine/Splatmap/Diffuse-AddPass" },
};

#undef LEGACY

// Adding or removing an entry means changing this count too. It catches a lost row, but not a
// misspelt or repeated name; of two equal old names, the first would win.
static_assert(sizeof(kRenamedShaders) / sizeof(kRenamedShaders[0]) == 78, "the old built-in names are 78");
}

// Several old names can lead to one new name, so the mapping can't be reversed: "Specular" and "
// Glossy" both give "Legacy Shaders/Specular". The leading space in some old names is part of the
// name, and "Glossy" without it gives null.
const char* FindNewBuiltinShaderName(const core::string& oldName)
{
    for (const RenamedShader& entry : kRenamedShaders)
    {
        // Checking the length first keeps memcmp within both strings and stops a prefix from
        // matching: "Diffuse" with 7 characters is not taken for "Diffuse Fast" with 12. An empty
        // name gives null, since no old name has length 0.
        if (std::strlen(entry.oldName) == oldName.size() && std::memcmp(entry.oldName, oldName.c_str(), oldName.size()) == 0)
            return entry.newName;
    }
    return nullptr;
}

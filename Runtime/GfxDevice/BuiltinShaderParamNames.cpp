/*
 * Translates builtin shader parameter names to indices and back, separately for per-draw matrices,
 * vectors, matrices and textures. The name arrays define the indices: an entry's position is its
 * index. InitializeBuiltinShaderParamNames builds a sorted table for each kind from names, aliases
 * and array names, and the Find and array size functions read those tables through one shared
 * pointer. Index to name lookups read the arrays directly and so work without initialization.
 * Nothing here locks, so initialization must finish before other threads look names up, and
 * cleanup must wait until they are done.
 */
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Containers/DynamicArray.h"

namespace
{
// Returned in place of a name for an index outside its array, so callers get printable text and
// never null.
const char* const kNoninit = "<noninit>";

// Indices belong to one kind only: "tarvo_MatrixV" is 2 here but 1 in kMatrixNames. The array must
// hold exactly as many names as its count constant says; a shortfall would leave null pointers,
// which the strcmp in the sort can't take.
const char* const kPerDrawMatrixNames[kBuiltinPerDrawMatrixCount] = {
    "tarvo_ObjectToWorld", "tarvo_WorldToObject", "tarvo_MatrixV", "tarvo_MatrixInvV",
    "glstate_matrix_projection", "tarvo_MatrixVP"
};

// Inserting or moving an entry shifts the indices after it, so the literal indices in
// kVectorAliases and kVectorArrays must be changed along with it. For example, "_ShadowOffsets0"
// is entry 47, the first index given for "_ShadowOffsets".
const char* const kVectorNames[kBuiltinVectorParamCount] = {
    "tarvo_LightColor0", "tarvo_LightColor1", "tarvo_LightColor2", "tarvo_LightColor3",
    "tarvo_LightColor4", "tarvo_LightColor5", "tarvo_LightColor6", "tarvo_LightColor7",
    "tarvo_LightPosition0", "tarvo_LightPosition1", "tarvo_LightPosition2", "tarvo_LightPosition3",
    "tarvo_LightPosition4", "tarvo_LightPosition5", "tarvo_LightPosition6", "tarvo_LightPosition7",
    "tarvo_SpotDirection0", "tarvo_SpotDirection1", "tarvo_SpotDirection2", "tarvo_SpotDirection3",
    "tarvo_SpotDirection4", "tarvo_SpotDirection5", "tarvo_SpotDirection6", "tarvo_SpotDirection7",
    "tarvo_LightAtten0", "tarvo_LightAtten1", "tarvo_LightAtten2", "tarvo_LightAtten3",
    "tarvo_LightAtten4", "tarvo_LightAtten5", "tarvo_LightAtten6", "tarvo_LightAtten7",
    "tarvo_VertexLightParams", "glstate_lightmodel_ambient", "_WorldSpaceLightPos0", "_LightColor0",
    "_WorldSpaceCameraPos", "tarvo_WorldTransformParams", "_ProjectionParams", "_ScreenParams",
    "_ZBufferParams", "tarvo_OrthoParams", "_LightPositionRange", "tarvo_Ambient",
    "tarvo_LightmapFade", "tarvo_OcclusionMaskSelector", "tarvo_ProbesOcclusion",
    "_ShadowOffsets0", "_ShadowOffsets1", "_ShadowOffsets2", "_ShadowOffsets3",
    "_LightShadowData", "tarvo_LightShadowBias", "_LightSplitsNear", "_LightSplitsFar",
    "tarvo_ShadowSplitSpheres0", "tarvo_ShadowSplitSpheres1", "tarvo_ShadowSplitSpheres2", "tarvo_ShadowSplitSpheres3",
    "tarvo_ShadowSplitSqRadii", "tarvo_ShadowCascadeScales", "tarvo_ShadowFadeCenterAndType", "tarvo_ShadowColor",
    "tarvo_LODFade", "tarvo_LightmapST", "tarvo_DynamicLightmapST",
    "tarvo_SHAr", "tarvo_SHAg", "tarvo_SHAb", "tarvo_SHBr", "tarvo_SHBg", "tarvo_SHBb", "tarvo_SHC",
    "_Time", "_SinTime", "_CosTime", "_PiTime", "tarvo_DeltaTime",
    "tarvo_4LightPosX0", "tarvo_4LightPosY0", "tarvo_4LightPosZ0", "tarvo_4LightAtten0",
    "tarvo_FogStart", "tarvo_FogEnd", "tarvo_FogDensity", "tarvo_FogColor", "tarvo_FogParams",
    "tarvo_CameraWorldClipPlanes0", "tarvo_CameraWorldClipPlanes1", "tarvo_CameraWorldClipPlanes2",
    "tarvo_CameraWorldClipPlanes3", "tarvo_CameraWorldClipPlanes4", "tarvo_CameraWorldClipPlanes5",
    "tarvo_AmbientSky", "tarvo_AmbientEquator", "tarvo_AmbientGround", "tarvo_IndirectSpecColor",
    "tarvo_SpecCube0_HDR", "tarvo_SpecCube0_BoxMax", "tarvo_SpecCube0_BoxMin", "tarvo_SpecCube0_ProbePosition",
    "tarvo_SpecCube1_HDR", "tarvo_SpecCube1_BoxMax", "tarvo_SpecCube1_BoxMin", "tarvo_SpecCube1_ProbePosition",
    "tarvo_BillboardNormal", "tarvo_BillboardTangent", "tarvo_BillboardCameraParams",
    "tarvo_ProbeVolumeMin", "tarvo_ProbeVolumeSizeInv", "tarvo_ProbeVolumeParams",
    "tarvo_StereoEyeIndex", "tarvo_StereoScaleOffset",
    // Written with a blank so that no shader variable can match it.
    "tarvo LightIndicesOffsetAndCount"
};

// The literal indices in kMatrixAliases and kMatrixArrays depend on this order, with the four
// shadow matrices at 6 to 9.
const char* const kMatrixNames[kBuiltinMatrixParamCount] = {
    "glstate_matrix_projection", "tarvo_MatrixV", "tarvo_MatrixInvV", "tarvo_MatrixVP",
    "tarvo_WorldToCamera", "tarvo_CameraToWorld",
    "tarvo_WorldToShadow0", "tarvo_WorldToShadow1", "tarvo_WorldToShadow2", "tarvo_WorldToShadow3",
    "tarvo_LightmapMatrix", "tarvo_Projector", "tarvo_ProjectorDistance", "tarvo_ProjectorClip",
    "tarvo_GUIClipTextureMatrix", "tarvo_WorldToLight", "tarvo_CameraProjection", "tarvo_CameraInvProjection",
    "tarvo_ProbeVolumeWorldToObject"
};

// Both spellings of a colour or ramp are entries of their own, so "gray" gives 3 and "grey" gives
// 4.
const char* const kTextureNames[kBuiltinTextureParamCount] = {
    "white", "black", "red", "gray", "grey", "grayscaleRamp", "greyscaleRamp", "bump", "blackCube",
    "lightmap", "tarvo_Lightmap", "tarvo_LightmapInd", "tarvo_ShadowMask", "tarvo_DynamicLightmap",
    "tarvo_DynamicDirectionality", "tarvo_DynamicNormal", "_DitherMaskLOD", "_DitherMaskLOD2D",
    "tarvo_RandomRotation16", "tarvo_NHxRoughness", "tarvo_SpecCube0", "tarvo_SpecCube1", "tarvo_ProbeVolumeSH"
};

// A table entry. It holds the pointer and not a copy of the text, so the string must outlive the
// table, as the literals here do.
struct NamedIndex
{
    const char* name;
    int32_t index;
};

// An array name: the name of consecutive builtin entries, mapping to the
// first one, whose element count it records.
struct ArrayName
{
    const char* name;
    int32_t first;
    uint16_t count;
};

// Aliases are further names for an existing index. They are found by name but never returned for
// an index: "_Object2World" gives 0, and 0 gives back "tarvo_ObjectToWorld".
const NamedIndex kPerDrawMatrixAliases[] = { { "_Object2World", 0 }, { "_World2Object", 1 } };

// Only the first four of the eight lights have these names. Each group starts where its array
// does: colours at 0, positions at 8, spot directions at 16, attenuations at 24.
const NamedIndex kVectorAliases[] = {
    { "glstate_light0_diffuse", 0 }, { "glstate_light1_diffuse", 1 }, { "glstate_light2_diffuse", 2 }, { "glstate_light3_diffuse", 3 },
    { "glstate_light0_position", 8 }, { "glstate_light1_position", 9 }, { "glstate_light2_position", 10 }, { "glstate_light3_position", 11 },
    { "glstate_light0_attenuation", 24 }, { "glstate_light1_attenuation", 25 }, { "glstate_light2_attenuation", 26 }, { "glstate_light3_attenuation", 27 },
    { "glstate_light0_spotDirection", 16 }, { "glstate_light1_spotDirection", 17 }, { "glstate_light2_spotDirection", 18 }, { "glstate_light3_spotDirection", 19 }
};

// The elements must be consecutive in kVectorNames: { "tarvo_CameraWorldClipPlanes", 87, 6 }
// covers indices 87 to 92.
const ArrayName kVectorArrays[] = {
    { "tarvo_LightColor", 0, 8 }, { "tarvo_LightPosition", 8, 8 }, { "tarvo_SpotDirection", 16, 8 },
    { "tarvo_LightAtten", 24, 8 }, { "_ShadowOffsets", 47, 4 }, { "tarvo_ShadowSplitSpheres", 55, 4 },
    { "tarvo_CameraWorldClipPlanes", 87, 6 }
};

const NamedIndex kMatrixAliases[] = {
    { "_World2Shadow", 6 }, { "_World2Shadow0", 6 }, { "_World2Shadow1", 7 }, { "_World2Shadow2", 8 }, { "_World2Shadow3", 9 },
    { "tarvo_World2Shadow", 6 }, { "tarvo_World2Shadow0", 6 }, { "tarvo_World2Shadow1", 7 }, { "tarvo_World2Shadow2", 8 },
    { "tarvo_World2Shadow3", 9 }, { "_WorldToCamera", 4 }, { "_CameraToWorld", 5 }, { "_GUIClipTextureMatrix", 14 },
    { "_LightMatrix0", 15 }, { "_Projector", 11 }, { "_ProjectorDistance", 12 }, { "_ProjectorClip", 13 }
};

const ArrayName kMatrixArrays[] = { { "tarvo_WorldToShadow", 6, 4 } };

// One kind's lookup table: every name, alias and array name sorted by
// strcmp, and the element count of each index.
class NameTable
{
public:
    NameTable() : m_Sorted(kMemDynamicArray), m_Sizes(kMemDynamicArray) {}

    // Meant to run once on an empty table, as it appends to what is there. Find relies on the sort
    // at the end.
    void Build(const char* const* names, int32_t count, const NamedIndex* aliases, size_t aliasCount,
        const ArrayName* arrays, size_t arrayCount, bool hasSizes)
    {
        m_Sorted.reserve(static_cast<size_t>(count) + aliasCount + arrayCount);
        for (int32_t i = 0; i < count; ++i)
            m_Sorted.push_back(NamedIndex{ names[i], i });
        for (size_t i = 0; i < aliasCount; ++i)
            m_Sorted.push_back(aliases[i]);
        // Each index starts as a single element. Without sizes the list stays empty and GetSize
        // answers 1 for every index.
        if (hasSizes)
            m_Sizes.resize_initialized(static_cast<size_t>(count), 1);
        for (size_t i = 0; i < arrayCount; ++i)
        {
            m_Sorted.push_back(NamedIndex{ arrays[i].name, arrays[i].first });
            // Skips the count when the table keeps no sizes; otherwise only the first element's
            // index records it.
            if (static_cast<size_t>(arrays[i].first) < m_Sizes.size())
                m_Sizes[static_cast<size_t>(arrays[i].first)] = arrays[i].count;
        }
        // Names must be unique within a kind. Two equal ones would have no fixed order, and Find
        // could return the index of either.
        std::sort(m_Sorted.begin(), m_Sorted.end(),
            [](const NamedIndex& a, const NamedIndex& b) { return strcmp(a.name, b.name) < 0; });
    }

    bool Find(const char* name, int32_t* index) const
    {
        // Finds the first entry not below the name, which may be a different, later one, so
        // equality is tested before it counts as a match. On a miss the index is left untouched.
        const NamedIndex* it = std::lower_bound(m_Sorted.begin(), m_Sorted.end(), name,
            [](const NamedIndex& entry, const char* key) { return strcmp(entry.name, key) < 0; });
        if (it == m_Sorted.end() || strcmp(it->name, name) != 0)
            return false;
        *index = it->index;
        return true;
    }

    // For the vectors, index 8 gives 8 because "tarvo_LightPosition" starts there, while index 9
    // gives 1. "tarvo_LightPosition0" shares index 8, so the size can't tell the array name from
    // its first element.
    uint16_t GetSize(int32_t index) const
    {
        return index >= 0 && static_cast<size_t>(index) < m_Sizes.size() ? m_Sizes[static_cast<size_t>(index)] : 1;
    }

private:
    dynamic_array<NamedIndex> m_Sorted;
    dynamic_array<uint16_t> m_Sizes;
};

struct BuiltinShaderParamNames
{
    NameTable perDrawMatrices;
    NameTable vectors;
    NameTable matrices;
    NameTable textures;
};

// Null before initialization and after cleanup; lookups then find nothing and array sizes are 1.
BuiltinShaderParamNames* s_Names = nullptr;

// Takes the array by reference, so passing a plain pointer fails to compile instead of giving a
// wrong count.
template<class T, size_t N>
constexpr size_t CountOf(const T (&)[N]) { return N; }

const char* NameAt(const char* const* names, int32_t count, int32_t index)
{
    return index >= 0 && index < count ? names[index] : kNoninit;
}
}

void InitializeBuiltinShaderParamNames()
{
    // A repeated call keeps the existing tables.
    if (s_Names != nullptr)
        return;
    BuiltinShaderParamNames* names = NewWithLabel<BuiltinShaderParamNames>(kMemNewDelete);
    if (names == nullptr)
        return;
    // Per-draw matrices and textures have no array names, so they are built without sizes.
    names->perDrawMatrices.Build(kPerDrawMatrixNames, kBuiltinPerDrawMatrixCount, kPerDrawMatrixAliases,
        CountOf(kPerDrawMatrixAliases), nullptr, 0, false);
    names->vectors.Build(kVectorNames, kBuiltinVectorParamCount, kVectorAliases, CountOf(kVectorAliases),
        kVectorArrays, CountOf(kVectorArrays), true);
    names->matrices.Build(kMatrixNames, kBuiltinMatrixParamCount, kMatrixAliases, CountOf(kMatrixAliases),
        kMatrixArrays, CountOf(kMatrixArrays), true);
    names->textures.Build(kTextureNames, kBuiltinTextureParamCount, nullptr, 0, nullptr, 0, false);
    // Set last, so that the shared pointer never refers to tables still being filled.
    s_Names = names;
}

void CleanupBuiltinShaderParamNames()
{
    DeleteWithLabel(s_Names, kMemNewDelete);
    // Clearing the pointer makes later lookups fail cleanly and lets a new initialization build
    // the tables again.
    s_Names = nullptr;
}

bool FindBuiltinPerDrawMatrixParam(const char* name, int32_t* index)
{
    return s_Names != nullptr && s_Names->perDrawMatrices.Find(name, index);
}

bool FindBuiltinVectorParam(const char* name, int32_t* index)
{
    return s_Names != nullptr && s_Names->vectors.Find(name, index);
}

// Names, aliases and array names all lead to the same index: "tarvo_WorldToShadow2",
// "_World2Shadow2" and "tarvo_World2Shadow2" each give 8.
bool FindBuiltinMatrixParam(const char* name, int32_t* index)
{
    return s_Names != nullptr && s_Names->matrices.Find(name, index);
}

bool FindBuiltinTextureParam(const char* name, int32_t* index)
{
    return s_Names != nullptr && s_Names->textures.Find(name, index);
}

uint16_t GetBuiltinVectorArraySize(int32_t index)
{
    return s_Names != nullptr ? s_Names->vectors.GetSize(index) : 1;
}

// Index 6 gives 4 for the shadow matrices; the other matrix indices give 1, as does one out of
// range.
uint16_t GetBuiltinMatrixArraySize(int32_t index)
{
    return s_Names != nullptr ? s_Names->matrices.GetSize(index) : 1;
}

const char* GetBuiltinPerDrawMatrixParamName(int32_t index)
{
    return NameAt(kPerDrawMatrixNames, kBuiltinPerDrawMatrixCount, index);
}

// For an index found through an array name this is the first element's name: "_ShadowOffsets"
// gives 47, which reads back as "_ShadowOffsets0".
const char* GetBuiltinVectorParamName(int32_t index)
{
    return NameAt(kVectorNames, kBuiltinVectorParamCount, index);
}

const char* GetBuiltinMatrixParamName(int32_t index)
{
    return NameAt(kMatrixNames, kBuiltinMatrixParamCount, index);
}

const char* GetBuiltinTextureParamName(int32_t index)
{
    return NameAt(kTextureNames, kBuiltinTextureParamCount, index);
}

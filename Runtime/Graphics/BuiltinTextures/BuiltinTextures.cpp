/*
 * Creates the built-in textures once a graphics device exists, binds them to the device's built-in
 * texture properties and answers lookups for them. Everything goes through one process-wide state
 * that holds an instance ID per slot and the default tables by dimension.
 * InitializeBuiltinTextures creates the textures, derives the tables from them and then binds;
 * CleanupBuiltinTextures destroys them and resets the state so that they can be created again.
 * Lookups resolve the instance ID on each call, so callers have to expect a null texture or the
 * default environment.
 */
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"

#include <cstring>
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextureContent.h"
#include "Runtime/Graphics/Cubemap/Cubemap.h"
#include "Runtime/Graphics/Cubemap/CubemapArray.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Graphics/TextureArrays/Texture2DArray.h"
#include "Runtime/Graphics/TextureArrays/Texture3D.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"

namespace
{
// The values index both kBuiltinTextureNames and the stored instance IDs, so a new slot needs its
// name at the same place in that table. kSlotCount also serves as the mark for "no texture" in
// FillDefaultTables.
enum BuiltinTextureSlot : int32_t
{
    kSlotNormalMap,
    kSlotWhite,
    kSlotBlack,
    kSlotRandomRotation,
    kSlotRed,
    kSlotGrey,
    kSlotGrayscaleRamp,
    kSlotHalo,
    kSlotAttenuation,
    kSlotBlackCube,
    kSlotDefault2D,
    kSlotDefault3D,
    kSlotDefault2DArray,
    kSlotDefaultCubeArray,
    kSlotDefaultCube,
    kSlotDitherMask2D,
    kSlotDitherMask3D,
    kSlotNHxRoughness,
    kSlotCount
};

const char* const kBuiltinTextureNames[kSlotCount] = { "TarvoNormalMap", "TarvoWhite", "TarvoBlack", "TarvoRandomRotation", "TarvoRed", "TarvoGrey",
    "TarvoGrayscaleRamp", "TarvoHalo", "TarvoAttenuation", "TarvoBlackCube", "TarvoDefault2D", "TarvoDefault3D", "TarvoDefault2DArray",
    "TarvoDefaultCubeArray", "TarvoDefaultCube", "TarvoDitherMask2D", "TarvoDitherMask3D", "TarvoNHxRoughness" };

// The texture each built-in texture property 0-20 is bound to.
const BuiltinTextureSlot kBoundSlots[kBuiltinBoundTextureCount] = { kSlotWhite, kSlotBlack, kSlotRed, kSlotGrey, kSlotGrey, kSlotGrayscaleRamp,
    kSlotGrayscaleRamp, kSlotNormalMap, kSlotBlackCube, kSlotBlack, kSlotBlack, kSlotBlack, kSlotWhite, kSlotBlack, kSlotBlack, kSlotBlack,
    kSlotDitherMask3D, kSlotDitherMask2D, kSlotRandomRotation, kSlotNHxRoughness, kSlotBlackCube };

// Make2D uses the common flags; the cubes, the block textures and the 2D dither mask use the other
// ones. The two values differ only in the bit worth 64.
const uint32_t kHideFlagsCommon = 125;
const uint32_t kHideFlagsOther = 61;
const int32_t kWrapClamp = 1;
const int32_t kColorSpaceLinearData = 0;
const int32_t kColorSpaceColorData = 1;

// All that the functions here share. Assigning a fresh value returns it to the state before
// creation, which is how cleanup resets it.
struct BuiltinTextureState
{
    bool created = false;
    // Instance IDs: a cube-map array has no runtime type a typed reference
    // could check.
    int32_t textureIDs[kSlotCount] = {};
    // Agrees with defaultTexEnvs except at dimension 1, where this table holds the 2D default and
    // the environment holds texture 0.
    TextureID defaultIDs[kBuiltinDefaultDimensionCount] = {};
    BuiltinTexEnv defaultTexEnvs[kBuiltinDefaultDimensionCount];
    BuiltinRandomRotationState random;
};

BuiltinTextureState& GetBuiltinTextureState()
{
    // A local static is built on the first call, so code that runs during static initialization
    // can use it too.
    static BuiltinTextureState s_State;
    return s_State;
}

template<class T>
T* ProduceBuiltinTexture(BuiltinTextureSlot slot, uint32_t hideFlags)
{
    T* texture = static_cast<T*>(Object::Produce(T::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    texture->SetName(kBuiltinTextureNames[slot]);
    texture->SetHideFlags(hideFlags);
    // The ID is stored before the caller initializes the texture. If InitTexture then fails, the
    // object still has its slot and CleanupBuiltinTextures can destroy it.
    GetBuiltinTextureState().textureIDs[slot] = texture->GetInstanceID();
    return texture;
}

// Copies whole patterns only; a rest shorter than the pattern is left untouched. Sixteen RGBA32
// texels, 64 bytes, take 16 copies of a 4-byte pattern.
void FillPattern(uint8_t* pixels, size_t size, const uint8_t* pattern, size_t patternSize)
{
    for (size_t offset = 0; offset + patternSize <= size; offset += patternSize)
        memcpy(pixels + offset, pattern, patternSize);
}

// The common creation path of the 2D textures: hide flags 125, no
// anisotropy, the colour space and wrap mode given, texels from fill.
template<class Fill>
Texture2D* Make2D(BuiltinTextureSlot slot, int32_t width, int32_t height, int32_t format, bool mipmaps, int32_t colorSpace, int32_t wrapMode, Fill fill)
{
    Texture2D* texture = ProduceBuiltinTexture<Texture2D>(slot, kHideFlagsCommon);
    // On failure there may be no pixel memory to fill, so the texture is returned as it is,
    // without settings or texels.
    if (!texture->InitTexture(width, height, format, mipmaps ? Texture2D::kMipmapMask : 0, 1, -1, nullptr))
        return texture;
    texture->GetSettings().m_Aniso = 0;
    texture->GetSettings().m_WrapMode = wrapMode;
    texture->SetStoredColorSpaceNoDirtyNoApply(colorSpace);
    SharedTextureData* data = texture->GetSharedTextureData();
    // Settings and texels are in place before Apply is called on the next line.
    fill(data->GetPixels(), data->GetDataSize());
    texture->Apply(false, false);
    return texture;
}

Texture2D* MakeSolid2D(BuiltinTextureSlot slot, int32_t size, bool mipmaps, int32_t colorSpace, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    const uint8_t texel[4] = { r, g, b, a };
    // The lambda refers to the local texel array. That holds because Make2D calls it before
    // returning and does not keep it.
    return Make2D(slot, size, size, kTexFormatRGBA32, mipmaps, colorSpace, 0,
        [&](uint8_t* pixels, size_t bytes) { FillPattern(pixels, bytes, texel, sizeof(texel)); });
}

// The default textures use 128 in each channel, while the grey texture of kSlotGrey uses 127, so
// the two are not interchangeable.
const uint8_t kDefaultGrey[4] = { 128, 128, 128, 128 };

void MakeCubes()
{
    const uint8_t black[4] = { 0, 0, 0, 0 };
    const struct
    {
        BuiltinTextureSlot slot;
        const uint8_t* texel;
    } cubes[] = { { kSlotBlackCube, black }, { kSlotDefaultCube, kDefaultGrey } };
    for (const auto& cube : cubes)
    {
        Cubemap* texture = ProduceBuiltinTexture<Cubemap>(cube.slot, kHideFlagsOther);
        // A cube that fails to initialize is skipped, and the other one is still made.
        if (!texture->InitTexture(1, 1, kTexFormatRGBA32, 0, 6, 1, nullptr))
            continue;
        texture->GetSettings().m_WrapMode = kWrapClamp;
        texture->SetStoredColorSpaceNoDirtyNoApply(kColorSpaceColorData);
        SharedTextureData* data = texture->GetSharedTextureData();
        FillPattern(data->GetPixels(), data->GetDataSize(), cube.texel, 4);
        texture->Apply(false, false);
    }
}

// Shared by the texture types whose pixels are reached through the texture itself. The init
// callable hides their different InitTexture signatures and returns false to leave the texture
// unfilled.
template<class T, class Init>
void MakeBlock(BuiltinTextureSlot slot, int32_t colorSpace, Init init, const uint8_t* pattern, size_t patternSize)
{
    T* texture = ProduceBuiltinTexture<T>(slot, kHideFlagsOther);
    if (!init(*texture))
        return;
    // A negative value leaves the colour space that Reset gave the texture; the 3D dither mask
    // relies on this.
    if (colorSpace >= 0)
        texture->SetStoredColorSpaceNoDirtyNoApply(colorSpace);
    FillPattern(texture->GetPixels(), size_t(texture->GetDataSize()), pattern, patternSize);
    texture->Apply(false);
}

// Textures the device cannot hold are not produced at all, so their slots keep instance ID 0 and
// the tables get the default environment's texture ID for them.
void MakeOptionalTextures(const uint8_t dither[kDitherMaskBytes])
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.has3DTextures)
    {
        MakeBlock<Texture3D>(kSlotDefault3D, kColorSpaceColorData, [](Texture3D& t) { return t.InitTexture(1, 1, 1, kTexFormatRGBA32, false); },
            kDefaultGrey, 4);
        // The volume has 4 × 4 × 16 = 256 one-byte texels, the size of the mask, so a single copy
        // of the pattern fills it.
        MakeBlock<Texture3D>(kSlotDitherMask3D, -1, [](Texture3D& t) { return t.InitTexture(4, 4, kDitherMaskLayerCount, kTexFormatAlpha8, false); },
            dither, kDitherMaskBytes);
    }
    if (caps.has2DArrayTextures)
        MakeBlock<Texture2DArray>(kSlotDefault2DArray, kColorSpaceColorData,
            [](Texture2DArray& t) { return t.InitTexture(1, 1, 1, kTexFormatRGBA32, false); }, kDefaultGrey, 4);
    if (caps.hasCubeArrayTextures)
        MakeBlock<CubemapArray>(kSlotDefaultCubeArray, kColorSpaceColorData,
            [](CubemapArray& t) { return t.InitTexture(1, 1, 1, kTexFormatRGBA32, false); }, kDefaultGrey, 4);
}

void CreateBuiltinTextures()
{
    BuiltinTextureState& state = GetBuiltinTextureState();
    const int32_t wideFormat = GetGraphicsCaps().supportsTextureFormat[kTexFormatR16] != 0 ? kTexFormatR16 : kTexFormatAlpha8;
    // Must match the format chosen above, because the fill functions step by it: 1024 attenuation
    // texels take 2048 bytes in R16 and 1024 in Alpha8.
    const int32_t wideBytes = wideFormat == kTexFormatR16 ? 2 : 1;

    MakeSolid2D(kSlotNormalMap, 4, false, kColorSpaceLinearData, 127, 127, 255, 127);
    MakeSolid2D(kSlotWhite, 4, false, kColorSpaceColorData, 255, 255, 255, 255);
    MakeSolid2D(kSlotBlack, 4, false, kColorSpaceColorData, 0, 0, 0, 0);
    // Advances the shared generator by 256 steps, one per texel. As the generator survives
    // cleanup, textures created again get different rotations.
    Make2D(kSlotRandomRotation, 16, 16, kTexFormatRGBA32, false, kColorSpaceLinearData, 0,
        [&](uint8_t* pixels, size_t bytes) { FillRandomRotationTexels(state.random, pixels, bytes / 4); });
    MakeSolid2D(kSlotRed, 4, true, kColorSpaceColorData, 255, 0, 0, 0);
    MakeSolid2D(kSlotGrey, 4, false, kColorSpaceColorData, 127, 127, 127, 127);
    Make2D(kSlotGrayscaleRamp, 256, 2, kTexFormatRGBA32, false, kColorSpaceLinearData, kWrapClamp, [](uint8_t* pixels, size_t bytes) {
        // The width is 256, so the remainder is the column in both rows: texel 300 is column 44 of
        // the second row and gets 44 in all four channels.
        for (size_t texel = 0; texel < bytes / 4; ++texel)
            memset(pixels + texel * 4, int(texel % 256), 4);
    });
    // The fill function goes by the size written in the lambda and ignores the byte count, so both
    // sizes have to change together. The same holds for the attenuation and roughness textures.
    Make2D(kSlotHalo, 64, 64, kTexFormatAlpha8, false, kColorSpaceLinearData, kWrapClamp,
        [](uint8_t* pixels, size_t) { FillHaloTexels(pixels, 64, 64); });
    Make2D(kSlotAttenuation, 1024, 1, wideFormat, false, kColorSpaceLinearData, kWrapClamp,
        [&](uint8_t* pixels, size_t) { FillAttenuationTexels(pixels, 1024, wideBytes); });
    Make2D(kSlotDefault2D, 16, 16, kTexFormatRGBA32, false, kColorSpaceColorData, 0,
        [](uint8_t* pixels, size_t bytes) { FillPattern(pixels, bytes, kDefaultGrey, 4); });
    MakeCubes();

    uint8_t dither[kDitherMaskBytes];
    FillDitherMaskTexels(dither);
    // The 2D dither mask leaves the common path: point filtering, its own
    // hide flags and the default colour space.
    Texture2D* dither2D = ProduceBuiltinTexture<Texture2D>(kSlotDitherMask2D, kHideFlagsOther);
    // The sixteen 4 × 4 layers are stacked down the 64 rows, so layer 3 starts at row 12. The
    // bytes are the same as in the volume texture.
    if (dither2D->InitTexture(4, 64, kTexFormatAlpha8, 0, 1, -1, nullptr))
    {
        dither2D->GetSettings().m_FilterMode = 0;
        dither2D->GetSettings().m_Aniso = 0;
        memcpy(dither2D->GetSharedTextureData()->GetPixels(), dither, kDitherMaskBytes);
        dither2D->Apply(false, false);
    }
    MakeOptionalTextures(dither);
    Make2D(kSlotNHxRoughness, 256, 64, wideFormat, false, kColorSpaceLinearData, kWrapClamp,
        [&](uint8_t* pixels, size_t) { FillNHxRoughnessTexels(pixels, 256, 64, wideBytes); });
}

Texture* GetSlotTexture(BuiltinTextureSlot slot)
{
    // Looks the object up by its ID instead of keeping a pointer, so that a texture destroyed
    // elsewhere is not reached through a stale address.
    return static_cast<Texture*>(InstanceIDToObject(GetBuiltinTextureState().textureIDs[slot]));
}

// Without a texture in the slot the result is a default BuiltinTexEnv, which BindBuiltinTextures
// then writes to the device like any other.
BuiltinTexEnv SlotTexEnv(BuiltinTextureSlot slot)
{
    BuiltinTexEnv env;
    if (Texture* texture = GetSlotTexture(slot))
    {
        env.textureID = texture->GetTextureID();
        env.dimension = texture->GetDimension();
    }
    return env;
}

void FillDefaultTables()
{
    BuiltinTextureState& state = GetBuiltinTextureState();
    // Indexed by dimension. Dimensions 0 and 1 have no texture of their own, and kSlotCount must
    // not reach SlotTexEnv, where it would index past the end of the ID array.
    const BuiltinTextureSlot byDimension[kBuiltinDefaultDimensionCount] = { kSlotCount, kSlotCount, kSlotDefault2D, kSlotDefault3D, kSlotDefaultCube,
        kSlotDefault2DArray, kSlotDefaultCubeArray };
    for (int32_t dimension = 0; dimension < kBuiltinDefaultDimensionCount; ++dimension)
        state.defaultIDs[dimension] = byDimension[dimension] != kSlotCount ? SlotTexEnv(byDimension[dimension]).textureID : 0;
    // The environments are taken while dimension 1 still names no texture;
    // only then does dimension 1 stand for the 2D default.
    for (int32_t dimension = 0; dimension < kBuiltinDefaultDimensionCount; ++dimension)
        state.defaultTexEnvs[dimension] = BuiltinTexEnv{ state.defaultIDs[dimension], dimension };
    // From here GetDefaultTextureID(1) returns the 2D default, while GetDefaultTexEnv(1) still
    // reports dimension 1 with texture 0.
    state.defaultIDs[1] = state.defaultIDs[2];
}
}

// Can be called repeatedly: creation happens once, but the binding is repeated on each call.
void InitializeBuiltinTextures()
{
    BuiltinTextureState& state = GetBuiltinTextureState();
    // Uploads need a device; without one the textures wait for a later call.
    if (!state.created && GetGfxDeviceUnchecked() != nullptr)
    {
        // Set before the work and independent of its result, so a texture that failed to
        // initialize is not tried again until CleanupBuiltinTextures clears the flag.
        state.created = true;
        CreateBuiltinTextures();
        FillDefaultTables();
    }
    BindBuiltinTextures();
}

// Writes the texture ID and dimension of each property into the device's parameter values. Several
// properties share a slot, such as the black texture, and without a device nothing happens.
void BindBuiltinTextures()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return;
    BuiltinShaderParamValues& values = device->GetBuiltinParamValues();
    for (int32_t property = 0; property < kBuiltinBoundTextureCount; ++property)
    {
        const BuiltinTexEnv env = SlotTexEnv(kBoundSlots[property]);
        BuiltinTextureEntry& entry = values.GetWritableTexture(property);
        entry.textureID = int32_t(env.textureID);
        entry.dimension = env.dimension;
    }
}

void CleanupBuiltinTextures()
{
    BuiltinTextureState& state = GetBuiltinTextureState();
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
    {
        // Slots that were not created, or whose texture is already gone, resolve to null and are
        // skipped.
        if (Object* texture = InstanceIDToObject(state.textureIDs[slot]))
            DestroySingleObject(texture);
    }
    // The random-rotation generator keeps its state for the process.
    const BuiltinRandomRotationState random = state.random;
    // The fresh state also clears the created flag and both default tables. The generator has to
    // be copied out before this line, since the assignment would put it back to its starting
    // values.
    state = BuiltinTextureState();
    state.random = random;
}

// The typed getters cast without a check and rely on CreateBuiltinTextures having put a Texture2D
// in these slots. They return null when the slot has no live texture.
Texture2D* GetWhiteTexture() { return static_cast<Texture2D*>(GetSlotTexture(kSlotWhite)); }
Texture2D* GetBlackTexture() { return static_cast<Texture2D*>(GetSlotTexture(kSlotBlack)); }
Texture2D* GetAttenuationTexture() { return static_cast<Texture2D*>(GetSlotTexture(kSlotAttenuation)); }
Texture2D* GetHaloTexture() { return static_cast<Texture2D*>(GetSlotTexture(kSlotHalo)); }
Texture* GetBlackCubeTexture() { return GetSlotTexture(kSlotBlackCube); }
TextureID GetBlackTextureID() { return SlotTexEnv(kSlotBlack).textureID; }
TextureID GetBlackCubeTextureID() { return SlotTexEnv(kSlotBlackCube).textureID; }

// Returns 0 for a dimension outside the table and, before creation or after cleanup, for those
// inside it.
TextureID GetDefaultTextureID(int32_t dimension)
{
    return dimension >= 0 && dimension < kBuiltinDefaultDimensionCount ? GetBuiltinTextureState().defaultIDs[dimension] : 0;
}

// An entry keeps its own dimension number even if its texture was not created; only a dimension
// outside the table gives a default BuiltinTexEnv.
BuiltinTexEnv GetDefaultTexEnv(int32_t dimension)
{
    return dimension >= 0 && dimension < kBuiltinDefaultDimensionCount ? GetBuiltinTextureState().defaultTexEnvs[dimension] : BuiltinTexEnv();
}


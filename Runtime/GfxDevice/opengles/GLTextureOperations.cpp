// Texture and sampler objects through the function table: creation over
// every context level, uploads, copies, parameters, deletion and the lazy
// answer to which GL target an existing texture has. Every temporary
// binding goes through the state cache and is restored.
#include <algorithm>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GLFunctionTable.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"
#include "Runtime/Shaders/PropertySheets/ShaderTexture.h"

namespace
{

bool IsCompressed(const TextureFormatGL& format)
{
    return (format.flags & TextureFormatGL::kCompressed) != 0;
}

// Dimensions whose storage is allocated with a depth argument. A plain cube is not among them: its
// six faces are allocated as 2D images.
bool IsLayered(int32_t dimension)
{
    return dimension == kTexDim3D || dimension == kTexDim2DArray || dimension == kTexDimCubeArray;
}

// Leaves out 3D on purpose: UploadImage writes arrays one slice at a time but a volume as a whole.
bool IsArray(int32_t dimension)
{
    return dimension == kTexDim2DArray || dimension == kTexDimCubeArray;
}

// The smallest size a mip chain of the format goes down to.
int32_t SmallestMipSize(int32_t row, uint32_t flags, int32_t dimension)
{
    // These row ranges take precedence over the flags and are tied to positions in the format
    // table, so moving rows there means changing them here. Only rows 52-53 and 56-57 depend on
    // the dimension.
    if (row >= 50 && row <= 51)
        return 16;
    if (row >= 54 && row <= 55)
        return 16;
    if ((row >= 52 && row <= 53) || (row >= 56 && row <= 57))
        return dimension == kTexDim2D ? 8 : 16;
    return (flags & TextureFormatGL::kBlockMipChain) != 0 ? 4 : 1;
}

// Counts the levels from a size down to 1: 16, 8, 4, 2, 1 gives 5. A size of 1 or less gives 1.
int32_t MipCountOfSize(int32_t size)
{
    int32_t count = 1;
    while (size > 1)
    {
        size >>= 1;
        ++count;
    }
    return count;
}

// Binds a texture on the active unit for the length of a scope.
class ScopedTextureBind
{
public:
    // Saves what the cache holds for the active unit, then binds. The saved values must be read
    // first, because the bind replaces them.
    ScopedTextureBind(GLFunctionTable& table, uint32_t name, uint32_t target) : m_Table(table)
    {
        // The active unit can be negative while none is known; clamping keeps the cache lookups on
        // a real unit.
        const int32_t unit = std::max(table.GetActiveTextureUnit(), 0);
        m_Name = table.GetCachedTexture(unit);
        m_Target = table.GetCachedTextureTarget(unit);
        table.BindTexture(name, target);
    }
    // Runs on early returns as well. It restores onto whichever unit is active by then, so code
    // inside the scope must not switch units.
    ~ScopedTextureBind() { m_Table.BindTexture(m_Name, m_Target); }

private:
    GLFunctionTable& m_Table;
    uint32_t m_Name;
    uint32_t m_Target;
};
}

// Only the uncompressed glTexImage paths ask this. Storage and compressed calls pass
// internalFormat directly.
uint32_t GLFunctionTable::ImageInternalFormat(const TextureFormatGL& format) const
{
    // ES 2.0 takes unsized formats: the external format stands for both.
    return m_Level == 1 ? format.externalFormat : format.internalFormat;
}

uint32_t GLFunctionTable::GenTexture()
{
    GLuint name = 0;
    glGenTextures(1, &name);
    return name;
}

// Drops the level count that CreateTextureStorage returns; a caller that needs it has to generate
// the name and call that method itself.
uint32_t GLFunctionTable::CreateTexture(uint32_t target, int32_t row, int32_t mips, int32_t width, int32_t height, int32_t depth)
{
    const uint32_t name = GenTexture();
    CreateTextureStorage(name, target, row, mips, width, height, depth);
    return name;
}

// Allocates a texture under an existing name and returns how many mip levels it can use, which may
// be fewer than asked for. Formats flagged for immutable storage get glTexStorage; the others get
// level 0 from glTexImage and the rest from mipmap generation.
int32_t GLFunctionTable::CreateTextureStorage(uint32_t name, uint32_t target, int32_t row, int32_t mips, int32_t width, int32_t height, int32_t depth)
{
    const TextureFormatGL& format = m_Translation->GetFormat(row);
    const int32_t dimension = m_Translation->GetDimensionOfTarget(target);
    int32_t levels = mips;
    if (mips >= 2)
    {
        // Cuts the chain where the format's smallest size is reached. With 7 mips and a smallest
        // size of 4, MipCountOfSize gives 3 and 7 - 3 + 1 = 5 levels remain: 64, 32, 16, 8, 4 for
        // a 64-texel texture. With 2 mips, fewer than 3, a single level is left.
        const int32_t smallest = MipCountOfSize(SmallestMipSize(row, format.flags, dimension));
        levels = mips < smallest ? 1 : mips - smallest + 1;
    }
    const GlesCaps& gles = GetGraphicsCaps().gles;
    ScopedTextureBind bind(*this, name, target);
    if (gles.hasTextureStorage)
    {
        // Immutable storage can be allocated only once; a second glTexStorage on the same name is
        // an error. A texture that already has it keeps its storage and parameters, and only the
        // level count is worked out.
        GLint immutable = 0;
        glGetTexParameteriv(target, GL_TEXTURE_IMMUTABLE_FORMAT, &immutable);
        if (immutable == 1)
            return levels;
    }
    // GL's default minification filter uses mipmaps, which would leave a texture with a single
    // level incomplete, so those get plain GL_NEAREST.
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, mips < 2 ? GL_NEAREST : GL_NEAREST_MIPMAP_NEAREST);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    if (gles.needsTextureBaseLevel)
        glTexParameteri(target, GL_TEXTURE_BASE_LEVEL, 0);
    // Tells GL where the shortened chain ends, 4 for 5 levels; otherwise the absent smaller levels
    // would count as missing and make the texture incomplete.
    if (gles.hasTextureMaxLevel)
        glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, levels - 1);

    if ((format.flags & TextureFormatGL::kImmutableStorage) != 0)
    {
        // With this cap the storage covers all the requested mips, 7 in the example above, while
        // the maximum level and the returned count stay at the usable 5.
        const GLsizei storageLevels = gles.allocateFullMipChainInStorage ? mips : levels;
        if (IsLayered(dimension))
            glTexStorage3D(target, storageLevels, format.internalFormat, width, height, depth);
        else
            glTexStorage2D(target, storageLevels, format.internalFormat, width, height);
        return levels;
    }
    // The range test relies on the image dimensions having consecutive values from kTexDim2D to
    // kTexDimCubeArray.
    if (dimension < kTexDim2D || dimension > kTexDimCubeArray)
        return levels; // buffer textures take their storage from a buffer
    // The six cube face targets are consecutive enums, so adding the face index to the positive X
    // one reaches each of them. Other dimensions run the loops once on their own target.
    const int32_t faces = dimension == kTexDimCube ? 6 : 1;
    const GLenum imageTarget = dimension == kTexDimCube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X : target;
    if (IsCompressed(format))
    {
        if (IsLayered(dimension))
            glCompressedTexImage3D(target, 0, format.internalFormat, width, height, depth, 0, 0, nullptr);
        else
            for (int32_t face = 0; face < faces; ++face)
                glCompressedTexImage2D(imageTarget + face, 0, format.internalFormat, width, height, 0, 0, nullptr);
    }
    else
    {
        // The null data pointer reserves the image without filling it; the contents are undefined
        // until an upload.
        const GLint internal = static_cast<GLint>(ImageInternalFormat(format));
        if (IsLayered(dimension))
            glTexImage3D(target, 0, internal, width, height, depth, 0, format.externalFormat, format.type, nullptr);
        else
            for (int32_t face = 0; face < faces; ++face)
                glTexImage2D(imageTarget + face, 0, internal, width, height, 0, format.externalFormat, format.type, nullptr);
    }
    // Only level 0 was specified above, and this defines the levels after it. UploadImage writes
    // array slices with glTexSubImage3D, which needs the level to exist already.
    if (mips >= 2)
        glGenerateMipmap(target);
    return levels;
}

// Fills one mip level of one face or slice, or of a whole volume. Immutable storage may only be
// written through the sub-image calls, since specifying an image again is an error there; other
// non-array textures have the level specified afresh, which also allocates it.
void GLFunctionTable::UploadImage(uint32_t name, uint32_t target, int32_t faceOrSlice, int32_t row, int32_t level, int32_t width, int32_t height, int32_t depth, size_t size, const void* data)
{
    const TextureFormatGL& format = m_Translation->GetFormat(row);
    const int32_t dimension = m_Translation->GetDimensionOfTarget(target);
    // For a cube, faceOrSlice is a face from 0 to 5 and picks the target. Arrays use it as the z
    // offset instead, and 2D and 3D textures ignore it.
    const GLenum imageTarget = dimension == kTexDimCube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + faceOrSlice : target;
    // Only the compressed calls need the byte count; for the others GL derives it from size,
    // format and type.
    const GLsizei bytes = static_cast<GLsizei>(size);
    ScopedTextureBind bind(*this, name, target);
    if (IsCompressed(format))
    {
        if (IsArray(dimension))
            glCompressedTexSubImage3D(target, level, 0, 0, faceOrSlice, width, height, 1, format.internalFormat, bytes, data);
        else if ((format.flags & TextureFormatGL::kImmutableStorage) != 0)
            glCompressedTexSubImage2D(imageTarget, level, 0, 0, width, height, format.internalFormat, bytes, data);
        else
            glCompressedTexImage2D(imageTarget, level, format.internalFormat, width, height, 0, bytes, data);
        return;
    }
    // Tested before the storage flag, so arrays take this path with either kind of storage: one
    // slice of depth 1 at z = faceOrSlice.
    if (IsArray(dimension))
        glTexSubImage3D(target, level, 0, 0, faceOrSlice, width, height, 1, format.externalFormat, format.type, data);
    else if ((format.flags & TextureFormatGL::kImmutableStorage) != 0)
    {
        // A volume goes up in one call from z = 0, with depth as the number of slices at this
        // level.
        if (dimension == kTexDim3D)
            glTexSubImage3D(target, level, 0, 0, 0, width, height, depth, format.externalFormat, format.type, data);
        else
            glTexSubImage2D(imageTarget, level, 0, 0, width, height, format.externalFormat, format.type, data);
    }
    else if (dimension == kTexDim3D)
        glTexImage3D(target, level, static_cast<GLint>(ImageInternalFormat(format)), width, height, depth, 0, format.externalFormat, format.type, data);
    else
        glTexImage2D(imageTarget, level, static_cast<GLint>(ImageInternalFormat(format)), width, height, 0, format.externalFormat, format.type, data);
}

// Overwrites a rectangle or box of a level that must already exist. z and depth count for 3D
// textures only, and size for compressed formats only. For block-compressed data GL wants x and y
// on block boundaries, and a width and height in whole blocks unless they reach the level's edge.
void GLFunctionTable::UploadSubImage(uint32_t name, uint32_t target, int32_t row, int32_t level, int32_t x, int32_t y, int32_t z, int32_t width, int32_t height, int32_t depth, size_t size, const void* data)
{
    const TextureFormatGL& format = m_Translation->GetFormat(row);
    ScopedTextureBind bind(*this, name, target);
    if (IsCompressed(format))
        glCompressedTexSubImage2D(target, level, x, y, width, height, format.internalFormat, static_cast<GLsizei>(size), data);
    else if (m_Translation->GetDimensionOfTarget(target) == kTexDim3D)
        glTexSubImage3D(target, level, x, y, z, width, height, depth, format.externalFormat, format.type, data);
    else
        glTexSubImage2D(target, level, x, y, width, height, format.externalFormat, format.type, data);
}

// Copies between textures by name, so neither is bound and the cache is not involved. Without the
// copy-image capability it returns silently and the destination keeps its contents; callers that
// need a fallback must check the cap themselves.
void GLFunctionTable::CopyRegion(const TextureRegion& source, const TextureRegion& destination, int32_t width, int32_t height, int32_t depth, int32_t sliceCount, int32_t mipCount)
{
    if (!GetGraphicsCaps().gles.hasCopyImage)
        return;
    const bool source3D = m_Translation->GetDimensionOfTarget(source.target) == kTexDim3D;
    for (int32_t slice = 0; slice < sliceCount; ++slice)
    {
        for (int32_t mip = 0; mip < mipCount; ++mip)
        {
            // The depth of a volume halves with each mip, 8 becoming 2 at mip 2, but an array has
            // the same number of layers at each level. The clamps to 1 matter for narrow textures:
            // a width of 4 at mip 3 would shift to 0.
            const GLsizei copyDepth = source3D ? std::max(depth >> mip, 1) : depth;
            glCopyImageSubData(source.name, source.target, source.level + mip, source.x, source.y, source.slice + slice,
                destination.name, destination.target, destination.level + mip, destination.x, destination.y, destination.slice + slice,
                std::max(width >> mip, 1), std::max(height >> mip, 1), copyDepth);
        }
    }
}

// Level 0 must hold its final contents before this call, since the smaller levels are computed
// from it.
void GLFunctionTable::GenerateMipmaps(uint32_t name, uint32_t target)
{
    ScopedTextureBind bind(*this, name, target);
    glGenerateMipmap(target);
}

// Binds nothing itself: the parameters go to whatever texture is bound to the target on the active
// unit, so the caller must bind it first.
void GLFunctionTable::SetSamplerParameters(uint32_t target, int32_t filter, int32_t wrap, int32_t anisotropy, bool hasMips, int32_t compareMode, float lodBias, int32_t srgbDecode)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLint wrapMode = static_cast<GLint>(GLTranslationTables::GetWrapMode(wrap));
    glTexParameteri(target, GL_TEXTURE_WRAP_S, wrapMode);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, wrapMode);
    if (m_Translation->GetDimensionOfTarget(target) == kTexDim3D)
        glTexParameteri(target, GL_TEXTURE_WRAP_R, wrapMode);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(GLTranslationTables::GetMagFilter(filter)));
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(GLTranslationTables::GetMinFilter(filter, hasMips)));
    // Zero or less leaves the current anisotropy as it is. Larger requests are capped, so 16 on a
    // device with a maximum of 8 sets 8.
    if (anisotropy > 0 && caps.hasAnisotropy)
        glTexParameteri(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(anisotropy, caps.maxAnisotropy));
    if (caps.gles.hasTextureLodBias)
        glTexParameterf(target, GL_TEXTURE_LOD_BIAS_DESKTOP, lodBias);
    if (caps.hasNativeShadowCompare)
    {
        // Mode 0 turns depth comparison on and mode 1 turns it off; other values leave the
        // texture's compare state unchanged.
        if (compareMode == 0)
        {
            glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        }
        else if (compareMode == 1)
            glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    }
    // The parameter belongs to an extension, and setting it on a driver without that extension
    // would raise a GL error.
    if (caps.gles.hasTextureSrgbDecode)
        glTexParameteri(target, GL_TEXTURE_SRGB_DECODE_EXT, static_cast<GLint>(GLTranslationTables::GetSRGBDecode(srgbDecode)));
}

// Also works on the texture bound to the target. The four sources are read in R, G, B, A order,
// matching the parameter list below.
void GLFunctionTable::SetSwizzle(uint32_t target, uint32_t swizzle)
{
    const uint32_t* sources = GLTranslationTables::GetSwizzle(swizzle);
    const GLenum parameters[4] = { GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A };
    for (int i = 0; i < 4; ++i)
        glTexParameteri(target, parameters[i], static_cast<GLint>(sources[i]));
}

// The texture owns no texels: it reads them from the buffer through the row's internal format,
// which is why CreateTextureStorage allocates nothing for buffer targets.
void GLFunctionTable::CreateBufferTexture(uint32_t name, int32_t row, uint32_t buffer)
{
    ScopedTextureBind bind(*this, name, GL_TEXTURE_BUFFER);
    glTexBuffer(GL_TEXTURE_BUFFER, m_Translation->GetFormat(row).internalFormat, buffer);
}

// Expects the new texture to be bound to the target already. The tile size is written out even on
// failure; sparseLevels is written only on success, and no storage is allocated when the size does
// not fit.
bool GLFunctionTable::CreateSparseTexture(uint32_t target, int32_t row, int32_t mips, int32_t width, int32_t height, int32_t* tileWidth, int32_t* tileHeight, int32_t* sparseLevels)
{
    const TextureFormatGL& format = m_Translation->GetFormat(row);
    glGetInternalformativ(target, format.internalFormat, GL_VIRTUAL_PAGE_SIZE_X_ARB, 1, tileWidth);
    glGetInternalformativ(target, format.internalFormat, GL_VIRTUAL_PAGE_SIZE_Y_ARB, 1, tileHeight);
    // A tile size of -1 accepts any size. A positive one needs an exact multiple: with 128, 512
    // fits and 500 does not. A tile size of 0 fits only size 0, which also keeps the modulo from
    // dividing by zero.
    const auto fits = [](int32_t tile, int32_t size) { return tile == -1 || (tile > 0 ? size % tile == 0 : size == 0); };
    if (!fits(*tileWidth, width) || !fits(*tileHeight, height))
    {
        ErrorString(Format("Sparse textures on OpenGL must be multiple of tile size. Tile size for this format is %ix%i; trying to create texture of size %ix%i",
            *tileWidth, *tileHeight, width, height).c_str());
        return false;
    }
    // Must come before glTexStorage2D, because the sparse setting cannot change once the storage
    // is immutable.
    glTexParameteri(target, GL_TEXTURE_SPARSE_ARB, 1);
    glTexStorage2D(target, mips, format.internalFormat, width, height);
    glGetTexParameteriv(target, GL_NUM_SPARSE_LEVELS_ARB, sparseLevels);
    const int32_t tail = *sparseLevels;
    // Levels from the tail on are too small for pages of their own and are committed together, so
    // one commit at the first tail level backs them all. With a width of 1024 and a tail at level
    // 4 it covers 1024 >> 4 = 64 texels. Larger levels stay uncommitted until CommitPages is
    // called for them.
    if (tail < mips)
        CommitPages(target, tail, 0, 0, 0, std::max(1, width >> tail), std::max(1, height >> tail), 1, true);
    return true;
}

// Commits or releases pages of the texture bound to the target. Where the entry point was not
// found it does nothing.
void GLFunctionTable::CommitPages(uint32_t target, int32_t level, int32_t x, int32_t y, int32_t z, int32_t width, int32_t height, int32_t depth, bool commit)
{
    if (glTexPageCommitment != nullptr)
        glTexPageCommitment(target, level, x, y, z, width, height, depth, commit ? GL_TRUE : GL_FALSE);
}

void GLFunctionTable::DeleteTexture(uint32_t& name)
{
    // Both values stand for no texture. They are left as they are, so a name of 0 stays 0 and
    // deleting twice is harmless.
    if (name == 0 || name == 0xFFFFFFFFu)
        return;
    // Unbinding from other units can change the active one, so it is noted here and put back after
    // the loop. A negative value means there is none to put back.
    const int32_t active = m_ActiveTextureUnit;
    const int32_t units = std::min(GetGraphicsCaps().maxTextureUnits, static_cast<int32_t>(kGLMaxTextureUnits));
    // Goes through the cache so that its entries are cleared as well. GL may give the freed name
    // to a new texture, and a leftover entry would make binding that one look redundant.
    for (int32_t unit = 0; unit < units; ++unit)
        if (m_BoundTextures[unit] == name)
            BindTextureToUnit(unit, 0, m_BoundTargets[unit]);
    if (active >= 0)
        SetActiveTexture(active);
    glDeleteTextures(1, &name);
    name = 0xFFFFFFFFu;
}

// Uses the same translation tables as SetSamplerParameters, but sets no compare mode, LOD bias or
// sRGB decode, so those keep GL's defaults. While a sampler is bound to a unit, its state replaces
// the texture's own there.
uint32_t GLFunctionTable::CreateSampler(int32_t filter, int32_t wrap, int32_t anisotropy)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    const GLint wrapMode = static_cast<GLint>(GLTranslationTables::GetWrapMode(wrap));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrapMode);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrapMode);
    if (caps.has3DTextures)
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, wrapMode);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(GLTranslationTables::GetMagFilter(filter)));
    // A sampler is not tied to one texture, so the filter is always chosen as for a texture
    // without mips.
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(GLTranslationTables::GetMinFilter(filter, false)));
    if (anisotropy > 0 && caps.hasAnisotropy)
        glSamplerParameteri(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(anisotropy, caps.maxAnisotropy));
    return sampler;
}

void GLFunctionTable::DeleteSampler(uint32_t& name)
{
    if (name != 0 && name != 0xFFFFFFFFu)
        glDeleteSamplers(1, &name);
    // Unlike in DeleteTexture, a name of 0 also becomes 0xFFFFFFFF here.
    name = 0xFFFFFFFFu;
}

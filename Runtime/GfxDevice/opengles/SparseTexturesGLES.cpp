/*
 * Creates sparse 2D textures and uploads or drops them tile by tile. Creation stores the tile size
 * and sparse level count reported by the function table in a registry keyed by texture id, and
 * uploads use that entry to turn tile coordinates into pixels. A texture therefore has to be
 * created successfully before its tiles are accepted; tiles for an unknown id are ignored.
 */
#include "Runtime/GfxDevice/opengles/SparseTexturesGLES.h"
#include <algorithm>
#include <map>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/TextureRecordGLES.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

namespace
{
struct SparseTextureRegistryGLES
{
    std::map<TextureID, SparseTextureEntryGLES, std::less<TextureID>, stl_allocator<std::pair<const TextureID, SparseTextureEntryGLES>, kMemGfxDevice>> entries;
};

constinit LazyStaticPointer<SparseTextureRegistryGLES> s_SparseTextures(kMemGfxDevice, 16);

void BindSparseTexture(GfxDeviceGLES& device, TextureID texture)
{
    const GfxTextureParam binding{ 0, kNoSamplerObject, texture };
    device.SetTextures(2, 1, &binding);
}

// The bytes a tile of width x height needs at the row pitch (0: tight rows).
size_t SparseTileBytes(int32_t format, int32_t width, int32_t height, int32_t rowPitch)
{
    if (rowPitch <= 0 || IsCompressedTextureFormat(format))
        return CalculateImageSize(width, height, format);
    // The last row counts only its pixels, not the padding after it: 128 x 128 at 4 bytes per
    // pixel and a pitch of 1024 needs 1024 * 127 + 512 = 130560 bytes.
    return size_t(rowPitch) * size_t(height - 1) + size_t(GetRowBytesFromWidthAndFormat(width, format));
}
}

void RegisterSparseTexturesGLES()
{
    s_SparseTextures.Register("SparseTextures", "GfxDevice", false, 0);
}

// The pointer leads into a map node, so it stays valid while other textures are added or removed,
// but not after this texture is deleted or created again.
const SparseTextureEntryGLES* FindSparseTextureGLES(TextureID texture)
{
    SparseTextureRegistryGLES* registry = s_SparseTextures.Get();
    if (registry == nullptr)
        return nullptr;
    const auto found = registry->entries.find(texture);
    return found != registry->entries.end() ? &found->second : nullptr;
}

void DeleteSparseTextureGLES(TextureID texture)
{
    // Asking IsCreated first avoids building the registry just to erase from it.
    if (s_SparseTextures.IsCreated())
        s_SparseTextures->entries.erase(texture);
}

SparseTextureInfo CreateSparseTextureGLES(GfxDeviceGLES& device, TextureID texture, int32_t width, int32_t height, int32_t format, int32_t mipCount)
{
    const SparseTextureInfo refused = { 1, 1 };
    // The old entry goes first, so a refused creation leaves no tile size from an earlier texture
    // under this id.
    DeleteSparseTextureGLES(texture);
    GLFunctionTable& table = device.GetFunctionTable();
    const int32_t row = table.GetTranslation().GetTextureFormatRow(format, false);
    TextureRecordGLES* record = GetOrCreateTextureRecordGLES(texture);
    if (record == nullptr)
        return refused;
    const int32_t mips = std::max(mipCount, 1);
    if (record->name == 0)
        record->name = table.GenTexture();
    record->target = GL_TEXTURE_2D;
    record->formatIndex = uint32_t(row);
    record->width = uint32_t(width);
    record->height = uint32_t(height);
    record->depth = 1;
    record->mipCount = uint32_t(mips);
    // The texture is bound before storage is made, because CreateSparseTexture is given the target
    // and not the GL name.
    BindSparseTexture(device, texture);
    SparseTextureEntryGLES entry = { width, height, 0, 0, 0, row, format };
    // A tile size of zero is refused even if the call succeeds, as uploads multiply tile
    // coordinates by it and would place every tile at the origin.
    if (!table.CreateSparseTexture(GL_TEXTURE_2D, row, mips, width, height, &entry.tileWidth, &entry.tileHeight, &entry.sparseMipCount)
        || entry.tileWidth <= 0 || entry.tileHeight <= 0)
        return refused;
    SparseTextureRegistryGLES* registry = s_SparseTextures.Get();
    if (registry == nullptr)
        return refused;
    registry->entries[texture] = entry;
    return SparseTextureInfo{ entry.tileWidth, entry.tileHeight };
}

// Null data drops the tile's pages instead of filling them. Checks come before any GL call, so a
// refused tile changes no state.
void UploadSparseTextureTileGLES(GfxDeviceGLES& device, TextureID texture, int32_t tileX, int32_t tileY, int32_t mip, const uint8_t* data, size_t dataSize,
    int32_t rowPitch)
{
    const SparseTextureEntryGLES* entry = FindSparseTextureGLES(texture);
    const TextureRecordGLES* record = FindTextureRecordGLES(texture);
    if (entry == nullptr || record == nullptr || tileX < 0 || tileY < 0 || mip < 0 || mip >= int32_t(record->mipCount))
        return;
    const int32_t x = tileX * entry->tileWidth, y = tileY * entry->tileHeight;
    // Tiles at the right and bottom edges are cut to the level: at a width of 300 with tiles of
    // 128, tile 2 starts at 256 and keeps 44 pixels. A tile wholly outside gets zero or less and
    // is skipped.
    const int32_t width = std::min(entry->tileWidth, std::max(1, entry->width >> mip) - x);
    const int32_t height = std::min(entry->tileHeight, std::max(1, entry->height >> mip) - y);
    if (width <= 0 || height <= 0)
        return;
    const int32_t bytesPerPixel = GetBytesFromTextureFormat(entry->format);
    const bool pitched = rowPitch > 0 && !IsCompressedTextureFormat(entry->format) && rowPitch != width * bytesPerPixel;
    // GL takes the row length in pixels, so the pitch must be a whole number of pixels and at
    // least one row wide. The size test comes first to keep the remainder from dividing by zero.
    if (pitched && (bytesPerPixel <= 0 || rowPitch % bytesPerPixel != 0 || rowPitch < width * bytesPerPixel))
    {
        ErrorString(Format("Sparse texture tile (%d, %d) of mip %d refused: row pitch %d does not hold whole rows of %d pixels", tileX, tileY, mip, rowPitch, width).c_str());
        return;
    }
    const size_t needed = SparseTileBytes(entry->format, width, height, rowPitch);
    if (data != nullptr && dataSize < needed)
    {
        ErrorString(Format("Sparse texture tile (%d, %d) of mip %d refused: it needs %zu bytes, %zu were given", tileX, tileY, mip, needed, dataSize).c_str());
        return;
    }
    GLFunctionTable& table = device.GetFunctionTable();
    BindSparseTexture(device, texture);
    // Pages must be committed before the upload writes to them. Levels from sparseMipCount on are
    // not committed tile by tile and go straight to the upload.
    if (mip < entry->sparseMipCount)
        table.CommitPages(GL_TEXTURE_2D, mip, x, y, 0, entry->tileWidth, entry->tileHeight, 1, data != nullptr);
    if (data == nullptr)
        return;
    // A pitch of 512 bytes at 4 bytes per pixel becomes a row length of 128, even when the tile is
    // only 44 pixels wide.
    if (pitched)
        table.glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPitch / bytesPerPixel);
    table.UploadSubImage(record->name, GL_TEXTURE_2D, entry->formatIndex, mip, x, y, 0, width, height, 1, needed, data);
    // Unpack state outlives this call; 0 returns to tightly packed rows so that later uploads are
    // not read with this pitch.
    if (pitched)
        table.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

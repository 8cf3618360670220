#pragma once
// Uploads of texture pixel data into GL textures with the format changes the
// device needs: substitution of formats it cannot store, row conversion, and
// software decompression of compressed formats it cannot sample.
#include <cstddef>
#include <cstdint>

class GLFunctionTable;
class GLTranslationTables;
struct TextureRecordGLES;

// The texture format data of `format` is uploaded as.
int32_t GetUploadFormat(int32_t format);
// Whether `format` has a row in the GL format table; uploads and copies
// refuse the others (formats arrive from data files).
bool HasGLFormatRow(const GLTranslationTables& translation, int32_t format);

struct TextureUploadDesc
{
    int32_t format;
    const uint8_t* data;
    size_t dataSize;
    size_t faceStride; // bytes from one face's (or layer's) mip chain to the next
    int32_t width, height, depth;
    int32_t mipCount;
    bool sRGB;
};

// Uploads every face and mip of the data into the record's GL texture
// (bound on the active unit) and records format, extent and mips. Returns
// the bytes uploaded, counted in the upload format. Stops, logging an
// error, at the first level the data does not hold; without data every
// level gets storage only.
size_t UploadTextureGLES(GLFunctionTable& table, TextureRecordGLES& texture, const TextureUploadDesc& desc);
// Uploads a rectangle of one mip of a 2D texture; `desc` gives the
// rectangle's size (depth and mips 1).
void UploadTextureSubImageGLES(GLFunctionTable& table, TextureRecordGLES& texture, const TextureUploadDesc& desc, int32_t mip, int32_t x, int32_t y);

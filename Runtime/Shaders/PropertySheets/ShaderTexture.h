#pragma once
// What a property sheet asks of a texture when binding it. Textures
// implement this; the sheet needs nothing else of them.
#include <cstdint>

enum TextureDimension : int32_t
{
    kTexDimNone = 0,
    kTexDimAny = 1,
    kTexDim2D = 2,
    kTexDim3D = 3,
    kTexDimCube = 4,
    kTexDim2DArray = 5,
    kTexDimCubeArray = 6
};

class IShaderTexture
{
public:
    // The device texture id the texture stored when it was uploaded, and the
    // id its virtual query answers now.
    virtual uint32_t GetStoredTextureID() const = 0;
    virtual uint32_t GetTextureID() const = 0;
    // Usage mode and colour-space field, for the decode values.
    virtual int32_t GetUsageMode() const = 0;
    virtual int32_t GetStoredColorSpace() const = 0;
    // The stored texel size (1 / width, 1 / height, sign carrying the flip).
    virtual float GetTexelSizeX() const = 0;
    virtual float GetTexelSizeY() const = 0;
    virtual int32_t GetGpuWidth() const = 0;
    virtual int32_t GetGpuHeight() const = 0;
    virtual int32_t GetDataWidth() const = 0;
    virtual int32_t GetDataHeight() const = 0;
    virtual TextureDimension GetDimension() const = 0;
    // A further value bound with the texture; 0 for all but render textures.
    virtual int32_t GetExtraBindingValue() const = 0;

protected:
    ~IShaderTexture() {}
};

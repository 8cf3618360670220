#pragma once
// The stored form of a compute shader's platforms: what the compiler wrote
// for each, with every name as its text (property ids are interned per
// process) and each kernel's program code. Loading turns a platform into the
// ComputeShaderPlatform the shader dispatches with.
#include <cstdint>
#include <vector>
#include "Runtime/Core/Strings/CoreString.h"

struct ComputeShaderPlatform;

// One value of a constant buffer. Rows of 2 or more make a matrix.
struct ComputeShaderStoredParam
{
    core::string name;
    int32_t byteOffset = 0;
    int32_t arraySize = 0;
    int32_t rows = 0;
    int32_t columns = 0;

    static const char* GetTypeString() { return "ComputeShaderParam"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct ComputeShaderStoredConstantBuffer
{
    core::string name;
    int32_t byteSize = 0;
    std::vector<ComputeShaderStoredParam> params;

    static const char* GetTypeString() { return "ComputeShaderCB"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// A resource a kernel declares (see ComputeShaderResource).
struct ComputeShaderStoredResource
{
    core::string name;
    int32_t bindPoint = 0;
    int32_t sampler = 0;
    int64_t counter = 0;

    static const char* GetTypeString() { return "ComputeShaderResource"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct ComputeShaderStoredKernel
{
    core::string name;
    std::vector<uint8_t> code;
    std::vector<ComputeShaderStoredResource> constantBuffers;
    std::vector<ComputeShaderStoredResource> textures;
    std::vector<ComputeShaderStoredResource> buffers;
    std::vector<ComputeShaderStoredResource> randomWrites;

    static const char* GetTypeString() { return "ComputeShaderKernel"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct ComputeShaderStoredPlatform
{
    int32_t rendererID = 0;
    // The GL context level for GL renderers, else 0.
    int32_t level = 0;
    std::vector<ComputeShaderStoredKernel> kernels;
    std::vector<ComputeShaderStoredConstantBuffer> constantBuffers;

    static const char* GetTypeString() { return "ComputeShaderPlatform"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// The platform with its names interned.
ComputeShaderPlatform MakeComputeShaderPlatform(const ComputeShaderStoredPlatform& stored);

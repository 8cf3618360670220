#pragma once
// ShaderVariantCollection (class 200): shader variants listed per shader, so
// that the device compiles them before they are first drawn. It is stored as
// its shaders, each with its variants (the keyword names joined by spaces
// and the light mode); after a load the entries become the map the warm-up
// reads: variants by the shader's instance ID, their keyword sets taken
// from the process-wide keyword registry.
#include <cstdint>
#include <map>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Objects/BaseClasses/ReferencedClass.h"
#include "Runtime/Objects/NamedObject/NamedObject.h"
#include "Runtime/Serialization/ValueTypes/PPtrSerialization.h"
#include "Runtime/Shaders/Keywords/ShaderKeywords.h"

class ShaderVariantCollection : public NamedObject
{
public:
    struct Variant
    {
        ShaderKeywordSet keywords;
        // A light mode (Varnith::LightMode); others are skipped.
        int32_t passType;
    };
    // By the shader's instance ID.
    typedef std::map<int32_t, dynamic_array<Variant>> ShaderVariants;

    // One stored variant.
    struct VariantInfo
    {
        core::string keywords;
        int32_t passType = 0;

        static const char* GetTypeString() { return "VariantInfo"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };
    // One stored shader with its variants.
    struct ShaderInfo
    {
        PPtr<ReferencedClass<TypeRecords::Shader>> shader;
        std::vector<VariantInfo, stl_allocator<VariantInfo, kMemShader>> variants;

        static const char* GetTypeString() { return "ShaderInfo"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };

    ShaderVariantCollection(MemoryLabel label, ObjectCreationMode mode);
    ~ShaderVariantCollection() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // Rebuilds the map from the stored entries (the first entry of a shader
    // met twice keeps its place; the variants join it).
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    // Once per collection: every pass of the listed light modes, in every
    // subshader within the global LOD limit, is applied with the variant's
    // keywords and draws a degenerate triangle, so the device compiles what
    // the variants need before they are first drawn. The device matrices are
    // kept; a device outside a frame gets one around the work; the null
    // device draws nothing.
    void WarmUp();

    // Version 1: m_Shaders, the "vector" of stored shaders.
    DECLARE_OBJECT_SERIALIZE()

    std::vector<ShaderInfo, stl_allocator<ShaderInfo, kMemShader>> m_Shaders;
    ShaderVariants shaders;
    bool warmedUp = false;
};

// The rendering hook's form of ShaderVariantCollection::WarmUp.
void WarmUpShaderVariants(ShaderVariantCollection& collection);

void RegisterShaderVariantCollectionClass();

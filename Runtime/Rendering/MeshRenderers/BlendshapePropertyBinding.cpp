// Blend-shape weights as animation curves: the attribute's channel name is
// hashed as the mesh hashes channel names and bound to the first channel of
// the renderer's mesh with that hash.
#include "Runtime/Rendering/MeshRenderers/BlendshapePropertyBinding.h"
#include <cstring>
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/Animation/FloatAttributeBinding.h"
#include "Runtime/Objects/Types/ClassTable.h"

namespace
{
const char kBlendShapeAttributePrefix[] = "blendShape.";
const char kBlendShapeWeightsPathPrefix[] = "m_BlendShapeWeights.Array.data[";

// Turns a curve's target into the renderer type, or null for a null or unrelated object, so the
// callers need a single null test.
SkinnedMeshRenderer* BlendShapeTarget(Object* target)
{
    return target != nullptr && target->IsDerivedFrom(&TypeRecords::SkinnedMeshRenderer) ? static_cast<SkinnedMeshRenderer*>(target) : nullptr;
}

// Stateless: every call names its renderer.
class BlendshapePropertyBinding : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundCurve& bind) const override
    {
        // A target that is no skinned mesh renderer reads as 0, and SetFloatValue ignores it.
        const SkinnedMeshRenderer* renderer = BlendShapeTarget(bind.targetObject);
        return renderer != nullptr ? renderer->GetBlendShapeWeight(bind.propertyIndex) : 0.0f;
    }

    void SetFloatValue(const BoundCurve& bind, float value) const override
    {
        if (SkinnedMeshRenderer* renderer = BlendShapeTarget(bind.targetObject))
            renderer->SetBlendShapeWeight(bind.propertyIndex, value);
    }

    void SetPPtrValue(const BoundCurve&, int32_t) const override {}
    int32_t GetPPtrValue(const BoundCurve&) const override { return 0; }

    bool GenerateBinding(const core::string& attribute, bool pptrCurve, GenericBinding& outBinding) const override
    {
        // sizeof counts the terminating zero, hence the - 1: "blendShape." compares 11 characters,
        // and the channel name starts at offset 11.
        const size_t prefixLength = sizeof(kBlendShapeAttributePrefix) - 1;
        if (pptrCurve || std::strncmp(attribute.c_str(), kBlendShapeAttributePrefix, prefixLength) != 0)
            return false;
        // Only the name is hashed and no mesh is consulted, so a name without a channel still
        // generates a binding. BindCurve is what refuses it later.
        outBinding.attribute = ComputeBlendShapeNameHash(attribute.c_str() + prefixLength);
        return true;
    }

    // The channel depends on the renderer's mesh: bound through BindCurve.
    const TypeRecord* GetBindingType(const GenericBinding&) const override { return &TypeRecords::Float; }

    const TypeRecord* BindCurve(Object& target, const GenericBinding& binding, uint32_t& outIndex) const override
    {
        SkinnedMeshRenderer* renderer = BlendShapeTarget(&target);
        const Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
        // A wrong target type, a renderer without mesh and an unknown hash all end as -1, which
        // returns null and leaves outIndex untouched.
        const int32_t channel = mesh != nullptr ? mesh->GetBlendShapeData().FindChannelByNameHash(binding.attribute) : -1;
        if (channel < 0)
            return nullptr;
        outIndex = uint32_t(channel);
        return &TypeRecords::Float;
    }

    core::string SerializedPropertyPathToCurveAttribute(Object& target, const char* propertyPath) const override
    {
        const size_t prefixLength = sizeof(kBlendShapeWeightsPathPrefix) - 1;
        if (std::strncmp(propertyPath, kBlendShapeWeightsPathPrefix, prefixLength) != 0)
            return core::string();
        // For "m_BlendShapeWeights.Array.data[3]" the text left after the prefix is "3]", which
        // gives index 3.
        const long index = StringToInt(propertyPath + prefixLength);
        const SkinnedMeshRenderer* renderer = BlendShapeTarget(&target);
        const Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
        if (mesh == nullptr)
            return core::string();
        const auto& channels = mesh->GetBlendShapeData().channels;
        // The size is cast to long to keep the comparison signed. Compared as size_t, -1 would
        // become a huge number and return the empty string instead of the bare prefix built below.
        if (index >= long(channels.size()))
            return core::string();
        core::string attribute(kBlendShapeAttributePrefix);
        if (index >= 0)
            attribute += channels[size_t(index)].name.c_str();
        return attribute;
    }

    // Curves are bound per renderer: the attribute alone names no path.
    core::string CurveAttributeToSerializedPath(const GenericBinding&) const override { return core::string(); }

    core::string BoundCurveToSerializedPath(const BoundCurve& bind) const override
    {
        // Reads only the index, so a curve without a target converts too: index 3 gives
        // "m_BlendShapeWeights.Array.data[3]".
        return core::string(kBlendShapeWeightsPathPrefix) + IntToString(int(bind.propertyIndex)) + "]";
    }
};

// Handed to the registration and clean-up helpers below, and read by GetBlendshapePropertyBinding,
// whose callers must expect null.
BlendshapePropertyBinding* s_BlendshapeBinding = nullptr;
}

void RegisterBlendshapePropertyBinding()
{
    RegisterFloatAttributeBinding(s_BlendshapeBinding, TypeRecords::SkinnedMeshRenderer, kBlendShapeBindingKind);
}

void CleanupBlendshapePropertyBinding()
{
    CleanupFloatAttributeBinding(s_BlendshapeBinding);
}

const IAnimationBinding* GetBlendshapePropertyBinding()
{
    return s_BlendshapeBinding;
}

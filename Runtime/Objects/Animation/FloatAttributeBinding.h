#pragma once
// A custom animation binding of one attribute on float curves: the class
// supplies reading and writing the value, this base the naming, hashing and
// the refusal of object-reference curves. Registered with the animation
// module only while it is present.
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Objects/Animation/AnimationSeam.h"

class FloatAttributeBinding : public IAnimationBinding
{
public:
    // The attribute text lives as long as the binding.
    FloatAttributeBinding(const char* attribute, const TypeRecord* valueType);

    void SetPPtrValue(const BoundCurve&, int32_t) const override {}
    int32_t GetPPtrValue(const BoundCurve&) const override { return 0; }
    bool GenerateBinding(const core::string& attribute, bool pptrCurve, GenericBinding& outBinding) const override;
    const TypeRecord* GetBindingType(const GenericBinding& binding) const override;
    core::string SerializedPropertyPathToCurveAttribute(Object& target, const char* propertyPath) const override;
    core::string CurveAttributeToSerializedPath(const GenericBinding& binding) const override;

private:
    const char* m_Attribute;
    uint32_t m_AttributeHash;
    const TypeRecord* m_ValueType;
};

// Makes the class's binding and registers it under the number, unless the
// animation module is absent or the binding exists. Class initialisation.
template<class Binding>
void RegisterFloatAttributeBinding(Binding*& binding, const TypeRecord& type, int32_t customBindingType)
{
    IAnimation* animation = GetIAnimation();
    if (animation == nullptr || binding != nullptr)
        return;
    binding = NewWithLabel<Binding>(kMemAnimation);
    if (binding != nullptr)
        animation->RegisterIAnimationBinding(type, customBindingType, binding);
}

// Frees what the registration made. Class cleanup.
template<class Binding>
void CleanupFloatAttributeBinding(Binding*& binding)
{
    DeleteWithLabel(binding, kMemAnimation);
    binding = nullptr;
}

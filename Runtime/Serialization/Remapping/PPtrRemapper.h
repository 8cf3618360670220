#pragma once
// PPtrRemapper: the kind behind Object::SerializeRemapPPtrs. It walks an
// object's serialize function and hands every reference to a
// GenerateIDFunctor together with the meta flags of the reference's field
// ORed with those of every enclosing field; with write back, the functor's
// answer replaces the reference. Scalars, strings and typeless data are not
// visited; structures and arrays are walked when they may hold references.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Serialization/Remapping/GenerateIDFunctor.h"
#include "Runtime/Serialization/Transfer/ContainerAccess.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"

class PPtrRemapper : public TransferBase
{
public:
    static constexpr bool kIsRemapping = true;

    // The meta-flag stack starts as [0], in temporary memory; no functor.
    PPtrRemapper(uint32_t flags, bool writeBack);

    void SetGenerateIDFunctor(GenerateIDFunctor* functor) { m_Functor = functor; }
    GenerateIDFunctor* GetGenerateIDFunctor() const { return m_Functor; }
    bool IsWritingBack() const { return m_WriteBack; }

    // Pushes (flags OR the current flags) and makes them current.
    void PushMetaFlag(uint32_t flags);
    // Restores the flags current before the last push.
    void PopMetaFlag();
    uint32_t GetCurrentMetaFlags() const { return m_CurrentMetaFlags; }
    // The stack's depth: 1 outside every field.
    size_t GetMetaFlagDepth() const { return m_MetaFlags.size(); }

    template<class T>
    void Transfer(T& data, const char*, uint32_t metaFlags = 0)
    {
        if constexpr (SerializeTraits<T>::kMightContainPPtr)
        {
            if (metaFlags == 0)
            {
                SerializeTraits<T>::Transfer(data, *this);
                return;
            }
            PushMetaFlag(metaFlags);
            SerializeTraits<T>::Transfer(data, *this);
            PopMetaFlag();
        }
    }
    template<class T>
    void TransferWithTypeName(T& data, const char* name, const char*, uint32_t metaFlags = 0) { Transfer(data, name, metaFlags); }
    template<class T>
    void TransferBasicData(T&) {}

    template<class Container>
    void TransferSTLStyleArray(Container& container, uint32_t metaFlags = 0)
    {
        typedef ContainerAccess<Container> Access;
        typedef typename Access::value_type Element;
        if constexpr (SerializeTraits<Element>::kMightContainPPtr)
        {
            const size_t count = Access::Size(container);
            Element* elements = Access::Data(container);
            for (size_t i = 0; i < count; ++i)
                Transfer(elements[i], "data", metaFlags);
        }
    }

    void TransferTypelessSize(uint32_t&, const char*, uint32_t = 0) {}
    void TransferTypelessBytes(uint32_t, const void*) {}
    // The functor's answer for the instance ID, stored only with write back.
    void TransferPPtr(int32_t& instanceID);
    void Align() {}

private:
    GenerateIDFunctor* m_Functor;
    dynamic_array<uint32_t> m_MetaFlags;
    uint32_t m_CurrentMetaFlags;
    bool m_WriteBack;
};

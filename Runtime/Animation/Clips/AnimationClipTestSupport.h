#pragma once
// Test support for clips: a fresh clip per use, a clip's bytes and type tree,
// and stored data of older layouts from small fixture records.
#include <functional>
#include <gtest/gtest.h>
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/GameObjectTestClasses.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/SettingsTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"

inline void WithFreshClip(const std::function<void(AnimationClip&)>& use)
{
    AnimationClip* clip = ProduceForTest<AnimationClip>();
    use(*clip);
    DestroySingleObject(clip);
}

inline Bytes WriteClip(AnimationClip& clip, uint32_t flags = 0)
{
    dynamic_array<uint8_t> written;
    WriteObjectToBuffer(clip, written, flags);
    return ToBytes(written);
}

// Bytes and type tree of a fixture stored as the root "Base" of type
// typeName, as an older writer would have stored it.
template<class Fixture>
void StoreFixture(Fixture& fixture, const char* typeName, Bytes& bytes, TypeTree& tree)
{
    TypeTreeGenerator generator(tree, 0, nullptr, 0);
    generator.TransferWithTypeName(fixture, "Base", typeName);
    bytes = WriteWith([&](StreamedWriter& writer) { fixture.Transfer(writer); });
}

// The stored fields of a Behaviour before an older component's own: its
// game object, enabled, then the alignment.
template<class TransferFunction>
void TransferOldBehaviourFields(TransferFunction& transfer)
{
    PPtr<GameObject> gameObject;
    transfer.Transfer(gameObject, "m_GameObject");
    uint8_t enabled = 1;
    transfer.Transfer(enabled, "m_Enabled");
    transfer.Align();
}

inline void SafeReadClip(AnimationClip& clip, const TypeTree& tree, const Bytes& bytes)
{
    SafeReadWith(tree, bytes, [&](SafeReader& reader) { clip.SerializeSafeRead(reader); });
}

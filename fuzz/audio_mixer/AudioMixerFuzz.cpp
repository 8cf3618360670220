// A mixer's compiled data under arbitrary bytes: the first byte picks the
// streamed, byte-swapped or safe reader, the rest is read as a mixer
// constant, checked, and when it passes its runtime is built on a
// manual-step kit, mixed for a few blocks, updated and torn down. Nothing
// may read or write past a block, and no walk may loop.
#include <cstddef>
#include <cstdint>
#include <vector>
#include "Platform/AudioKit/AudioKit.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/Effects/AudioEffectRegistry.h"
#include "Runtime/Audio/mixer/AudioMixerConstant.h"
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"
#include "Runtime/Serialization/CacheReaders/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "fuzz/FuzzEngineStartup.h"

namespace
{
    // Shared by the plain and the byte-swapped path. The flags must agree with the reader type: 0
    // goes with StreamedReader, kTransferSwapEndianess with SwappedStreamedReader. The cache
    // reader refers to the caller's bytes, so they have to outlive the call.
    template<class Reader>
    void ReadStreamed(dynamic_array<uint8_t>& bytes, AudioMixerConstant& constant, uint32_t flags)
    {
        MemoryCacheReader source(bytes);
        Reader reader(flags, kMemDefault);
        reader.GetCachedReader().InitRead(source, 0, bytes.size());
        reader.Transfer(constant, "Base");
        reader.GetCachedReader().End();
    }

    // The safe reader follows a type tree instead of the compiled layout, so a tree has to be made
    // first. It is generated here from the constant's own transfer code, under the same two names
    // the read uses.
    void ReadSafely(dynamic_array<uint8_t>& bytes, AudioMixerConstant& constant)
    {
        // A separate, default-built constant for the generator to walk, so the one being filled is
        // not touched before the read.
        AudioMixerConstant layout;
        TypeTree tree;
        TypeTreeGenerator generator(tree, 0, nullptr, 0);
        generator.TransferWithTypeName(layout, "Base", "AudioMixerConstant");
        MemoryCacheReader source(bytes);
        SafeReader reader(tree.Root(), 0, bytes.size(), 0, kMemDefault);
        reader.GetCachedReader().InitRead(source, 0, bytes.size());
        reader.TransferWithTypeName(constant, "Base", "AudioMixerConstant");
        reader.GetCachedReader().End();
    }

    // The kit is made on the first call and then shared by the inputs that follow, so whatever an
    // input attaches to it must be taken down before that input returns.
    AudioKit::System* ManualStepSystem()
    {
        static AudioKit::System* s_System = [] {
            AudioKit::System* system = nullptr;
            AudioKit::System_Create(&system);
            system->setOutput(AudioKit::OUTPUTTYPE_MANUALSTEP);
            system->init(32, 0, nullptr);
            return system;
        }();
        return s_System;
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Without the selector byte, data[0] would be out of bounds and size - 1 would wrap. A size of
    // 1 is fine and reads an empty array.
    if (size < 1)
        return 0;
    dynamic_array<uint8_t> bytes(kMemDefault);
    bytes.resize_uninitialized(size - 1);
    std::copy(data + 1, data + size, bytes.begin());
    AudioMixerConstant constant;
    const int kind = data[0] % 3;
    if (kind == 0)
        ReadStreamed<StreamedReader>(bytes, constant, 0);
    else if (kind == 1)
        ReadStreamed<SwappedStreamedReader>(bytes, constant, kTransferSwapEndianess);
    else
        ReadSafely(bytes, constant);
    // A non-null result is a refusal. The calls below take the constant as already checked, so
    // this must stay ahead of them.
    if (ValidateAudioMixerConstant(constant) != nullptr)
        return 0;
    AudioKit::System& system = *ManualStepSystem();
    AudioEffectRegistry registry;
    // The first byte is used again here: less 128 it spans -128 to 127, and its top bit is the
    // last argument. 0x80, for example, picks the safe reader (128 % 3 is 2) and passes 0 and
    // true.
    AudioMixerRuntimeState* state = AudioMixerRuntime::Create(constant, system, registry, int32_t(data[0]) - 128, (data[0] & 0x80) != 0);
    AudioKit::ChannelGroup* master = nullptr;
    if (system.getMasterChannelGroup(&master) == AudioKit::OK && master != nullptr)
        AudioMixerRuntime::ConnectOutput(*state, *master);
    for (size_t group = 0; group < constant.groups.size(); ++group)
        AudioMixerRuntime::SetGroupMuted(constant, *state, int32_t(group), (group & 1) != 0);
    AudioMixerRuntime::ApplyBypass(constant, *state);
    std::vector<float> out(size_t(4) * 1024 * 8);
    system.MixBlocks(2, out.data());
    // The target is the last snapshot: three snapshots give 2, and an empty list would give -1.
    AudioMixerRuntime::StartTransition(*state, int32_t(constant.snapshots.size() - 1), 0.5f);
    AudioMixerRuntime::Update(constant, *state, 0.25f, 1.0f);
    // The state was created with the registry and the kit, so it goes first, while both still
    // exist.
    AudioMixerRuntime::Destroy(state, &system);
    registry.ReleaseAll();
    return 0;
}

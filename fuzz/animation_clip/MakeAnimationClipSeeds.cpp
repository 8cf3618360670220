// Writes the seeds of the animation clip fuzz target: an empty clip, a
// legacy clip with compressed rotations and an event, and a compiled clip
// with all three muscle clip parts and a sprite curve, each in both byte
// orders. Usage: <output folder>.
#include <cstdio>
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/Transfer/ObjectBufferSerialization.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "fuzz/animation_clip/AnimationClipFuzzStartup.h"
#include "tools/DataBuilder/ClipAuthoring.h"
#include "tools/SerializedFileWriter/ObjectDataByteSwap.h"

namespace
{
// Every key gets the same two trailing vectors, 0.5 and -0.5 in the first component, so those
// fields hold distinct non-zero data.
AuthoredKey Key(float time, float x, float y, float z, float w)
{
    return AuthoredKey{ time, { x, y, z, w }, { 0.5f, 0, 0, 0 }, { -0.5f, 0, 0, 0 } };
}

// Both variants carry the same curves and event. The flag changes only the name and the
// compression: false gives "legacy" with compressed set, true gives "compiled" without it.
AuthoredClip SeedClip(bool compiled)
{
    AuthoredClip clip;
    clip.name = compiled ? "compiled" : "legacy";
    clip.sampleRate = 30.0f;
    clip.wrapMode = 2;
    clip.compressed = !compiled;
    AuthoredCurve rotation;
    rotation.kind = AuthoredCurve::kRotation;
    rotation.path = "body";
    // From the identity to (0, 0, 1, 0), a half turn about z within one second.
    rotation.keys = { Key(0.0f, 0, 0, 0, 1), Key(1.0f, 0, 0, 1, 0) };
    AuthoredCurve still;
    still.kind = AuthoredCurve::kPosition;
    still.path = "body/arm";
    // A single key makes a value that never changes, beside the keyed rotation and the sampled
    // float.
    still.keys = { AuthoredKey{ 0.0f, { 1, 2, 3 }, {}, {} } };
    AuthoredCurve sampled;
    sampled.kind = AuthoredCurve::kFloat;
    sampled.attribute = "m_Color.a";
    sampled.classID = &TypeRecords::SpriteRenderer;
    sampled.samples = { 0.0f, 0.5f, 1.0f };
    AuthoredCurve sprite;
    sprite.kind = AuthoredCurve::kSprite;
    sprite.attribute = "m_Sprite";
    sprite.classID = &TypeRecords::SpriteRenderer;
    // The sprite pointers are null, so the seed needs no sprite objects; only the two key times
    // differ.
    sprite.sprites = { { 0.0f, PPtr<Object>() }, { 0.5f, PPtr<Object>() } };
    clip.curves = { rotation, still, sampled, sprite };
    AnimationEvent event;
    event.time = 0.5f;
    event.functionName = "Step";
    event.data = "left";
    clip.events.push_back(event);
    return clip;
}

bool WriteSeed(const char* folder, const char* name, AnimationClip& clip)
{
    dynamic_array<uint8_t> bytes;
    WriteObjectToBuffer(clip, bytes, 0);
    // The byte swap needs the tree to know where each field starts and how wide it is.
    TypeTree tree;
    GenerateTypeTree(clip, tree, 0);
    bool written = true;
    // The order matters: the buffer is written as it stands first, then swapped in place for the
    // second file.
    for (bool bigEndian : { false, true })
    {
        if (bigEndian && !SwapObjectDataToBigEndian(tree, bytes.data(), bytes.size()))
            return false;
        const core::string path = Format("%s/clip-%s%s", folder, name, bigEndian ? "-big-endian" : "");
        FILE* file = fopen(path.c_str(), "wb");
        if (file == nullptr)
            return false;
        // The call stands before "&& written" so that it still runs after an earlier failure. A
        // short write is remembered but doesn't stop the loop, and the file is closed either way.
        written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && written;
        written = fclose(file) == 0 && written;
        printf("%s\n", path.c_str());
    }
    return written;
}

// The caller owns the clip and must destroy it, as main does at its end.
AnimationClip* NewClip()
{
    return static_cast<AnimationClip*>(Object::Produce(&TypeRecords::AnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
}
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "Usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    StartEngineWithClipsForFuzzing();
    AnimationClip* empty = NewClip();
    AnimationClip* legacy = NewClip();
    AnimationClip* compiled = NewClip();
    WriteLegacyClip(SeedClip(false), *legacy);
    // A failed compile is kept in the result, yet all three seeds are still attempted.
    bool written = CompileClip(SeedClip(true), *compiled);
    written = WriteSeed(argv[1], "empty", *empty) && written;
    written = WriteSeed(argv[1], "legacy-compressed", *legacy) && written;
    written = WriteSeed(argv[1], "compiled", *compiled) && written;
    for (AnimationClip* clip : { empty, legacy, compiled })
        DestroySingleObject(clip);
    return written ? 0 : 1;
}

// The clip's stored form in every kind, its older layouts, its range and
// the refusal of corrupt counts, and what its users hear.
#include <cmath>
#include <cstring>
#include <limits>
#include <gtest/gtest.h>
#include "Runtime/Animation/Clips/AnimationClipTestSupport.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Player/Utilities/UserLinkList.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Stands in the range test for an event time that must not stretch the clip's range.
const float kInf = std::numeric_limits<float>::infinity();

// The bytes of the empty clip, by field: name count, three flags and
// padding, six curve counts with the compressed one, rate, wrap mode,
// bounds, the muscle clip size.
const size_t kEmptyClipHead = 4 + 4 + 7 * 4 + 4 + 4 + 24 + 4;
// Counted from the end of the empty clip's head: 72 + 1104 = 1176 is where the streamed part's two
// counts begin, followed by the dense part's frame count at 1184.
const size_t kMuscleFixedPart = 1104;
// The bytes between the fixed part and the muscle clip's times, so the start time lies at 72 +
// 1104 + 36 = 1212 and the stop time four bytes later.
const size_t kMuscleClipPart = 36;
// An offset from the start of the whole stream, unlike the two sizes above: 72 + 1104 + 36 + 24 =
// 1236. The word there is the element count; the elements follow from 1240. It holds only for an
// empty clip, since a name or a curve pushes everything after it further along.
const size_t kMuscleIndexArray = 72 + 1104 + 36 + 24;

// Copies the bytes instead of casting the pointer, so the offset need not suit an int32_t's
// alignment. Four bytes must remain from the offset; the callers ensure this by using offsets
// inside a clip's known layout. The word is read in the host's byte order.
int32_t WordAt(const Bytes& bytes, size_t offset)
{
    int32_t word;
    std::memcpy(&word, &bytes[offset], 4);
    return word;
}

// The counterpart of WordAt with the same precondition. It overwrites in place, so the stream
// keeps its length and only the meaning of what follows a changed count is altered.
void SetWordAt(Bytes& bytes, size_t offset, int32_t word)
{
    std::memcpy(&bytes[offset], &word, 4);
}

// Sets the time, value and both slopes; whatever else the key type holds keeps its default. That
// matters because ExpectSameCurves compares whole keys byte by byte.
KeyframeTpl<Quaternionf> QuatKey(float time, Quaternionf value, Quaternionf in, Quaternionf out)
{
    KeyframeTpl<Quaternionf> key;
    key.time = time;
    key.value = value;
    key.inSlope = in;
    key.outSlope = out;
    return key;
}

// Gives the clip one entry of several kinds, with values that differ from field to field, so that
// a value read into the wrong place shows. It creates no muscle clip and leaves m_Compressed
// alone, which lets the same content serve both the uncompressed and the compressed test.
void FillCurves(AnimationClip& clip)
{
    clip.SetName("walk");
    clip.m_SampleRate = 30.0f;
    clip.m_WrapMode = 2;
    QuaternionCurve rotation;
    // Two keys: the identity, then a quarter turn about y (0.70710677 in both y and w). The second
    // gives the compressed test a value that quantisation can disturb.
    const KeyframeTpl<Quaternionf> rotationKeys[] = {
        QuatKey(0.0f, Quaternionf(0.0f, 0.0f, 0.0f, 1.0f), Quaternionf(0.1f, 0.2f, 0.3f, 0.4f), Quaternionf(0.1f, 0.2f, 0.3f, 0.4f)),
        QuatKey(0.5f, Quaternionf(0.0f, 0.70710677f, 0.0f, 0.70710677f), Quaternionf(0.0f, 0.5f, 0.0f, -0.5f), Quaternionf(0.0f, 0.5f, 0.0f, -0.5f)),
    };
    // Assign takes a first and a past-the-end pointer, so the single keys further down are passed
    // as &key and &key + 1.
    rotation.curve.Assign(rotationKeys, rotationKeys + 2);
    rotation.path = "body";
    clip.m_RotationCurves.push_back(rotation);
    Vector3Curve position;
    KeyframeTpl<Vector3f> positionKey;
    positionKey.time = 0.25f;
    positionKey.value = Vector3f(1.0f, 2.0f, 3.0f);
    positionKey.inSlope = Vector3f(-1.0f, 0.0f, 1.0f);
    positionKey.outSlope = Vector3f(4.0f, 5.0f, 6.0f);
    position.curve.Assign(&positionKey, &positionKey + 1);
    position.path = "body/arm";
    clip.m_PositionCurves.push_back(position);
    FloatCurve alpha;
    const Keyframe alphaKey(0.75f, 0.5f);
    alpha.curve.Assign(&alphaKey, &alphaKey + 1);
    alpha.attribute = "m_Color.a";
    alpha.classID = &TypeRecords::Animator;
    clip.m_FloatCurves.push_back(alpha);
    // The classID is left unset here, unlike the float curve's, so that a curve without a type is
    // covered too; it has to come back as null.
    PPtrCurve sprite;
    sprite.curve.push_back(PPtrKeyframe{ 1.0f, PPtr<Object>() });
    sprite.attribute = "m_Sprite";
    clip.m_PPtrCurves.push_back(sprite);
    AnimationEvent event;
    event.time = 0.5f;
    event.functionName = "Step";
    event.data = "left";
    event.floatParameter = 2.0f;
    event.intParameter = 3;
    clip.m_Events.push_back(event);
    // Value-initialised, so the fields not set below, such as the script, are zero and not
    // indeterminate when written. The numbers differ from one another, so two swapped fields would
    // fail the comparison.
    GenericBinding binding = {};
    binding.attribute = 7;
    binding.isPPtrCurve = true;
    binding.path = 11;
    binding.typeID = 212;
    binding.customType = 5;
    clip.m_ClipBindingConstant.genericBindings.push_back(binding);
}

TEST(AnimationClipStored, AnEmptyClipIsItsHeadTheDefaultMuscleClipAndThreeCounts)
{
    WithFreshClip([](AnimationClip& clip) {
        const Bytes bytes = WriteClip(clip);
        // 72 bytes of head, 1832 of muscle clip and three empty arrays' counts of 4 bytes: 72 +
        // 1832 + 12 = 1916. This is asserted first because the checks below index into the buffer
        // without testing its size.
        ASSERT_EQ(1916u, bytes.size());
        EXPECT_EQ(72u, kEmptyClipHead);
        // Skips the count word, then visits the elements: element 0 is at 1240 and element 160 at
        // 1880. An unused entry is stored as -1, not 0, since 0 is a valid index.
        for (int32_t i = 0; i < motus::kClipIndexArrayCount; ++i)
            ASSERT_EQ(-1, WordAt(bytes, kMuscleIndexArray + 4 + 4 * size_t(i))) << i;
        EXPECT_EQ(161, WordAt(bytes, kMuscleIndexArray));
        // Times: start 0, stop 1.
        EXPECT_EQ(1.0f, *reinterpret_cast<const float*>(&bytes[72 + kMuscleFixedPart + kMuscleClipPart + 4]));
        // The index array takes 648 bytes, its count and 161 words of 4, and a further 8 bytes
        // come before the flags: 1236 + 648 + 8 = 1892.
        const size_t flags = kMuscleIndexArray + 648 + 8;
        const uint8_t expectedFlags[12] = { 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0 };
        EXPECT_EQ(0, std::memcmp(expectedFlags, &bytes[flags], 12));
        // Ties the offsets together: the flags end at 1904, which is where the muscle clip ends,
        // leaving exactly the 12 bytes of the three closing counts.
        EXPECT_EQ(72u + 1832u, flags + 12);
    });
}

// A five-letter name makes the padding visible: the count fills bytes 0 to 3, the letters and
// three zeros 4 to 11, the flags and one zero 12 to 15, and the first curve count starts at 16.
// Without either padding that count would be found elsewhere.
TEST(AnimationClipStored, PaddingFollowsTheNameAndTheThreeFlags)
{
    WithFreshClip([](AnimationClip& clip) {
        clip.SetName("abcde");
        clip.m_Compressed = false;
        clip.m_Legacy = true;
        clip.m_UseHighQualityCurve = true;
        const Bytes bytes = WriteClip(clip);
        EXPECT_EQ(5, WordAt(bytes, 0));
        EXPECT_EQ(0, std::memcmp("abcde\0\0\0", &bytes[4], 8));
        const uint8_t flags[4] = { 1, 0, 1, 0 };
        EXPECT_EQ(0, std::memcmp(flags, &bytes[12], 4));
        EXPECT_EQ(0, WordAt(bytes, 16));
    });
}

// A failed ASSERT here returns from this helper alone, not from the test that called it, but it
// does protect the element accesses that follow it. The expected values are partly taken from the
// source and partly the literals of FillCurves, so a change there must be made here as well.
void ExpectSameCurves(const AnimationClip& source, const AnimationClip& read)
{
    EXPECT_STREQ(source.GetName(), read.GetName());
    EXPECT_EQ(source.m_SampleRate, read.m_SampleRate);
    EXPECT_EQ(source.m_WrapMode, read.m_WrapMode);
    ASSERT_EQ(1u, read.m_RotationCurves.size());
    const AnimationCurveQuat& rotation = read.m_RotationCurves[0].curve;
    ASSERT_EQ(2, rotation.GetKeyCount());
    // Compares both keys at once, relying on the curve keeping its keys contiguous and on the key
    // count asserted just before. Comparing bytes is stricter than comparing floats: 0.0 and -0.0
    // would count as different.
    EXPECT_EQ(0, std::memcmp(&source.m_RotationCurves[0].curve.GetKey(0), &rotation.GetKey(0), 2 * sizeof(KeyframeTpl<Quaternionf>)));
    EXPECT_EQ("body", read.m_RotationCurves[0].path);
    ASSERT_EQ(1u, read.m_PositionCurves.size());
    EXPECT_EQ(0, std::memcmp(&source.m_PositionCurves[0].curve.GetKey(0), &read.m_PositionCurves[0].curve.GetKey(0), sizeof(KeyframeTpl<Vector3f>)));
    EXPECT_EQ("body/arm", read.m_PositionCurves[0].path);
    ASSERT_EQ(1u, read.m_FloatCurves.size());
    // Compares addresses: the stored class ID must resolve to the registered type record itself,
    // not to another record with the same ID.
    EXPECT_EQ(&TypeRecords::Animator, read.m_FloatCurves[0].classID);
    EXPECT_EQ("m_Color.a", read.m_FloatCurves[0].attribute);
    EXPECT_EQ(0.5f, read.m_FloatCurves[0].curve.GetKey(0).value);
    ASSERT_EQ(1u, read.m_PPtrCurves.size());
    EXPECT_EQ(1.0f, read.m_PPtrCurves[0].curve[0].time);
    EXPECT_EQ(nullptr, read.m_PPtrCurves[0].classID);
    ASSERT_EQ(1u, read.m_Events.size());
    EXPECT_EQ("Step", read.m_Events[0].functionName);
    EXPECT_EQ("left", read.m_Events[0].data);
    EXPECT_EQ(3, read.m_Events[0].intParameter);
    ASSERT_EQ(1u, read.m_ClipBindingConstant.genericBindings.size());
    const GenericBinding& binding = read.m_ClipBindingConstant.genericBindings[0];
    EXPECT_EQ(7u, binding.attribute);
    EXPECT_TRUE(binding.isPPtrCurve);
    EXPECT_EQ(11u, binding.path);
    EXPECT_EQ(212, binding.typeID);
    EXPECT_EQ(5, binding.customType);
}

TEST(AnimationClipStored, UncompressedCurvesComeBackBitForBitInEveryReadKind)
{
    WithFreshClip([](AnimationClip& source) {
        FillCurves(source);
        ExpectEveryKindReads<AnimationClip>(source, WithFreshClip, [&](AnimationClip& read) { ExpectSameCurves(source, read); });
    });
}

// Follows one compressed clip through three steps: the rotations come back approximately, the skip
// flag removes the compressed array from tree and stream, and a read under that flag leaves the
// reader's own rotation curves alone.
TEST(AnimationClipStored, CompressedRotationsComeBackQuantisedOrNotAtAllUnderTheSkipFlag)
{
    WithFreshClip([](AnimationClip& source) {
        FillCurves(source);
        source.m_Compressed = true;
        ExpectEveryKindReads<AnimationClip>(source, WithFreshClip, [](AnimationClip& read) {
            ASSERT_EQ(1u, read.m_RotationCurves.size());
            const AnimationCurveQuat& curve = read.m_RotationCurves[0].curve;
            ASSERT_EQ(2, curve.GetKeyCount());
            // The time is expected exactly, whereas values may be off by 0.002 and slopes by 0.02.
            // Tightening those two tolerances would test the quantisation step and not the round
            // trip.
            EXPECT_EQ(0.5f, curve.GetKey(1).time);
            EXPECT_NEAR(0.70710677f, curve.GetKey(1).value.y, 0.002f);
            EXPECT_NEAR(0.4f, curve.GetKey(0).inSlope.w, 0.02f);
            EXPECT_EQ("body", read.m_RotationCurves[0].path);
        });

        TypeTree tree;
        GenerateTypeTree(source, tree, kTransferSkipCompressedRotationCurves);
        const std::vector<std::string> names = TypeTreeChildNames(tree.Root());
        EXPECT_EQ(names.end(), std::find(names.begin(), names.end(), "m_CompressedRotationCurves"));
        // Written while m_Compressed is still set, because the flag concerns compressed clips. The
        // two changes to the source that follow must come after this line.
        const Bytes skipped = WriteClip(source, kTransferSkipCompressedRotationCurves);
        // Clearing the flag alone would store the curve uncompressed, so the curves are emptied as
        // well. The two streams then differ in length just by the 4-byte count of the compressed
        // array.
        source.m_Compressed = false;
        source.m_RotationCurves.clear();
        const Bytes none = WriteClip(source);
        // Without the compressed array the stream is the uncompressed one
        // with no rotation curves, one count shorter.
        EXPECT_EQ(none.size() - 4, skipped.size());
        // The curve named "kept" is put in before the read. Its survival shows that a skipped read
        // neither clears nor replaces rotation curves already held.
        WithFreshClip([&](AnimationClip& read) {
            QuaternionCurve kept;
            kept.path = "kept";
            read.m_RotationCurves.push_back(kept);
            // The reader gets the same flag as the writer. Without it the reader would look for
            // the compressed count that this stream lacks and take the next field for it.
            ReadWith<StreamedReader>(skipped, [&](StreamedReader& reader) { read.SerializeStreamedRead(reader); }, kTransferSkipCompressedRotationCurves);
            ASSERT_EQ(1u, read.m_RotationCurves.size());
            EXPECT_EQ("kept", read.m_RotationCurves[0].path);
        });
    });
}

// Two curves each hold a key at -0.5 s, so a warning given per curve or per key would be counted
// twice; the expected count is one for the whole write.
TEST(AnimationClipStored, ANegativeKeyTimeWarnsOncePerCompressedWrite)
{
    WithFreshClip([](AnimationClip& clip) {
        clip.SetName("early");
        clip.m_Compressed = true;
        QuaternionCurve curve;
        const KeyframeTpl<Quaternionf> key = QuatKey(-0.5f, Quaternionf(0, 0, 0, 1), Quaternionf(0, 0, 0, 0), Quaternionf(0, 0, 0, 0));
        curve.curve.Assign(&key, &key + 1);
        clip.m_RotationCurves.push_back(curve);
        clip.m_RotationCurves.push_back(curve);
        // Must exist before the write, as the warning is logged during it.
        LogCapture log;
        WriteClip(clip);
        size_t warnings = 0;
        for (const CapturedLogMessage& message : log.GetMessages())
            warnings += message.message == "Animation Clip early contains negative time keys. This may cause your animation to look wrong, as negative time keys are not supported in compressed animation clips!";
        EXPECT_EQ(1u, warnings);
    });
}

// The first curve has no type and the second an ID, 77777, for which no class is registered. Such
// an ID must survive loading and saving, or a clip made with a class this build lacks would lose
// its binding.
TEST(AnimationClipStored, ClassIDsReadAsTypesOrPlaceholdersAndWriteBackTheSameID)
{
    WithFreshClip([](AnimationClip& source) {
        FloatCurve none;
        FloatCurve unknown;
        unknown.classID = TypeOfClassID(77777);
        source.m_FloatCurves = { none, unknown };
        WithFreshClip([&](AnimationClip& read) {
            const Bytes bytes = WriteClip(source);
            ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) { read.SerializeStreamedRead(reader); });
            ASSERT_EQ(2u, read.m_FloatCurves.size());
            EXPECT_EQ(nullptr, read.m_FloatCurves[0].classID);
            ASSERT_NE(nullptr, read.m_FloatCurves[1].classID);
            EXPECT_STREQ("[UNREGISTERED]", read.m_FloatCurves[1].classID->className);
            // Comparing the whole stream covers the ID itself: if the placeholder record forgot
            // 77777, the rewritten word would differ from the stored one.
            EXPECT_EQ(bytes, WriteClip(read));
        });
    });
}

// A count in the stream that the data cannot hold is refused before
// anything is sized; a lying muscle clip size reserves nothing; dense
// samples that do not match their counts drop the muscle clip.
TEST(AnimationClipStored, CorruptCountsAndSizesAreRefused)
{
    // The word is written at the offset; a curveCount other than 0 also goes into the word after
    // the frame count, and 0 leaves that word as stored.
    struct Case { const char* name; size_t offset; int32_t word; int32_t curveCount; };
    // The dense part's frame count, after the streamed part's two counts.
    const size_t denseFrames = 72 + kMuscleFixedPart + 8;
    // The first two offsets pick a count by its place after the name and flags: 4 + 4 + 2 * 4 = 16
    // is the third count, Euler, and 4 + 4 + 5 * 4 = 28 the sixth, float. The fourth case claims 3
    // frames of 2 curves, thus 6 samples that the stream does not hold.
    const Case cases[] = {
        { "a negative Euler curve count", 4 + 4 + 2 * 4, -1, 0 },
        { "a float curve count past the data", 4 + 4 + 5 * 4, 0x7FFFFFFF, 0 },
        { "a muscle clip size past the data", kEmptyClipHead - 4, int32_t(0xFFFFFFF0u), 0 },
        { "dense frames without samples", denseFrames, 3, 2 },
        { "a negative dense frame count", denseFrames, -1, 0 },
    };
    WithFreshClip([&](AnimationClip& source) {
        // Written once and copied for each case, so one corruption does not carry over into the
        // next.
        const Bytes bytes = WriteClip(source);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            Bytes corrupt = bytes;
            SetWordAt(corrupt, c.offset, c.word);
            if (c.curveCount != 0)
                SetWordAt(corrupt, denseFrames + 4, c.curveCount);
            WithFreshClip([&](AnimationClip& read) {
                LogCapture log(LogCapture::kAllowErrors);
                ReadWith<StreamedReader>(corrupt, [&](StreamedReader& reader) { read.SerializeStreamedRead(reader); });
                EXPECT_TRUE(read.m_EulerCurves.empty());
                EXPECT_TRUE(read.m_FloatCurves.empty());
                // A null block is accepted, since a refused read may have allocated nothing.
                const motus::memory::ChainedAllocator::Block* block = read.GetMuscleClipAllocator().GetFirstBlock();
                if (block != nullptr)
                {
                    // Bounds the reservation by the data present: twice the 1916 bytes plus one
                    // constant. A reader that reserved the claimed size of 0xFFFFFFF0 would ask
                    // for nearly 4 GiB and exceed this by far.
                    EXPECT_LE(block->capacity, 2 * corrupt.size() + sizeof(motus::ClipMuscleConstant));
                }
                // The two dense cases lose the muscle clip with exactly one message. The curve
                // count cases must log something, while the size case asks nothing of the log, its
                // size being just a hint for the reservation.
                if (c.offset == denseFrames)
                {
                    EXPECT_FALSE(read.HasMuscleClip());
                    EXPECT_EQ(1u, log.GetMessages().size());
                }
                else if (c.offset != kEmptyClipHead - 4)
                {
                    EXPECT_FALSE(log.GetMessages().empty());
                }
            });
        }
    });
}

// Grows the stored goal array from 4 to 5 elements and checks that the reader still consumes the
// stream to its end.
TEST(AnimationClipStored, AStaticVectorCountAboveItsCapacityIsReadWholeAndTheSurplusDropped)
{
    WithFreshClip([](AnimationClip& source) {
        Bytes bytes = WriteClip(source);
        // m_GoalArray: after the root xform, look-at position and weights.
        const size_t goals = 72 + 40 + 12 + 16;
        // Confirms that the computed offset, 72 + 40 + 12 + 16 = 140, really is the goal count
        // before anything is changed there.
        ASSERT_EQ(4, WordAt(bytes, goals));
        SetWordAt(bytes, goals, 5);
        Bytes extraGoal(64, 0);
        // Puts 64 zero bytes after the four stored goals, at 140 + 4 + 4 * 64 = 400. The count and
        // the data therefore agree, and what is tested is the capacity, not a truncated stream.
        bytes.insert(bytes.begin() + long(goals + 4 + 4 * 64), extraGoal.begin(), extraGoal.end());
        WithFreshClip([&](AnimationClip& read) {
            // The number of bytes consumed must equal the enlarged size, 1916 + 64 = 1980. If the
            // surplus goal were left unread, the fields after it would be read 64 bytes too early.
            EXPECT_EQ(bytes.size(), ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) { read.SerializeStreamedRead(reader); }));
            ASSERT_TRUE(read.HasMuscleClip() || read.GetMuscleClip() == nullptr);
            EXPECT_EQ(1.0f, read.GetLength());
        });
    });
}

// Older layouts, stored by fixtures that write only the fields that matter:
// the fields they lack keep the clip's defaults.
struct OldFloatCurve
{
    AnimationCurve curve;
    core::string attribute;
    core::string path;
    // -1 stands for no type.
    int32_t classID = -1;

    static const char* GetTypeString() { return "FloatCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(attribute, "attribute");
        transfer.Transfer(path, "path");
        // Stored as a plain integer but named "Type*" in the type tree, which is how the reader
        // learns that the number is a class ID.
        transfer.TransferWithTypeName(classID, "classID", "Type*");
    }
};

// Leaves out the script, customType and isPPtrCurve and stores a class ID in place of typeID.
struct OldGenericBinding
{
    uint32_t path = 0;
    uint32_t attribute = 0;
    int32_t classID = -1;

    static const char* GetTypeString() { return "GenericBinding"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Marks the stored layout as the old one; without it the reader would have no reason to
        // convert classID.
        transfer.SetVersion(1);
        transfer.Transfer(path, "path");
        transfer.Transfer(attribute, "attribute");
        transfer.TransferWithTypeName(classID, "classID", "Type*");
    }
};

// Omits pptrCurveMapping.
struct OldBindingConstant
{
    std::vector<OldGenericBinding> genericBindings;

    static const char* GetTypeString() { return "AnimationClipBindingConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { transfer.Transfer(genericBindings, "genericBindings"); }
};

// One weight is enough to tell the goals apart; the goal's other fields are not stored.
struct OldGoal
{
    float m_WeightT = 0.0f;

    static const char* GetTypeString() { return "HumanGoal"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { transfer.Transfer(m_WeightT, "m_WeightT"); }
};

// Uses a growable vector but stores it under the type name "staticvector", so a fixture can hold
// fewer goals than the clip's fixed array.
struct OldPose
{
    std::vector<OldGoal> m_GoalArray;

    static const char* GetTypeString() { return "HumanPose"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { transfer.TransferWithTypeName(m_GoalArray, "m_GoalArray", "staticvector"); }
};

struct OldMuscleClip
{
    // Set by the test for each case; it selects which conversions the reader applies to this part,
    // independently of the clip's own version.
    int32_t version = 3;
    OldPose m_DeltaPose;
    std::vector<int32_t> m_IndexArray;
    // The two loop flags have opposite defaults, so a loop time that comes back true can have come
    // only from the loop blend.
    bool m_LoopTime = false;
    bool m_LoopBlend = true;

    static const char* GetTypeString() { return "ClipMuscleConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        transfer.Transfer(m_DeltaPose, "m_DeltaPose");
        transfer.TransferWithTypeName(m_IndexArray, "m_IndexArray", "staticvector");
        transfer.Transfer(m_LoopTime, "m_LoopTime");
        transfer.Transfer(m_LoopBlend, "m_LoopBlend");
        transfer.Align();
    }
};

// Nests the old parts in a clip. The same Transfer runs for the type tree generator and for the
// writer, so the tree describes exactly the bytes stored, including whether the optional field is
// there.
struct OldClip
{
    int32_t version = 6;
    bool m_Legacy = false;
    // Decides whether m_AnimationType appears in the tree and the bytes at all, which lets a test
    // tell a missing field from one that holds the default.
    bool storesAnimationType = false;
    int32_t m_AnimationType = 1;
    std::vector<OldFloatCurve> m_FloatCurves;
    // Must be set above 0 by a test that looks at the muscle clip, because HasMuscleClip is false
    // for a size of 0.
    uint32_t m_MuscleClipSize = 0;
    OldMuscleClip m_MuscleClip;
    OldBindingConstant m_ClipBindingConstant;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        transfer.Transfer(m_Legacy, "m_Legacy");
        transfer.Align();
        transfer.Transfer(m_FloatCurves, "m_FloatCurves");
        if (storesAnimationType)
            transfer.Transfer(m_AnimationType, "m_AnimationType");
        transfer.Transfer(m_MuscleClipSize, "m_MuscleClipSize");
        transfer.Transfer(m_MuscleClip, "m_MuscleClip");
        transfer.Transfer(m_ClipBindingConstant, "m_ClipBindingConstant");
    }
};

// Stores the fixture with its type tree under the root type "AnimationClip", reads it into a fresh
// clip by matching the tree, then runs the check. The clip is destroyed when the check returns, so
// the check must not keep a reference to it.
void ReadOldClip(OldClip& old, const std::function<void(AnimationClip&)>& check)
{
    Bytes bytes;
    TypeTree tree;
    StoreFixture(old, "AnimationClip", bytes, tree);
    WithFreshClip([&](AnimationClip& clip) {
        SafeReadClip(clip, tree, bytes);
        check(clip);
    });
}

TEST(AnimationClipSafeRead, TheLegacyFlagFollowsTheOldAnimationType)
{
    struct Case { int32_t version; bool stored; int32_t type; bool storedLegacy; bool legacy; };
    // At version 5 the animation type decides and the stored flag is ignored: type 2 gives false
    // although true was stored, and with no type stored the clip is legacy although false was
    // stored. At version 6 the flag is taken as it is.
    const Case cases[] = {
        { 5, true, 2, true, false },
        { 5, false, 1, false, true },
        { 6, false, 1, false, false },
        { 6, false, 1, true, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " type " << c.type << (c.stored ? " stored" : ""));
        OldClip old;
        old.version = c.version;
        old.storesAnimationType = c.stored;
        old.m_AnimationType = c.type;
        old.m_Legacy = c.storedLegacy;
        ReadOldClip(old, [&](AnimationClip& clip) { EXPECT_EQ(c.legacy, clip.m_Legacy); });
    }
}

TEST(AnimationClipSafeRead, VersionFourRenamesTheAnimatorsOldRootMotionCurves)
{
    struct Case { int32_t version; int32_t classID; const char* attribute; const char* expected; };
    // The first two rows are renamed; each of the others departs in one point: another class, a
    // longer attribute or a newer version. "MotionT.xy" shows that the whole name has to match,
    // not just its beginning.
    const Case cases[] = {
        { 4, 95, "MotionQ.w", "RootQ.w" },
        { 4, 95, "MotionT.x", "RootT.x" },
        { 4, 212, "MotionQ.w", "MotionQ.w" },
        { 4, 95, "MotionT.xy", "MotionT.xy" },
        { 5, 95, "MotionQ.w", "MotionQ.w" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.version << " " << c.classID << " " << c.attribute);
        OldClip old;
        old.version = c.version;
        OldFloatCurve curve;
        curve.attribute = c.attribute;
        curve.classID = c.classID;
        old.m_FloatCurves.push_back(curve);
        ReadOldClip(old, [&](AnimationClip& clip) {
            ASSERT_EQ(1u, clip.m_FloatCurves.size());
            EXPECT_EQ(c.expected, clip.m_FloatCurves[0].attribute);
        });
    }
}

TEST(AnimationClipSafeRead, AVersionOneBindingTakesItsTypeFromTheClassID)
{
    struct Case { int32_t classID; int32_t typeID; };
    // No type must stay no type, and an ID must pass through unchanged. The attribute, 9 in both
    // rows, shows that the fields shared by both layouts still arrive.
    const Case cases[] = { { -1, -1 }, { 95, 95 } };
    for (const Case& c : cases)
    {
        OldClip old;
        OldGenericBinding binding;
        binding.attribute = 9;
        binding.classID = c.classID;
        old.m_ClipBindingConstant.genericBindings.push_back(binding);
        ReadOldClip(old, [&](AnimationClip& clip) {
            ASSERT_EQ(1u, clip.m_ClipBindingConstant.genericBindings.size());
            EXPECT_EQ(9u, clip.m_ClipBindingConstant.genericBindings[0].attribute);
            EXPECT_EQ(c.typeID, clip.m_ClipBindingConstant.genericBindings[0].typeID);
        });
    }
}

TEST(AnimationClipSafeRead, OldMuscleClipsTakeTheLoopBlendAndMoveTheIndexArray)
{
    struct Case { int32_t version; bool loopTime; bool moved; };
    // Just version 1 takes the loop time from the blend flag; versions 1 and 2 both have their
    // index array moved; version 3 is read as stored.
    const Case cases[] = { { 1, true, true }, { 2, false, true }, { 3, false, false } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        OldClip old;
        // Any size above 0 would do; it makes GetMuscleClip return the clip that was read.
        old.m_MuscleClipSize = 4096;
        old.m_MuscleClip.version = c.version;
        // Each element holds its own index, so a value found after the read tells which element it
        // came from.
        for (int32_t i = 0; i < motus::kClipIndexArrayCount; ++i)
            old.m_MuscleClip.m_IndexArray.push_back(i);
        // Two goals for an array of at least three: the third must keep its default weight of 0.
        old.m_MuscleClip.m_DeltaPose.m_GoalArray = { OldGoal{ 0.25f }, OldGoal{ 0.5f } };
        ReadOldClip(old, [&](AnimationClip& clip) {
            const motus::ClipMuscleConstant* muscle = clip.GetMuscleClip();
            ASSERT_NE(nullptr, muscle);
            EXPECT_EQ(c.loopTime, muscle->m_LoopTime);
            EXPECT_EQ(47, muscle->m_IndexArray[47]);
            EXPECT_EQ(50, muscle->m_IndexArray[50]);
            // When moved, element 51 holds 48 and element 160 holds 157: from 51 on the entries
            // lie three places further along, and the old last three fall off the end. Elements 47
            // and 50 are the same in either case.
            EXPECT_EQ(c.moved ? 48 : 51, muscle->m_IndexArray[51]);
            EXPECT_EQ(c.moved ? 157 : 160, muscle->m_IndexArray[160]);
            EXPECT_EQ(0.25f, muscle->m_DeltaPose.m_GoalArray[0].m_WeightT);
            EXPECT_EQ(0.5f, muscle->m_DeltaPose.m_GoalArray[1].m_WeightT);
            EXPECT_EQ(0.0f, muscle->m_DeltaPose.m_GoalArray[2].m_WeightT);
        });
    }
}

TEST(AnimationClipRange, CoversTheCurvesTheHeldSpriteAndTheFiniteEvents)
{
    struct Case { const char* name; float spriteStop; float eventTime; float start; float stop; };
    // A stop or time of -1 means that the clip gets no sprite curve or no event. The sprite's last
    // key at 2 s is held for one sample at 30 per second, hence 2 + 1/30. An event by itself gives
    // an empty range at its own time, (3, 3), not one starting at 0.
    const Case cases[] = {
        { "no data", -1.0f, -1.0f, 0.0f, 1.0f },
        { "a sprite curve ending at 2 s", 2.0f, -1.0f, 0.0f, 2.0f + 1.0f / 30.0f },
        { "an event at 3 s", -1.0f, 3.0f, 3.0f, 3.0f },
        { "an event at infinity", 2.0f, kInf, 0.0f, 2.0f + 1.0f / 30.0f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WithFreshClip([&](AnimationClip& clip) {
            // Keeps the muscle clip out of the range, so the result depends on the curves and
            // events alone.
            clip.m_Legacy = true;
            clip.m_SampleRate = 30.0f;
            if (c.spriteStop >= 0.0f)
            {
                PPtrCurve sprite;
                sprite.curve.push_back(PPtrKeyframe{ 0.0f, PPtr<Object>() });
                sprite.curve.push_back(PPtrKeyframe{ c.spriteStop, PPtr<Object>() });
                clip.m_PPtrCurves.push_back(sprite);
            }
            if (c.eventTime >= 0.0f)
            {
                AnimationEvent event;
                event.time = c.eventTime;
                clip.m_Events.push_back(event);
            }
            // The first call caches its result, so the curves and events have to be in place
            // before it.
            const std::pair<float, float> range = clip.GetRange();
            EXPECT_EQ(c.start, range.first);
            EXPECT_EQ(c.stop, range.second);
        });
    }
}

// First checks a clip without a muscle clip, whose length is 0, then fills a created one by hand.
TEST(AnimationClipRuntime, SpeedsLengthAndBindingValueCountsComeFromTheMuscleClip)
{
    WithFreshClip([](AnimationClip& clip) {
        EXPECT_EQ(0.0f, clip.GetLength());
        EXPECT_FALSE(clip.HasMuscleClip());
        motus::ClipMuscleConstant* muscle = clip.CreateMuscleClip(2048);
        ASSERT_NE(nullptr, muscle);
        muscle->m_StartTime = 0.5f;
        muscle->m_StopTime = 2.0f;
        muscle->m_AverageSpeed = motus::float4{ 3.0f, 0.0f, 4.0f, 0.0f };
        muscle->m_AverageAngularSpeed = 2.0f;
        EXPECT_TRUE(clip.HasMuscleClip());
        EXPECT_EQ(1.5f, clip.GetLength());
        // The average speed (3, 0, 4) has length 5, and 5 times the angular speed of 2 gives 10.
        EXPECT_EQ(10.0f, clip.GetApparentSpeed());
        EXPECT_EQ(1u, clip.GetClipInstanceIDs().size());
        EXPECT_EQ(clip.GetInstanceID(), clip.GetClipInstanceIDs()[0]);
    });
    // Indexed by attribute: 0 and 5 lie on either side of the transform attributes and count as a
    // single value.
    const int32_t counts[] = { 1, 3, 4, 3, 3, 1 };
    for (uint32_t attribute = 0; attribute < 6; ++attribute)
        EXPECT_EQ(counts[attribute], TransformBindingValueCount(attribute)) << attribute;
}

// "OnDidModifyMotion" heard by the clips that use another; no clip has a
// handler of its own, so the test's is added and the handler table
// resolved anew.
static int32_t g_ModifyMotionHeard = 0;

TEST(AnimationClipUsers, ARenameTellsTheUsersOnlyWhenTheNameChanged)
{
    // A static local is initialised once per process, so running the test again does not register
    // a second callback and count each message twice. The callback stays registered after the
    // test.
    static const bool s_Registered = [] {
        MessageHandler& handler = GetMessageHandler();
        handler.RegisterMessageCallback(*AnimationClip::GetStaticTypeRecord(), EngineMessages::OnDidModifyMotion,
            [](Object*, int32_t, const MessageData&) { ++g_ModifyMotionHeard; }, nullptr);
        // Has to follow the registration, as the table resolved earlier does not contain the new
        // callback.
        handler.ResolveCallbacks();
        return true;
    }();
    ASSERT_TRUE(s_Registered);
    WithFreshClip([](AnimationClip& user) {
        // Declared outside the inner clip's scope on purpose: destroying that clip sends its users
        // a message, so the list and the user must still exist then.
        UserLinkList users(&user);
        WithFreshClip([&](AnimationClip& clip) {
            clip.SetName("Run");
            clip.AddObjectUser(users);
            // Reset after the first naming and the linking, so that the counts below come from the
            // two renames alone.
            g_ModifyMotionHeard = 0;
            clip.SetName("Run");
            EXPECT_EQ(0, g_ModifyMotionHeard);
            clip.SetName("Walk");
            EXPECT_EQ(1, g_ModifyMotionHeard);
        });
    });
}
}

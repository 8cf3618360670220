/*
 * Turns an authored clip, whose curves carry keys, dense samples or sprites, into an AnimationClip
 * in one of two forms. WriteLegacyClip copies the curves into the clip's lists by kind, while
 * CompileClip packs them into a muscle clip with generic bindings. There PartOf sorts every curve
 * into the streamed, dense or constant part, and that order numbers the curves, so bindings,
 * layout, end values and data must all be produced in it. CompileClip gathers the arrays in
 * vectors first, then copies them into the clip's own allocator and measures the result last.
 */
#include "tools/DataBuilder/ClipAuthoring.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include "Runtime/Animation/Binding/GenericAnimationBindingCache.h"
#include "Runtime/Animation/Clips/Muscle/ClipMuscleConstant.h"
#include "Runtime/Animation/Motus/Names/BuiltinBindingNames.h"
#include "Runtime/Animation/Motus/ValueArray/ValueType.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/Animation/ParticleSystemPropertyBinding.h"
#include "Runtime/Rendering/Sprites/SpriteRendererAnimationBinding.h"

namespace
{
// Generic binding attributes of the transform channels.
const uint32_t kPositionAttribute = 1;
const uint32_t kRotationAttribute = 2;
const uint32_t kScaleAttribute = 3;
const uint32_t kEulerAttribute = 4;

// The values give the order in which CompileClip walks the parts and so numbers the curves. With 3
// streamed, 4 dense and 1 constant values, the indices are 0..2, 3..6 and 7.
enum ClipPart
{
    kStreamedPart,
    kDensePart,
    kConstantPart,
    kPartCount
};

// Bindings hold paths and attribute names as this CRC of their bytes, without the terminator. A
// name therefore has to match exactly, letter case included.
uint32_t HashText(const core::string& text)
{
    return CRCDone(CRCFeed(CRCBegin(), text.c_str(), text.size()));
}

// A float curve on the Animator that names one of its own channels
// ("MotionT.x" ... "RootQ.w", the goals, the muscles) drives that channel:
// its slot, else -1.
int32_t AnimatorChannelSlot(const AuthoredCurve& curve)
{
    if (curve.kind != AuthoredCurve::kFloat || curve.classID != &TypeRecords::Animator)
        return -1;
    // Called before every lookup, so the names are there whichever curve comes first.
    motus::BuildBuiltinBindingNames();
    return motus::FindBuiltinBindingSlot(HashText(curve.attribute));
}

// These kinds are bound to the Transform by a fixed attribute number; the others, floats and
// sprites, are bound by the hash of their attribute name.
bool IsTransformKind(AuthoredCurve::Kind kind)
{
    return kind == AuthoredCurve::kPosition || kind == AuthoredCurve::kRotation || kind == AuthoredCurve::kEuler || kind == AuthoredCurve::kScale;
}

// Callers check IsTransformKind first, because a float or sprite curve would come out here as
// Euler angles.
uint32_t TransformAttribute(AuthoredCurve::Kind kind)
{
    switch (kind)
    {
        case AuthoredCurve::kPosition:
            return kPositionAttribute;
        case AuthoredCurve::kRotation:
            return kRotationAttribute;
        case AuthoredCurve::kScale:
            return kScaleAttribute;
        default:
            return kEulerAttribute;
    }
}

// Euler curves share the float type with plain floats and sprites, although they carry three
// values.
uint32_t ValueTypeOf(AuthoredCurve::Kind kind)
{
    switch (kind)
    {
        case AuthoredCurve::kPosition:
            return motus::kPositionType;
        case AuthoredCurve::kRotation:
            return motus::kQuaternionType;
        case AuthoredCurve::kScale:
            return motus::kScaleType;
        default:
            return motus::kFloatType;
    }
}

// Every key holds the first key's values with flat slopes.
bool IsSingleValued(const AuthoredCurve& curve)
{
    // The comparison is exact, and one slope other than zero is enough to refuse the curve, even
    // if it has a single key. A curve without keys is refused too, because CompileClip reads
    // keys[0] of every constant curve.
    const int32_t count = AuthoredValueCount(curve.kind);
    for (const AuthoredKey& key : curve.keys)
        for (int32_t v = 0; v < count; ++v)
            if (key.value[v] != curve.keys[0].value[v] || key.inSlope[v] != 0.0f || key.outSlope[v] != 0.0f)
                return false;
    return !curve.keys.empty();
}

ClipPart PartOf(const AuthoredCurve& curve)
{
    // Samples take precedence: a curve that has both samples and keys is compiled from its samples
    // alone.
    if (!curve.samples.empty())
        return kDensePart;
    if (curve.kind != AuthoredCurve::kSprite && IsSingleValued(curve))
        return kConstantPart;
    // Sprite curves without samples land here even with a single sprite, since their values are
    // rows of the object list. So does a curve with no data at all, which adds no keys but still
    // takes up its curve indices.
    return kStreamedPart;
}

// Value v of the curve where it starts and where it stops (a sprite curve's
// row in the object list from firstRow on).
motus::ValueDelta EndValues(const AuthoredCurve& curve, int32_t v, size_t firstRow)
{
    // Three sprites listed from row 5 on give 5 and 7; an empty list gives the first row twice.
    if (curve.kind == AuthoredCurve::kSprite)
        return { float(firstRow), float(firstRow + (curve.sprites.empty() ? 0 : curve.sprites.size() - 1)) };
    if (!curve.samples.empty())
    {
        const size_t values = size_t(AuthoredValueCount(curve.kind));
        // Samples are stored frame after frame, so the last frame begins one frame's width before
        // the end. With 3 values and 12 samples, value 1 starts at samples[1] and stops at
        // samples[12 - 3 + 1] = samples[10].
        return { curve.samples[size_t(v)], curve.samples[curve.samples.size() - values + size_t(v)] };
    }
    if (curve.keys.empty())
        return {};
    return { curve.keys.front().value[v], curve.keys.back().value[v] };
}

// One key of a streamed frame: the curve's cubic from the frame's time on.
struct StreamedKey
{
    float time;
    uint32_t curve;
    // Highest power first: c0 * d^3 + c1 * d^2 + c2 * d + c3, so the last entry is the value at
    // the key's own time.
    float coefficients[4];
};

// The Hermite segment from a to b in powers of d = t - a.time.
void AddSegments(const AuthoredCurve& curve, int32_t value, uint32_t curveIndex, std::vector<StreamedKey>& keys)
{
    for (size_t i = 0; i < curve.keys.size(); ++i)
    {
        const AuthoredKey& a = curve.keys[i];
        // Starts as a constant. The last key has no segment after it and stays that way, so the
        // curve holds its final value.
        StreamedKey key = { a.time, curveIndex, { 0.0f, 0.0f, 0.0f, a.value[value] } };
        if (i + 1 < curve.keys.size())
        {
            const AuthoredKey& b = curve.keys[i + 1];
            // Keys must be in rising order of time with no two alike, because the coefficients are
            // divided by powers of dt.
            const float dt = b.time - a.time;
            // Slopes are per second; multiplied by dt they become tangents over the whole segment,
            // which is the form the two formulas below use.
            const float m0 = a.outSlope[value] * dt;
            const float m1 = b.inSlope[value] * dt;
            const float p0 = a.value[value];
            const float p1 = b.value[value];
            key.coefficients[0] = (2.0f * p0 + m0 - 2.0f * p1 + m1) / (dt * dt * dt);
            key.coefficients[1] = (-3.0f * p0 - 2.0f * m0 + 3.0f * p1 - m1) / (dt * dt);
            // The plain slope and not m0, since the polynomial runs in seconds from the key.
            key.coefficients[2] = a.outSlope[value];
        }
        keys.push_back(key);
    }
}

// Frames of keys grouped by time, then the empty end frame.
std::vector<uint32_t> StreamedWords(std::vector<StreamedKey> keys)
{
    // The sort is stable so that keys of equal time stay in the order they were added, which is by
    // rising curve index.
    std::stable_sort(keys.begin(), keys.end(), [](const StreamedKey& a, const StreamedKey& b) { return a.time < b.time; });
    std::vector<uint32_t> words;
    // Stores the float's bit pattern and does not convert the number: 1.0 becomes 0x3F800000.
    const auto word = [](float value) {
        uint32_t bits;
        memcpy(&bits, &value, 4);
        return bits;
    };
    // A frame is its time, its key count and then five words for each key, so two keys at one time
    // take 2 + 2 * 5 = 12 words. Only keys with exactly equal times share a frame.
    for (size_t first = 0; first < keys.size();)
    {
        size_t last = first;
        while (last < keys.size() && keys[last].time == keys[first].time)
            ++last;
        words.push_back(word(keys[first].time));
        words.push_back(uint32_t(last - first));
        for (size_t k = first; k < last; ++k)
        {
            words.push_back(keys[k].curve);
            for (float coefficient : keys[k].coefficients)
                words.push_back(word(coefficient));
        }
        first = last;
    }
    // The end frame lies at infinity, later than any finite key time. It is written even when
    // there are no keys, so the streamed data has at least two words.
    words.push_back(word(std::numeric_limits<float>::infinity()));
    words.push_back(0);
    return words;
}

// Copies the values into memory from the allocator and sets the count and pointer that go with it.
// The bytes are copied as they are, so T must be plain data. An empty vector succeeds with a count
// of 0 and leaves the pointer alone; false means that the allocator gave no memory.
template<class T>
bool FillBlobArray(motus::memory::Allocator& allocator, const std::vector<T>& values, uint32_t& count, OffsetPtr<T>& data)
{
    count = uint32_t(values.size());
    if (values.empty())
        return true;
    T* target = static_cast<T*>(allocator.Allocate(values.size() * sizeof(T), alignof(T)));
    if (target == nullptr)
        return false;
    memcpy(static_cast<void*>(target), values.data(), values.size() * sizeof(T));
    data.Reset(target);
    return true;
}

// Rounds the offset up to the alignment and returns the end of the block, not its start: Place(10,
// 8, 4) starts the block at 12 and returns 20.
size_t Place(size_t offset, size_t size, size_t alignment)
{
    return (offset + alignment - 1) / alignment * alignment + size;
}

// The bytes a reader carves for the constant, in its reading order.
uint32_t MeasureMuscleClip(const motus::ClipMuscleConstant& constant)
{
    // Reads the array counts, so the arrays must be filled before this is called. The order of the
    // steps matters, since the padding before each block depends on where the previous one ended.
    const motus::Clip& clip = *constant.m_Clip;
    size_t size = Place(0, sizeof(motus::ClipMuscleConstant), 16);
    size = Place(size, sizeof(motus::Clip), 8);
    size = Place(size, clip.m_StreamedClip.dataSize * sizeof(uint32_t), 4);
    size = Place(size, clip.m_DenseClip.m_SampleArraySize * sizeof(float), 4);
    size = Place(size, clip.m_ConstantClip.dataSize * sizeof(float), 4);
    size = Place(size, sizeof(motus::ValueArrayConstant), 8);
    size = Place(size, clip.m_Binding->m_Count * sizeof(motus::ValueConstant), 4);
    size = Place(size, constant.m_ValueArrayDeltaCount * sizeof(motus::ValueDelta), 4);
    return uint32_t(size);
}
}

AuthoredKey AuthoredVectorKey(float time, float x, float y, float z)
{
    // The slopes are zero, so a curve of such keys eases in and out of each one. The fourth value
    // is 0 as well, which suits kinds of up to three values but not a quaternion.
    return AuthoredKey{ time, { x, y, z, 0.0f }, {}, {} };
}

AuthoredCurve AuthoredKeyedCurve(AuthoredCurve::Kind kind, std::vector<AuthoredKey> keys, const char* path)
{
    // Attribute and class keep their defaults. Transform curves need neither for their binding;
    // for a float curve the caller has to set both.
    AuthoredCurve curve;
    curve.kind = kind;
    curve.path = path;
    curve.keys = std::move(keys);
    return curve;
}

int32_t AuthoredValueCount(AuthoredCurve::Kind kind)
{
    // The width of a transform curve comes from the animation runtime's own count, so authored
    // samples and bindings agree on it. Floats and sprites have one value.
    return IsTransformKind(kind) ? TransformBindingValueCount(TransformAttribute(kind)) : 1;
}

std::pair<float, float> AuthoredCurveRange(const AuthoredCurve& curve, float sampleRate)
{
    if (!curve.samples.empty())
    {
        // n frames span n - 1 intervals starting at time 0: 31 frames at 30 per second end at 1
        // second.
        const size_t frames = curve.samples.size() / size_t(AuthoredValueCount(curve.kind));
        return std::make_pair(0.0f, float(frames - 1) / sampleRate);
    }
    // The last sprite is shown for one more frame: at 10 frames per second a last sprite at 0.5
    // ends the curve at 0.6. First and last are taken by position, so sprites, like the keys
    // below, must be in order of time.
    if (!curve.sprites.empty())
        return std::make_pair(curve.sprites.front().first, curve.sprites.back().first + 1.0f / sampleRate);
    if (!curve.keys.empty())
        return std::make_pair(curve.keys.front().time, curve.keys.back().time);
    return std::make_pair(0.0f, 0.0f);
}

std::pair<float, float> AuthoredClipRange(const AuthoredClip& authored)
{
    // With the range inside out, the first curve or event replaces both ends. If nothing does,
    // start stays above stop, which the test at the end recognises.
    float start = std::numeric_limits<float>::infinity();
    float stop = -start;
    for (const AuthoredCurve& curve : authored.curves)
    {
        const std::pair<float, float> range = AuthoredCurveRange(curve, authored.sampleRate);
        start = std::min(start, range.first);
        stop = std::max(stop, range.second);
    }
    // An infinite event time would stretch the clip without end, so events that are not finite are
    // passed over.
    for (const AnimationEvent& event : authored.events)
        if (std::isfinite(event.time))
        {
            start = std::min(start, event.time);
            stop = std::max(stop, event.time);
        }
    // No curve and no usable event: the clip gets a length of one second. A curve without data
    // does not lead here, as it counts as 0 to 0.
    if (start > stop)
        return std::make_pair(0.0f, 1.0f);
    return std::make_pair(start, stop);
}

// Curves are added to whatever lists the clip already has, so it should come in without any; the
// events are replaced.
void WriteLegacyClip(const AuthoredClip& authored, AnimationClip& clip)
{
    clip.SetName(authored.name.c_str());
    clip.m_Legacy = true;
    clip.m_SampleRate = authored.sampleRate;
    clip.m_WrapMode = authored.wrapMode;
    clip.m_Compressed = authored.compressed;
    for (const AuthoredCurve& curve : authored.curves)
    {
        // Sprite curves hold object references in place of numbers, so they are finished here and
        // skip the conversion to keys below.
        if (curve.kind == AuthoredCurve::kSprite)
        {
            PPtrCurve sprites;
            sprites.attribute = curve.attribute;
            sprites.path = curve.path;
            sprites.classID = curve.classID;
            for (const auto& sprite : curve.sprites)
                sprites.curve.push_back(PPtrKeyframe{ sprite.first, sprite.second });
            clip.m_PPtrCurves.push_back(sprites);
            continue;
        }
        std::vector<AuthoredKey> keys = curve.keys;
        const size_t valueCount = size_t(AuthoredValueCount(curve.kind));
        // The legacy form has no dense part, so every frame becomes a key: frame 15 at 30 per
        // second is a key at 0.5. The loop reads valueCount samples for each frame, so their
        // number must be a multiple of it.
        for (size_t frame = 0; frame * valueCount < curve.samples.size(); ++frame)
        {
            // Zeroed, so keys made from samples have flat slopes.
            AuthoredKey key = {};
            key.time = float(frame) / authored.sampleRate;
            for (size_t v = 0; v < valueCount; ++v)
                key.value[v] = curve.samples[frame * valueCount + v];
            keys.push_back(key);
        }
        switch (curve.kind)
        {
            case AuthoredCurve::kRotation:
            {
                QuaternionCurve rotation;
                rotation.path = curve.path;
                for (const AuthoredKey& key : keys)
                {
                    KeyframeTpl<Quaternionf> k;
                    k.time = key.time;
                    k.value = Quaternionf(key.value[0], key.value[1], key.value[2], key.value[3]);
                    k.inSlope = Quaternionf(key.inSlope[0], key.inSlope[1], key.inSlope[2], key.inSlope[3]);
                    k.outSlope = Quaternionf(key.outSlope[0], key.outSlope[1], key.outSlope[2], key.outSlope[3]);
                    rotation.curve.AddKey(k);
                }
                clip.m_RotationCurves.push_back(rotation);
                break;
            }
            case AuthoredCurve::kFloat:
            {
                FloatCurve value;
                value.attribute = curve.attribute;
                value.path = curve.path;
                // A float curve can drive any component, so it carries class and attribute. The
                // transform curves need just a path, because the list they are in tells the
                // property.
                value.classID = curve.classID;
                for (const AuthoredKey& key : keys)
                {
                    Keyframe k(key.time, key.value[0]);
                    k.inSlope = key.inSlope[0];
                    k.outSlope = key.outSlope[0];
                    value.curve.AddKey(k);
                }
                clip.m_FloatCurves.push_back(value);
                break;
            }
            // Position, scale and Euler curves, all of three values; sprites have already left the
            // loop.
            default:
            {
                Vector3Curve vector;
                vector.path = curve.path;
                for (const AuthoredKey& key : keys)
                {
                    KeyframeTpl<Vector3f> k;
                    k.time = key.time;
                    k.value = Vector3f(key.value[0], key.value[1], key.value[2]);
                    k.inSlope = Vector3f(key.inSlope[0], key.inSlope[1], key.inSlope[2]);
                    k.outSlope = Vector3f(key.outSlope[0], key.outSlope[1], key.outSlope[2]);
                    vector.curve.AddKey(k);
                }
                // A reference, so that the curve is added to the clip's own list and not to a
                // copy.
                AnimationClip::Vector3Curves& target = curve.kind == AuthoredCurve::kPosition ? clip.m_PositionCurves
                    : curve.kind == AuthoredCurve::kScale                                 ? clip.m_ScaleCurves
                                                                                           : clip.m_EulerCurves;
                target.push_back(vector);
                break;
            }
        }
    }
    clip.m_Events.assign(authored.events.begin(), authored.events.end());
}

// Returns false after logging the reason. By then the clip may already have its name, rate and
// bindings, so after a failure the caller must treat it as half written.
bool CompileClip(const AuthoredClip& authored, AnimationClip& clip)
{
    clip.SetName(authored.name.c_str());
    clip.m_Legacy = false;
    clip.m_SampleRate = authored.sampleRate;
    clip.m_WrapMode = authored.wrapMode;
    motus::ClipMuscleConstant* constant = clip.CreateMuscleClip(0);
    if (constant == nullptr)
    {
        ErrorString(FormatStringTemp("Clip '%s': no memory for its muscle clip", authored.name.c_str()).c_str());
        return false;
    }
    float start = std::numeric_limits<float>::infinity();
    float stop = -start;
    // -1 means that no curve with samples has been seen yet; from the first one on, this is the
    // frame count the others must match.
    int32_t denseFrames = -1;
    for (const AuthoredCurve& curve : authored.curves)
    {
        const size_t values = size_t(AuthoredValueCount(curve.kind));
        // The dense part is one table with a single frame count. A position curve of 30 samples
        // has 10 frames, so a float curve beside it must have exactly 10 samples.
        if (!curve.samples.empty() && (curve.samples.size() % values != 0 || (denseFrames >= 0 && size_t(denseFrames) != curve.samples.size() / values)))
        {
            ErrorString(FormatStringTemp("Clip '%s': the samples of curve '%s' do not fill whole frames of the clip's dense part", authored.name.c_str(), curve.path.c_str()).c_str());
            return false;
        }
        if (!curve.samples.empty())
            denseFrames = int32_t(curve.samples.size() / values);
        const std::pair<float, float> range = AuthoredCurveRange(curve, authored.sampleRate);
        start = std::min(start, range.first);
        stop = std::max(stop, range.second);
    }
    // Without curves both ends are still infinite and get the range 0 to 1. Events do not count
    // here, unlike in AuthoredClipRange.
    if (authored.curves.empty())
    {
        start = 0.0f;
        stop = 1.0f;
    }

    // Curves in part order; the bindings follow them.
    std::vector<StreamedKey> streamed;
    // Filled after the binding loop, frame by frame, with the curves in the same authored order so
    // that the indices agree. A position and a float make 4 values a frame, so the float of frame
    // 2 is at 2 * 4 + 3 = 11.
    std::vector<float> dense;
    std::vector<float> constants;
    std::vector<motus::ValueConstant> layout;
    std::vector<motus::ValueDelta> ends;
    // Numbers the curves separately within each value type: position, float, position get 0, 0 and
    // 1.
    uint32_t typedIndex[motus::kNoneType + 1] = {};
    uint32_t curveIndex = 0;
    uint32_t streamedCurves = 0;
    uint32_t denseCurves = 0;
    AnimationClipBindingConstant& bindings = clip.m_ClipBindingConstant;
    // Cleared because the loop appends, and because the rows of the sprite mapping must count from
    // 0.
    bindings.genericBindings.clear();
    bindings.pptrCurveMapping.clear();
    // The part is the outer loop, so the curves come out grouped by part and keep their authored
    // order within it.
    for (int32_t part = 0; part < kPartCount; ++part)
        for (const AuthoredCurve& curve : authored.curves)
        {
            if (PartOf(curve) != part)
                continue;
            const int32_t values = AuthoredValueCount(curve.kind);
            GenericBinding binding = {};
            binding.path = HashText(curve.path);
            binding.attribute = IsTransformKind(curve.kind) ? TransformAttribute(curve.kind) : HashText(curve.attribute);
            binding.typeID = IsTransformKind(curve.kind) ? TypeRecords::Transform.classID : ClassIDOfType(curve.classID);
            binding.isPPtrCurve = curve.kind == AuthoredCurve::kSprite;
            // A sprite goes through the renderer's own binding (its setter),
            // as the animation module names it.
            if (binding.isPPtrCurve && curve.classID == &TypeRecords::SpriteRenderer &&
                SpriteRendererAnimationBinding().GenerateBinding(curve.attribute, true, binding))
                binding.customType = kBindSpriteRendererSprite;
            // The clip's index array maps an animator channel to its curve.
            if (const int32_t slot = AnimatorChannelSlot(curve); slot >= 0 && slot < motus::kClipIndexArrayCount)
            {
                binding.customType = kBindAnimatorChannel;
                // curveIndex still stands at this curve's first value, since the loop over the
                // values has not yet advanced it. A channel curve is a float, so that value is its
                // only one.
                constant->m_IndexArray[slot] = int32_t(curveIndex);
            }
            // A particle system's values go through its own binding, by the
            // path's hash.
            if (curve.kind == AuthoredCurve::kFloat && curve.classID == &TypeRecords::ParticleSystem)
                binding.customType = kBindParticleSystem;
            // One binding and one layout entry for each curve, but one end value and one curve
            // index for each value: a position adds 1 binding and 3 end values.
            bindings.genericBindings.push_back(binding);
            const uint32_t type = ValueTypeOf(curve.kind);
            layout.push_back(motus::ValueConstant{ binding.attribute, type, typedIndex[type]++ });
            for (int32_t v = 0; v < values; ++v, ++curveIndex)
            {
                // The mapping's size is the row of the curve's first sprite only until the loop
                // below adds the sprites, so the end values are taken first.
                ends.push_back(EndValues(curve, v, bindings.pptrCurveMapping.size()));
                if (part == kStreamedPart && curve.kind == AuthoredCurve::kSprite)
                    for (const auto& sprite : curve.sprites)
                    {
                        // Only the constant term is set, so the row holds unchanged until the next
                        // sprite's time. The size is read before the sprite is added, which makes
                        // it that sprite's own row.
                        streamed.push_back(StreamedKey{ sprite.first, curveIndex, { 0.0f, 0.0f, 0.0f, float(bindings.pptrCurveMapping.size()) } });
                        bindings.pptrCurveMapping.push_back(sprite.second);
                    }
                else if (part == kStreamedPart)
                    AddSegments(curve, v, curveIndex, streamed);
                else if (part == kConstantPart)
                    constants.push_back(curve.keys[0].value[v]);
                streamedCurves += part == kStreamedPart;
                denseCurves += part == kDensePart;
            }
        }
    // Dense samples frame after frame: every dense curve's value of frame f.
    for (int32_t frame = 0; frame < denseFrames; ++frame)
        for (const AuthoredCurve& curve : authored.curves)
            if (PartOf(curve) == kDensePart)
                for (int32_t v = 0; v < AuthoredValueCount(curve.kind); ++v)
                    dense.push_back(curve.samples[size_t(frame) * size_t(AuthoredValueCount(curve.kind)) + size_t(v)]);

    motus::memory::Allocator& allocator = clip.GetMuscleClipAllocator();
    motus::Clip& compiled = *constant->m_Clip;
    compiled.m_StreamedClip.curveCount = streamedCurves;
    // denseFrames is still -1 when no curve has samples; the clip then gets 0 frames.
    compiled.m_DenseClip.m_FrameCount = denseFrames > 0 ? denseFrames : 0;
    compiled.m_DenseClip.m_CurveCount = denseCurves;
    compiled.m_DenseClip.m_SampleRate = authored.sampleRate;
    compiled.m_DenseClip.m_BeginTime = 0.0f;
    // The chain stops at the first array that finds no memory and leaves the later ones unfilled,
    // which is why the clip is given up as a whole.
    const bool filled = FillBlobArray(allocator, StreamedWords(streamed), compiled.m_StreamedClip.dataSize, compiled.m_StreamedClip.data)
        && FillBlobArray(allocator, dense, compiled.m_DenseClip.m_SampleArraySize, compiled.m_DenseClip.m_SampleArray)
        && FillBlobArray(allocator, constants, compiled.m_ConstantClip.dataSize, compiled.m_ConstantClip.data)
        && FillBlobArray(allocator, layout, compiled.m_Binding->m_Count, compiled.m_Binding->m_ValueArray)
        && FillBlobArray(allocator, ends, constant->m_ValueArrayDeltaCount, constant->m_ValueArrayDelta);
    if (!filled)
    {
        ErrorString(FormatStringTemp("Clip '%s': no memory for its muscle clip", authored.name.c_str()).c_str());
        return false;
    }
    constant->m_StartTime = start;
    constant->m_StopTime = stop;
    constant->m_LoopTime = authored.wrapMode == 2;
    // Comes after the arrays are in place, as the size is worked out from their counts.
    clip.m_MuscleClipSize = MeasureMuscleClip(*constant);
    clip.m_Events.assign(authored.events.begin(), authored.events.end());
    return true;
}

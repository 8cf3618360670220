/*
 * Gives script code its transform: most members convert their arguments, make one internal call
 * and convert the result back, while the engine holds the actual placement. Small helpers share
 * that conversion for vectors, rotations, matrices and space conversions. Euler angles, direction
 * vectors, Translate, most of Rotate and the moving part of RotateAround are worked out here from
 * the position and rotation properties. Children are walked by a nested enumerator that goes back
 * to the transform at every step. Each internal call object is a function-local static, built on
 * first use from a name that has to match the native registration. The registration function at
 * the end lists what script code can reach.
 */
#include "Scripts/Engine/Transform.h"

#include <bit>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptImage.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptConstruction.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Logging/Debug.h"

namespace TarvoEngine
{
    // Walks the children by index, reading the child count at every step: a
    // child removed during the walk ends it early.
    class Transform::Enumerator : public ScriptObject, public IEnumerator
    {
        TARVO_CLASS_NAMED(Enumerator, ScriptObject, "Enumerator", "", kEngineImage, IEnumerator)
    public:
        // The index keeps its start value of -1, so MoveNext has to come before the first
        // get_Current.
        void Ctor(const Ref<Transform>& outer) { m_Outer = outer; }
        bool MoveNext() override;
        // Raises "Transform child out of bounds" outside the children.
        Ref<ScriptObject> get_Current() override;
        // Goes back to before the first child, not onto it; the next MoveNext makes the index 0.
        void Reset() override { m_CurrentIndex = -1; }

    private:
        Ref<Transform> m_Outer;
        int32_t m_CurrentIndex = -1;
    };

    namespace
    {
        // Pi divided by 180: 90 degrees become about 1.5708 radians. Needed because the public
        // methods take degrees and RotateAroundInternal takes radians.
        constexpr float kDegreesToRadians = 0.017453292f;

        // The shapes of the internal calls that move structures. Values go in and come out through
        // pointers to the native types, matching the "&" in the call names, and the transform
        // itself is the first argument.
        typedef void VectorCall(Ref<Transform>, Vector3f*);
        typedef void RotationCall(Ref<Transform>, Quaternionf*);
        typedef void MatrixCall(Ref<Transform>, Matrix4x4f*);
        typedef void ConversionCall(Ref<Transform>, Vector3f*, Vector3f*);

        // Into every position getter, as the camera's getters: a call of its
        // own would be a fifth of what the script side adds.
        [[gnu::always_inline]] inline Vector3 ReadVector(const ICall<VectorCall>& call, Transform* transform)
        {
            Vector3f value;
            call(transform, &value);
            return FromNative(value);
        }

        void WriteVector(const ICall<VectorCall>& call, Transform* transform, Vector3 value)
        {
            // The call wants the address of a native vector, so the value is converted into a
            // local that lives until the call returns.
            Vector3f native = ToNative(value);
            call(transform, &native);
        }

        Quaternion ReadRotation(const ICall<RotationCall>& call, Transform* transform)
        {
            // Filled in by the call through the pointer; the result is converted only afterwards.
            Quaternionf value;
            call(transform, &value);
            return FromNative(value);
        }

        void WriteRotation(const ICall<RotationCall>& call, Transform* transform, Quaternion value)
        {
            Quaternionf native = ToNative(value);
            call(transform, &native);
        }

        Matrix4x4 ReadMatrix(const ICall<MatrixCall>& call, Transform* transform)
        {
            Matrix4x4f value;
            call(transform, &value);
            // Copies the bytes as they are, with no reordering, so both matrix types must keep
            // their elements in the same memory order. The compiler checks only that the sizes
            // agree and that both types can be copied bytewise.
            return std::bit_cast<Matrix4x4>(value);
        }

        // Shared by the four conversions of directions and points, to and from world space.
        Vector3 Convert(const ICall<ConversionCall>& call, Transform* transform, Vector3 value)
        {
            // Input and output are separate variables, so the native side can write the result
            // without overwriting what it still reads.
            Vector3f in = ToNative(value), out;
            call(transform, &in, &out);
            return FromNative(out);
        }

        // The UI's rect transform, once its image has the class.
        bool IsRectTransform(const ScriptClass* klass)
        {
            // Looked up at every call instead of being kept, so a class registered later is still
            // found. The comparison is for that exact class: a class derived from it does not
            // match.
            const ScriptImage* image = ScriptImages::Find(kEngineImage);
            return image != nullptr && klass == image->FindClass("TarvoEngine", "RectTransform");
        }
    }

    Vector3 Transform::get_position()
    {
        static ICall<VectorCall> s_Call{ "TarvoEngine.Transform::INTERNAL_get_position(TarvoEngine.Vector3&)" };
        return ReadVector(s_Call, this);
    }

    void Transform::set_position(Vector3 value)
    {
        static ICall<VectorCall> s_Call{ "TarvoEngine.Transform::INTERNAL_set_position(TarvoEngine.Vector3&)" };
        WriteVector(s_Call, this, value);
    }

    Vector3 Transform::get_localPosition()
    {
        static ICall<VectorCall> s_Call{ "TarvoEngine.Transform::INTERNAL_get_localPosition(TarvoEngine.Vector3&)" };
        return ReadVector(s_Call, this);
    }

    void Transform::set_localPosition(Vector3 value)
    {
        static ICall<VectorCall> s_Call{ "TarvoEngine.Transform::INTERNAL_set_localPosition(TarvoEngine.Vector3&)" };
        WriteVector(s_Call, this, value);
    }

    Quaternion Transform::get_rotation()
    {
        static ICall<RotationCall> s_Call{ "TarvoEngine.Transform::INTERNAL_get_rotation(TarvoEngine.Quaternion&)" };
        return ReadRotation(s_Call, this);
    }

    void Transform::set_rotation(Quaternion value)
    {
        static ICall<RotationCall> s_Call{ "TarvoEngine.Transform::INTERNAL_set_rotation(TarvoEngine.Quaternion&)" };
        WriteRotation(s_Call, this, value);
    }

    Quaternion Transform::get_localRotation()
    {
        static ICall<RotationCall> s_Call{ "TarvoEngine.Transform::INTERNAL_get_localRotation(TarvoEngine.Quaternion&)" };
        return ReadRotation(s_Call, this);
    }

    void Transform::set_localRotation(Quaternion value)
    {
        static ICall<RotationCall> s_Call{ "TarvoEngine.Transform::INTERNAL_set_localRotation(TarvoEngine.Quaternion&)" };
        WriteRotation(s_Call, this, value);
    }

    Vector3 Transform::get_localScale()
    {
        static ICall<VectorCall> s_Call{ "TarvoEngine.Transform::INTERNAL_get_localScale(TarvoEngine.Vector3&)" };
        return ReadVector(s_Call, this);
    }

    void Transform::set_localScale(Vector3 value)
    {
        static ICall<VectorCall> s_Call{ "TarvoEngine.Transform::INTERNAL_set_localScale(TarvoEngine.Vector3&)" };
        WriteVector(s_Call, this, value);
    }

    // No angles are stored on this side: the getters derive them from the quaternion and the
    // setters build one from them. What is read back can therefore differ from what was set while
    // describing the same rotation.
    Vector3 Transform::get_eulerAngles() { return get_rotation().get_eulerAngles(); }
    void Transform::set_eulerAngles(Vector3 value) { set_rotation(Quaternion::Euler(value)); }
    Vector3 Transform::get_localEulerAngles() { return get_localRotation().get_eulerAngles(); }
    void Transform::set_localEulerAngles(Vector3 value) { set_localRotation(Quaternion::Euler(value)); }
    // The up and forward directions are the fixed axes turned by the world rotation, so they
    // include the turns of the parents. With no rotation they equal the fixed axes themselves.
    Vector3 Transform::get_up() { return get_rotation() * Vector3::get_up(); }
    Vector3 Transform::get_forward() { return get_rotation() * Vector3::get_forward(); }

    Ref<Transform> Transform::get_parent()
    {
        // The native name differs from the property name that script code sees, here and in the
        // setter below.
        static ICall<Ref<Transform>(Ref<Transform>)> s_Call{ "TarvoEngine.Transform::get_parentInternal()" };
        return s_Call(this);
    }

    void Transform::set_parent(const Ref<Transform>& value)
    {
        // Only a warning: the parent is set in either case. GetClass gives the object's own class,
        // so the check works when a rect transform is handled through a plain Transform reference.
        if (IsRectTransform(GetClass()))
            Debug::LogWarningWithContext(String::NewFromUTF8("A RectTransform given a parent through the parent property keeps its world placement and scale; "
                                                             "SetParent(parent, false) keeps its local placement and scale instead."),
                RefTo<Object>(this));
        static ICall<void(Ref<Transform>, Ref<Transform>)> s_Call{ "TarvoEngine.Transform::set_parentInternal(TarvoEngine.Transform)" };
        s_Call(this, value);
    }

    Matrix4x4 Transform::get_worldToLocalMatrix()
    {
        static ICall<MatrixCall> s_Call{ "TarvoEngine.Transform::INTERNAL_get_worldToLocalMatrix(TarvoEngine.Matrix4x4&)" };
        return ReadMatrix(s_Call, this);
    }

    Matrix4x4 Transform::get_localToWorldMatrix()
    {
        static ICall<MatrixCall> s_Call{ "TarvoEngine.Transform::INTERNAL_get_localToWorldMatrix(TarvoEngine.Matrix4x4&)" };
        return ReadMatrix(s_Call, this);
    }

    // Asks the engine each time; the enumerator relies on this to notice a changed number of
    // children during its walk.
    int32_t Transform::get_childCount()
    {
        static ICall<int32_t(Ref<Transform>)> s_Call{ "TarvoEngine.Transform::get_childCount()" };
        return s_Call(this);
    }

    bool Transform::get_hasChanged()
    {
        static ICall<bool(Ref<Transform>)> s_Call{ "TarvoEngine.Transform::get_hasChanged()" };
        return s_Call(this);
    }

    void Transform::set_hasChanged(bool value)
    {
        static ICall<void(Ref<Transform>, bool)> s_Call{ "TarvoEngine.Transform::set_hasChanged(System.Boolean)" };
        s_Call(this, value);
    }

    // Without the flag, the transform keeps its world placement, as if true had been passed.
    void Transform::SetParent(const Ref<Transform>& parent) { SetParent(parent, true); }

    void Transform::SetParent(const Ref<Transform>& parent, bool worldPositionStays)
    {
        static ICall<void(Ref<Transform>, Ref<Transform>, bool)> s_Call{ "TarvoEngine.Transform::SetParent(TarvoEngine.Transform,System.Boolean)" };
        s_Call(this, parent, worldPositionStays);
    }

    void Transform::Translate(Vector3 translation) { Translate(translation, Space::Self); }

    void Transform::Translate(Vector3 translation, Space relativeTo)
    {
        const Vector3 position = get_position();
        // The position is in world space, so a step given in the transform's own axes has to be
        // turned into world space first. If the local z axis points along world x, a step of (0,
        // 0, 2) adds (2, 0, 0) in Self space and (0, 0, 2) in World space.
        const Vector3 step = relativeTo == Space::World ? translation : TransformDirection(translation);
        set_position(position + step);
    }

    void Transform::Rotate(Vector3 eulers) { Rotate(eulers, Space::Self); }

    void Transform::Rotate(Vector3 eulers, Space relativeTo)
    {
        // The three angles are in degrees and become a single turn, used by both branches below.
        const Quaternion turn = Quaternion::Euler(eulers.x, eulers.y, eulers.z);
        if (relativeTo == Space::Self)
        {
            // The turn stands on the right, so it acts about the transform's own axes before the
            // existing local rotation applies. Swapping the factors would turn it about the
            // parent's axes.
            set_localRotation(get_localRotation() * turn);
            return;
        }
        // The world rotation is read once for each of its three uses.
        const Quaternion outer = get_rotation();
        const Quaternion inverse = Quaternion::Inverse(get_rotation());
        const Quaternion inner = get_rotation();
        // Outer times inverse cancels out, so the product amounts to turn * rotation, a turn about
        // the world axes. The grouping fixes the order of the floating-point work; regrouping or
        // shortening it can change the last bits of the result.
        set_rotation(outer * (inverse * turn * inner));
    }

    // The forms with three floats only pack them into a vector; without a space they mean Self,
    // like the vector form.
    void Transform::Rotate(float x, float y, float z) { Rotate(Vector3(x, y, z), Space::Self); }
    void Transform::Rotate(float x, float y, float z, Space relativeTo) { Rotate(Vector3(x, y, z), relativeTo); }

    void Transform::Rotate(Vector3 axis, float angle, Space relativeTo)
    {
        // RotateAroundInternal is given a world axis in both cases, so an axis in the transform's
        // own space is converted first. With Space::World it passes through unchanged.
        const Vector3 worldAxis = relativeTo == Space::Self ? TransformDirection(axis) : axis;
        RotateAroundInternal(worldAxis, angle * kDegreesToRadians);
    }

    void Transform::RotateAround(Vector3 point, Vector3 axis, float angle)
    {
        // Read before anything is written, since the offset from the point has to come from the
        // old placement.
        const Vector3 position = get_position();
        // AngleAxis takes the angle in degrees, unlike the internal call at the end, which gets
        // radians.
        const Quaternion turn = Quaternion::AngleAxis(angle, axis);
        // Swings the offset from the point and adds the point back. With the point at (1, 0, 0),
        // the position at (3, 0, 0) and 180 degrees about the y axis, the offset (2, 0, 0) becomes
        // (-2, 0, 0) and the new position is (-1, 0, 0).
        set_position(point + turn * (position - point));
        // The line above moves the transform along the arc; this turns its orientation by the same
        // angle, so it keeps the same side towards the point.
        RotateAroundInternal(axis, angle * kDegreesToRadians);
    }

    // Expects radians and a world axis; both callers convert before calling.
    void Transform::RotateAroundInternal(Vector3 axis, float angle)
    {
        // Names with the INTERNAL_CALL_ prefix list the transform as their first parameter. The
        // other names leave it out, though it is passed first there as well.
        static ICall<void(Ref<Transform>, Vector3f*, float)> s_Call{
            "TarvoEngine.Transform::INTERNAL_CALL_RotateAroundInternal(TarvoEngine.Transform,TarvoEngine.Vector3&,System.Single)"
        };
        Vector3f native = ToNative(axis);
        s_Call(this, &native, angle);
    }

    void Transform::LookAt(const Ref<Transform>& target) { LookAt(target, Vector3::get_up()); }

    void Transform::LookAt(const Ref<Transform>& target, Vector3 worldUp)
    {
        // A null target leaves the rotation alone and raises nothing. Otherwise the target's
        // position is read once, so the transform does not follow a target that moves later.
        if (target != nullptr)
            LookAt(target->get_position(), worldUp);
    }

    void Transform::LookAt(Vector3 worldPosition) { LookAt(worldPosition, Vector3::get_up()); }

    void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp)
    {
        static ICall<void(Ref<Transform>, Vector3f*, Vector3f*)> s_Call{
            "TarvoEngine.Transform::INTERNAL_CALL_LookAt(TarvoEngine.Transform,TarvoEngine.Vector3&,TarvoEngine.Vector3&)"
        };
        // Both vectors need native copies, since the call takes their addresses.
        Vector3f position = ToNative(worldPosition), up = ToNative(worldUp);
        s_Call(this, &position, &up);
    }

    Vector3 Transform::TransformDirection(Vector3 direction)
    {
        static ICall<ConversionCall> s_Call{
            "TarvoEngine.Transform::INTERNAL_CALL_TransformDirection(TarvoEngine.Transform,TarvoEngine.Vector3&,TarvoEngine.Vector3&)"
        };
        return Convert(s_Call, this, direction);
    }

    Vector3 Transform::InverseTransformDirection(Vector3 direction)
    {
        static ICall<ConversionCall> s_Call{
            "TarvoEngine.Transform::INTERNAL_CALL_InverseTransformDirection(TarvoEngine.Transform,TarvoEngine.Vector3&,TarvoEngine.Vector3&)"
        };
        return Convert(s_Call, this, direction);
    }

    Vector3 Transform::TransformPoint(Vector3 position)
    {
        static ICall<ConversionCall> s_Call{
            "TarvoEngine.Transform::INTERNAL_CALL_TransformPoint(TarvoEngine.Transform,TarvoEngine.Vector3&,TarvoEngine.Vector3&)"
        };
        return Convert(s_Call, this, position);
    }

    // Packs the coordinates and uses the vector form, so both give the same result.
    Vector3 Transform::TransformPoint(float x, float y, float z) { return TransformPoint(Vector3(x, y, z)); }

    Vector3 Transform::InverseTransformPoint(Vector3 position)
    {
        static ICall<ConversionCall> s_Call{
            "TarvoEngine.Transform::INTERNAL_CALL_InverseTransformPoint(TarvoEngine.Transform,TarvoEngine.Vector3&,TarvoEngine.Vector3&)"
        };
        return Convert(s_Call, this, position);
    }

    void Transform::SetAsFirstSibling()
    {
        static ICall<void(Ref<Transform>)> s_Call{ "TarvoEngine.Transform::SetAsFirstSibling()" };
        s_Call(this);
    }

    Ref<Transform> Transform::Find(const Ref<String>& name)
    {
        static ICall<Ref<Transform>(Ref<Transform>, Ref<String>)> s_Call{ "TarvoEngine.Transform::Find(System.String)" };
        return s_Call(this, name);
    }

    bool Transform::IsChildOf(const Ref<Transform>& parent)
    {
        static ICall<bool(Ref<Transform>, Ref<Transform>)> s_Call{ "TarvoEngine.Transform::IsChildOf(TarvoEngine.Transform)" };
        return s_Call(this, parent);
    }

    Ref<Transform> Transform::GetChild(int32_t index)
    {
        // The index is passed on unchecked. The enumerator's get_Current goes through here, so its
        // out-of-bounds error arises in this call.
        static ICall<Ref<Transform>(Ref<Transform>, int32_t)> s_Call{ "TarvoEngine.Transform::GetChild(System.Int32)" };
        return s_Call(this, index);
    }

    // Every call makes a new enumerator with its own index, so nested loops over the same
    // transform do not disturb each other.
    Ref<IEnumerator> Transform::GetEnumerator() { return New<Enumerator>(RefTo(this)); }

    bool Transform::Enumerator::MoveNext()
    {
        // Read anew at each step. If one of three children is removed after the first step, the
        // second step still succeeds (1 < 2) and the third ends the walk (2 < 2 fails).
        const int32_t count = m_Outer->get_childCount();
        // The index moves even when the answer is false: with three children it goes 0, 1, 2 and
        // then stays at 3 or beyond, outside the children, until Reset.
        return ++m_CurrentIndex < count;
    }

    // Nothing is remembered from MoveNext but the index, so reading twice asks the engine twice
    // and can give another child if the order changed in between.
    Ref<ScriptObject> Transform::Enumerator::get_Current() { return m_Outer->GetChild(m_CurrentIndex); }
}

void RegisterTransformScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    // Values are registered by name, so script code sees the same two spaces that the overloads
    // above test for.
    r.Class<Space>("TarvoEngine", "Space").Value("World", Space::World).Value("Self", Space::Self);
    // Overloads share one script name, and the casts are needed to pick a single C++ function for
    // each entry. RotateAroundInternal is not listed, so script code reaches it only through
    // Rotate and RotateAround.
    r.Class<Transform>("TarvoEngine", "Transform")
        .Method<&Transform::get_position>("get_position")
        .Method<&Transform::set_position>("set_position")
        .Method<&Transform::get_localPosition>("get_localPosition")
        .Method<&Transform::set_localPosition>("set_localPosition")
        .Method<&Transform::get_rotation>("get_rotation")
        .Method<&Transform::set_rotation>("set_rotation")
        .Method<&Transform::get_localRotation>("get_localRotation")
        .Method<&Transform::set_localRotation>("set_localRotation")
        .Method<&Transform::get_localScale>("get_localScale")
        .Method<&Transform::set_localScale>("set_localScale")
        .Method<&Transform::get_eulerAngles>("get_eulerAngles")
        .Method<&Transform::set_eulerAngles>("set_eulerAngles")
        .Method<&Transform::get_localEulerAngles>("get_localEulerAngles")
        .Method<&Transform::set_localEulerAngles>("set_localEulerAngles")
        .Method<&Transform::get_up>("get_up")
        .Method<&Transform::get_forward>("get_forward")
        .Method<&Transform::get_parent>("get_parent")
        .Method<&Transform::set_parent>("set_parent")
        .Method<&Transform::get_worldToLocalMatrix>("get_worldToLocalMatrix")
        .Method<&Transform::get_localToWorldMatrix>("get_localToWorldMatrix")
        .Method<&Transform::get_childCount>("get_childCount")
        .Method<&Transform::get_hasChanged>("get_hasChanged")
        .Method<&Transform::set_hasChanged>("set_hasChanged")
        .Method<static_cast<void (Transform::*)(const Ref<Transform>&)>(&Transform::SetParent)>("SetParent")
        .Method<static_cast<void (Transform::*)(const Ref<Transform>&, bool)>(&Transform::SetParent)>("SetParent")
        .Method<static_cast<void (Transform::*)(Vector3)>(&Transform::Translate)>("Translate")
        .Method<static_cast<void (Transform::*)(Vector3, Space)>(&Transform::Translate)>("Translate")
        .Method<static_cast<void (Transform::*)(Vector3)>(&Transform::Rotate)>("Rotate")
        .Method<static_cast<void (Transform::*)(Vector3, Space)>(&Transform::Rotate)>("Rotate")
        .Method<static_cast<void (Transform::*)(float, float, float)>(&Transform::Rotate)>("Rotate")
        .Method<static_cast<void (Transform::*)(float, float, float, Space)>(&Transform::Rotate)>("Rotate")
        .Method<static_cast<void (Transform::*)(Vector3, float, Space)>(&Transform::Rotate)>("Rotate")
        .Method<&Transform::RotateAround>("RotateAround")
        .Method<static_cast<void (Transform::*)(const Ref<Transform>&)>(&Transform::LookAt)>("LookAt")
        .Method<static_cast<void (Transform::*)(const Ref<Transform>&, Vector3)>(&Transform::LookAt)>("LookAt")
        .Method<static_cast<void (Transform::*)(Vector3)>(&Transform::LookAt)>("LookAt")
        .Method<static_cast<void (Transform::*)(Vector3, Vector3)>(&Transform::LookAt)>("LookAt")
        .Method<&Transform::TransformDirection>("TransformDirection")
        .Method<&Transform::InverseTransformDirection>("InverseTransformDirection")
        .Method<static_cast<Vector3 (Transform::*)(Vector3)>(&Transform::TransformPoint)>("TransformPoint")
        .Method<static_cast<Vector3 (Transform::*)(float, float, float)>(&Transform::TransformPoint)>("TransformPoint")
        .Method<&Transform::InverseTransformPoint>("InverseTransformPoint")
        .Method<&Transform::SetAsFirstSibling>("SetAsFirstSibling")
        .Method<&Transform::Find>("Find")
        .Method<&Transform::IsChildOf>("IsChildOf")
        .Method<&Transform::GetChild>("GetChild")
        .Method<&Transform::GetEnumerator>("GetEnumerator");
    // The namespace is empty because the class is nested: DeclaredIn names its owner, and the
    // class macro above carries the same empty string. Ctor is not among its methods; script code
    // gets an enumerator from GetEnumerator.
    r.Class<Transform::Enumerator>("", "Enumerator")
        .DeclaredIn<Transform>()
        .Implements<IEnumerator>()
        .Method<&Transform::Enumerator::MoveNext>("MoveNext")
        .Method<&Transform::Enumerator::get_Current>("get_Current")
        .Method<&Transform::Enumerator::Reset>("Reset");
}

/*
 * Supplies the behaviours that tests attach, send messages to and classify. Most message methods
 * append a text to one list, from which a test reads what ran and in which order; others throw,
 * destroy a component, or are empty because their signature alone matters. EnsureRegistered
 * describes the classes to the script runtime and has to run before one is looked up there. The
 * list and the static slots of StartDestroyer and FieldHolder outlive a test, so a test sees what
 * an earlier one left unless it resets them.
 */
#pragma once
// Script classes of the script-component tests, registered into
// "BehaviourTests.dll" on first use: behaviours that record the messages
// they receive, and classes whose message methods have the signatures the
// method cache checks.
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/Metadata/ScriptAttributes.h"
#include "Platform/ScriptRuntime/Metadata/ScriptEnum.h"
#include "Platform/ScriptRuntime/Metadata/ScriptGenerics.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Runtime/Objects/GameObject/Component.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Helpers/ComponentAttributes.h"
#include "Scripts/Engine/Math/Vector3.h"

namespace BehaviourTests
{
    // Used by the class macros and by the registration alike, so the image name in both can't
    // drift apart.
    constexpr const char* kImage = "BehaviourTests.dll";
    using TarvoEngine::MonoBehaviour;
    using TarvoEngine::ScriptableObject;

    // "<class>.<message>" of every recorded call, in order.
    inline std::vector<std::string>& Calls()
    {
        // A static local of an inline function is one object for the whole program, so test
        // sources that include this header record into the same list. It is returned by reference:
        // a test can clear it as well as read it.
        static std::vector<std::string> s_Calls;
        return s_Calls;
    }

// The runtime name is the C++ name turned into a string, and EnsureRegistered has to pass the same
// spelling.
#define TARVO_BEHAVIOUR_TEST_CLASS(T, Base) TARVO_CLASS_NAMED(T, Base, #T, "Tests", kImage)
// The literals join at compile time: TARVO_RECORD(Recorder, Awake) appends "Recorder.Awake". T is
// the name written at the call and not the object's dynamic class, so an inherited method would
// still record under its declaring class.
#define TARVO_RECORD(T, message) Calls().push_back(#T "." #message)

    // Every life-cycle message the behaviour manager and registration send.
    class Recorder : public MonoBehaviour
    {
        TARVO_BEHAVIOUR_TEST_CLASS(Recorder, MonoBehaviour)
    public:
        void Awake() { TARVO_RECORD(Recorder, Awake); }
        void OnEnable() { TARVO_RECORD(Recorder, OnEnable); }
        void Main() { TARVO_RECORD(Recorder, Main); }
        void Start() { TARVO_RECORD(Recorder, Start); }
        void Update() { TARVO_RECORD(Recorder, Update); }
        void OnDisable() { TARVO_RECORD(Recorder, OnDisable); }
        void OnDestroy() { TARVO_RECORD(Recorder, OnDestroy); }
    };

    // A second recorder of Start and Update, to tell neighbours apart.
    class Neighbour : public MonoBehaviour
    {
        TARVO_BEHAVIOUR_TEST_CLASS(Neighbour, MonoBehaviour)
    public:
        void Start() { TARVO_RECORD(Neighbour, Start); }
        void Update() { TARVO_RECORD(Neighbour, Update); }
    };

    // Destroys the target component, when one is set, in its Start.
    class StartDestroyer : public MonoBehaviour
    {
        TARVO_BEHAVIOUR_TEST_CLASS(StartDestroyer, MonoBehaviour)
    public:
        void Start()
        {
            // Recorded before the destruction, so this entry comes ahead of whatever the target
            // records while it is being destroyed.
            TARVO_RECORD(StartDestroyer, Start);
            if (target() != nullptr)
                DestroyObjectImmediate(target());
            // Cleared once used, so a later Start does not find a pointer to a component that is
            // already destroyed.
            target() = nullptr;
        }
        void Update() { TARVO_RECORD(StartDestroyer, Update); }
        // Returns the pointer by reference, so a test sets it by assigning to target(). The slot
        // is shared by all instances, and while it is null Start just records itself.
        static Tarvo::Component*& target()
        {
            static Tarvo::Component* s_Target = nullptr;
            return s_Target;
        }
    };

    // What its serialized fields held when Awake ran.
    class FieldHolder : public MonoBehaviour
    {
        TARVO_BEHAVIOUR_TEST_CLASS(FieldHolder, MonoBehaviour)
    public:
        void Awake()
        {
            // With count 3, label "a" and offset (1, 2, 3) the entry is "FieldHolder.Awake 3 a
            // 1.000000 3.000000": std::to_string writes six decimals for a float, and y is left
            // out. The converted label is a temporary that lives to the end of the full
            // expression, long enough for its characters to be appended.
            Calls().push_back("FieldHolder.Awake " + std::to_string(count) + " " + (label == nullptr ? "<null>" : ScriptStringToUTF8(label).c_str()) + " " +
                std::to_string(offset.x) + " " + std::to_string(offset.z));
            // The reference is reduced to an instance ID, so a test can compare it later without
            // holding the object.
            seenOther() = Scripting::GetInstanceIDFromObject(ToScriptingObject(other.GetObject()));
        }
        // One slot for all instances: the last Awake to run decides the value.
        static int32_t& seenOther()
        {
            static int32_t s_Other = 0;
            return s_Other;
        }
        // Without serialized data, count and label read "0 <null>" in the record, which tells a
        // test that nothing was filled in before Awake.
        int32_t count = 0;
        Ref<String> label;
        TarvoEngine::Vector3 offset;
        Ref<TarvoEngine::Transform> other;
    };

    // Records Awake before raising, so the entry is there although the method fails. OnEnable and
    // Start record too, which lets a test see whether they still run after the exception.
    class ThrowingAwake : public MonoBehaviour
    {
        TARVO_BEHAVIOUR_TEST_CLASS(ThrowingAwake, MonoBehaviour)
    public:
        void Awake()
        {
            TARVO_RECORD(ThrowingAwake, Awake);
            RaiseInvalidCastException();
        }
        void OnEnable() { TARVO_RECORD(ThrowingAwake, OnEnable); }
        void Start() { TARVO_RECORD(ThrowingAwake, Start); }
    };

    // Destroys its own component from Awake.
    class SelfDestroying : public MonoBehaviour
    {
        TARVO_BEHAVIOUR_TEST_CLASS(SelfDestroying, MonoBehaviour)
    public:
        void Awake()
        {
            TARVO_RECORD(SelfDestroying, Awake);
            // The component is found through the wrapper's native pointer. This is the last
            // statement, so the method uses nothing of the behaviour after its component is gone.
            DestroyObjectImmediate(Scripting::GetWrapperNativePtr(ToScriptingObject(this)));
        }
        // This and the next two methods record so that a test can tell which messages still arrive
        // once Awake has destroyed the component.
        void OnEnable() { TARVO_RECORD(SelfDestroying, OnEnable); }
        void Start() { TARVO_RECORD(SelfDestroying, Start); }
        void OnDestroy() { TARVO_RECORD(SelfDestroying, OnDestroy); }
    };

    // Its OnDestroy reaches the component's destruction step a second time.
    class DestroyingTwice : public MonoBehaviour
    {
        TARVO_BEHAVIOUR_TEST_CLASS(DestroyingTwice, MonoBehaviour)
    public:
        void Awake() {}
        void OnDestroy()
        {
            // Recorded before the nested call, so a second delivery of the message would show as a
            // second entry.
            TARVO_RECORD(DestroyingTwice, OnDestroy);
            static_cast<Tarvo::Component*>(Scripting::GetWrapperNativePtr(ToScriptingObject(this)))->OnComponentDestroying();
        }
    };

    // Takes part in the same recording without being a component: it derives from
    // ScriptableObject, and has no Start or Update.
    class Settings : public ScriptableObject
    {
        TARVO_BEHAVIOUR_TEST_CLASS(Settings, ScriptableObject)
    public:
        void Awake() { TARVO_RECORD(Settings, Awake); }
        void OnEnable() { TARVO_RECORD(Settings, OnEnable); }
        void OnDisable() { TARVO_RECORD(Settings, OnDisable); }
        void OnDestroy() { TARVO_RECORD(Settings, OnDestroy); }
    };

    // Update order: three classes whose MonoScripts carry the orders.
    class OrderA : public MonoBehaviour
    {
        // The three order classes have the same two methods and differ in name alone, so nothing
        // in their bodies can influence the order that Calls() shows.
        TARVO_BEHAVIOUR_TEST_CLASS(OrderA, MonoBehaviour)
    public:
        void Awake() { TARVO_RECORD(OrderA, Awake); }
        void Update() { TARVO_RECORD(OrderA, Update); }
    };
    class OrderB : public MonoBehaviour
    {
        TARVO_BEHAVIOUR_TEST_CLASS(OrderB, MonoBehaviour)
    public:
        void Awake() { TARVO_RECORD(OrderB, Awake); }
        void Update() { TARVO_RECORD(OrderB, Update); }
    };
    class OrderC : public MonoBehaviour
    {
        TARVO_BEHAVIOUR_TEST_CLASS(OrderC, MonoBehaviour)
    public:
        void Awake() { TARVO_RECORD(OrderC, Awake); }
        void Update() { TARVO_RECORD(OrderC, Update); }
    };
    // Carries DefaultExecutionOrder(7).
    class AttributeOrdered : public MonoBehaviour
    {
        // No messages and no order in the class itself: the 7 is attached as an attribute in
        // EnsureRegistered.
        TARVO_BEHAVIOUR_TEST_CLASS(AttributeOrdered, MonoBehaviour)
    };

    // Called after each camera's glows.
    class RenderObjectRecorder : public MonoBehaviour
    {
        TARVO_BEHAVIOUR_TEST_CLASS(RenderObjectRecorder, MonoBehaviour)
    public:
        void Start() { TARVO_RECORD(RenderObjectRecorder, Start); }
        void OnRenderObject() { TARVO_RECORD(RenderObjectRecorder, OnRenderObject); }
    };

    // Method-table fixtures.
    class PlainStart : public MonoBehaviour
    {
        TARVO_BEHAVIOUR_TEST_CLASS(PlainStart, MonoBehaviour)
    public:
        // Differs from EnumeratorStart in the return type alone, so the pair separates a Start
        // that is just called from one that returns an enumerator.
        void Start() {}
    };
    class EnumeratorStart : public MonoBehaviour
    {
        TARVO_BEHAVIOUR_TEST_CLASS(EnumeratorStart, MonoBehaviour)
    public:
        // The co_yield makes this body a C++ coroutine, so the call returns an enumerator. Run as
        // a Coroutine, its null value schedules the next step for the following frame.
        Ref<IEnumerator> Start() { co_yield nullptr; }
    };
    // Update methods that throw, without and with a result: the two ways a
    // per-frame method is called; and one that destroys its own component
    // first, so that nothing of the behaviour is there to log with.
    class ThrowingUpdate : public MonoBehaviour
    {
        TARVO_BEHAVIOUR_TEST_CLASS(ThrowingUpdate, MonoBehaviour)
    public:
        void Update()
        {
            TARVO_RECORD(ThrowingUpdate, Update);
            RaiseInvalidCastException();
        }
    };
    class ThrowingValueUpdate : public MonoBehaviour
    {
        TARVO_BEHAVIOUR_TEST_CLASS(ThrowingValueUpdate, MonoBehaviour)
    public:
        // The raise leaves the method before a value exists, so the int32_t matters as part of the
        // signature and not as a result.
        int32_t Update()
        {
            TARVO_RECORD(ThrowingValueUpdate, Update);
            RaiseInvalidCastException();
        }
    };
    class DestroyingThrowingUpdate : public MonoBehaviour
    {
        TARVO_BEHAVIOUR_TEST_CLASS(DestroyingThrowingUpdate, MonoBehaviour)
    public:
        // On the first call updates is 0, so the test fails, the counter becomes 1 and the method
        // throws with its component still there. On the second call 1 > 0 holds: the component is
        // destroyed first and the exception follows.
        void Update()
        {
            TARVO_RECORD(DestroyingThrowingUpdate, Update);
            // From the second frame on: the first one starts the behaviour.
            if (updates++ > 0)
                DestroyObjectImmediate(Scripting::GetWrapperNativePtr(ToScriptingObject(this)));
            // Reads no member, since from the second call on the component behind this object has
            // been destroyed.
            RaiseInvalidCastException();
        }
        // Counted per instance, so each new behaviour gets its own first frame. It is not
        // registered as a script field.
        int32_t updates = 0;
    };
    class EnumeratorUpdate : public MonoBehaviour
    {
        TARVO_BEHAVIOUR_TEST_CLASS(EnumeratorUpdate, MonoBehaviour)
    public:
        // Well formed as C++; what matters to the method cache is an Update that returns an
        // enumerator.
        Ref<IEnumerator> Update() { co_yield nullptr; }
    };
    class UpdateWithParameter : public MonoBehaviour
    {
        TARVO_BEHAVIOUR_TEST_CLASS(UpdateWithParameter, MonoBehaviour)
    public:
        // The parameter is unnamed because just its presence counts, as in the other signature
        // fixtures below.
        void Update(int32_t) {}
    };
    class OneParameterRenderImage : public MonoBehaviour
    {
        TARVO_BEHAVIOUR_TEST_CLASS(OneParameterRenderImage, MonoBehaviour)
    public:
        void OnRenderImage(Ref<ScriptObject>) {}
    };
    class ObjectAudioFilter : public MonoBehaviour
    {
        TARVO_BEHAVIOUR_TEST_CLASS(ObjectAudioFilter, MonoBehaviour)
    public:
        // ObjectAudioFilter and WrongAudioFilter agree in the name and in the float array, so the
        // type of the second parameter is what tells them apart: an object here, a float there.
        void OnAudioFilterRead(Ref<Array<float>>, Ref<ScriptObject>) {}
    };
    class WrongAudioFilter : public MonoBehaviour
    {
        TARVO_BEHAVIOUR_TEST_CLASS(WrongAudioFilter, MonoBehaviour)
    public:
        void OnAudioFilterRead(Ref<Array<float>>, float) {}
    };
    class HiddenAwake : public MonoBehaviour
    {
        TARVO_BEHAVIOUR_TEST_CLASS(HiddenAwake, MonoBehaviour)
    public:
        void Awake() {}
    };
    // Awake is not virtual, so this one hides the base method instead of overriding it. Both
    // classes register their own Awake, and a lookup that starts here meets two methods of that
    // name along the hierarchy.
    class HidingAwake : public HiddenAwake
    {
        TARVO_BEHAVIOUR_TEST_CLASS(HidingAwake, HiddenAwake)
    public:
        void Awake() {}
        // Static, unlike the other Update methods here, and registered by name in
        // EnsureRegistered.
        static void Update() {}
    };
    // The engine messages: one deprecated, three refused.
    class MessageSignatures : public MonoBehaviour
    {
        TARVO_BEHAVIOUR_TEST_CLASS(MessageSignatures, MonoBehaviour)
    public:
        void OnLevelWasLoaded(int32_t) {}
        void OnApplicationPause(bool, bool) {}
        void OnTransformChildrenChanged(int32_t) {}
        // NotificationTaker declares the same message with an object parameter, the form to
        // compare this integer one with.
        void OnCollisionEnter(int32_t) {}
        void OnApplicationFocus(bool) {}
        void OnTriggerEnter(Ref<ScriptObject>) {}
        void OnCollisionStay(Ref<ScriptObject>) {}
    };

    // The underlying type is fixed to int32_t, the type TakeSpeed casts to before recording: Slow
    // is recorded as "speed 0" and Fast as "speed 1".
    enum class Speed : int32_t
    {
        Slow,
        Fast
    };

    // One-argument calls: each method records what it received.
    class ArgumentTaker : public MonoBehaviour
    {
        // Each text starts with the kind of argument the method declares, so an entry shows which
        // method ran and what the value had become: 2 passed to TakeInt gives "int 2", and to
        // TakeFloat "float 2.000000".
        TARVO_BEHAVIOUR_TEST_CLASS(ArgumentTaker, MonoBehaviour)
    public:
        void TakeFloat(float value) { Calls().push_back("float " + std::to_string(value)); }
        void TakeDouble(double value) { Calls().push_back("double " + std::to_string(value)); }
        void TakeInt(int32_t value) { Calls().push_back("int " + std::to_string(value)); }
        void TakeSpeed(Speed value) { Calls().push_back("speed " + std::to_string(static_cast<int32_t>(value))); }
        // Dereferences its argument, so a test has to pass a string. TakeObject and TakeBehaviour,
        // in contrast, take null and record it as such.
        void TakeString(Ref<String> value) { Calls().push_back("string " + std::string(value->ToUTF8().c_str())); }
        void TakeObject(Ref<ScriptObject> value) { Calls().push_back(value.IsNull() ? "object null" : "object"); }
        // Records y alone: (1, 2, 3) gives "vector 2.000000".
        void TakeVector(TarvoEngine::Vector3 value) { Calls().push_back("vector " + std::to_string(value.y)); }
        void TakeBehaviour(Ref<MonoBehaviour> value) { Calls().push_back(value.IsNull() ? "behaviour null" : "behaviour"); }
        // TakeTwo and TakeNone have other parameter counts than the one-argument methods. They
        // record a fixed word, which shows that the call went through but not what was passed.
        void TakeTwo(int32_t, int32_t) { Calls().push_back("two"); }
        void TakeNone() { Calls().push_back("none"); }
    };

    // Engine messages: each handler records what it received.
    class NotificationTaker : public MonoBehaviour
    {
        // Handlers that receive an object record just whether it was null, so an entry says
        // nothing about which object arrived.
        TARVO_BEHAVIOUR_TEST_CLASS(NotificationTaker, MonoBehaviour)
    public:
        void OnJointBreak(float force) { Calls().push_back("OnJointBreak " + std::to_string(force)); }
        void OnApplicationFocus(bool focus) { Calls().push_back(focus ? "OnApplicationFocus true" : "OnApplicationFocus false"); }
        void OnPreRender() { Calls().push_back("OnPreRender"); }
        void OnBecameVisible() { Calls().push_back("OnBecameVisible"); }
        void OnControllerColliderHit(Ref<MonoBehaviour> hit) { Calls().push_back(hit.IsNull() ? "OnControllerColliderHit null" : "OnControllerColliderHit"); }
        void OnCollisionEnter(Ref<ScriptObject> collision) { Calls().push_back(collision.IsNull() ? "OnCollisionEnter null" : "OnCollisionEnter"); }
        void OnTriggerEnter(Ref<ScriptObject> other) { Calls().push_back(other.IsNull() ? "OnTriggerEnter null" : "OnTriggerEnter"); }
    };

    // Classification fixtures.
    class NotAComponent : public ScriptObject
    {
        // Derives from ScriptObject directly, so no component class is among its bases.
        TARVO_BEHAVIOUR_TEST_CLASS(NotAComponent, ScriptObject)
    };
    class AbstractBehaviour : public MonoBehaviour
    {
        TARVO_BEHAVIOUR_TEST_CLASS(AbstractBehaviour, MonoBehaviour)
    public:
        // The pure virtual method keeps the class from being instantiated although its base is a
        // behaviour.
        virtual void Act() = 0;
    };
    class IBehaviourContract
    {
        // Interfaces have a macro of their own, which names no base class.
        TARVO_INTERFACE_NAMED(IBehaviourContract, "IBehaviourContract", "Tests", kImage)
    public:
        virtual void Act() = 0;
    };

    // A generic behaviour: its instances are generic classes.
    template<class T>
    class Pooled : public MonoBehaviour
    {
        // EnsureRegistered has no entry for it: a template is not a type until T is chosen, so
        // there is no single class to register.
        TARVO_GENERIC_CLASS(Pooled, MonoBehaviour, "Pooled", "Tests", kImage, T)
    };

#undef TARVO_RECORD
#undef TARVO_BEHAVIOUR_TEST_CLASS

    // Can be called at the start of each test: the static's initializer runs once, even when
    // threads race for it, and later calls do nothing. A class added above needs an entry here
    // under the same name.
    inline void EnsureRegistered()
    {
        static const int32_t s_Errors = [] {
            ScriptRegistration r(kImage);
            r.Class<Recorder>("Tests", "Recorder").MessageMethods();
            r.Class<Neighbour>("Tests", "Neighbour").MessageMethods();
            r.Class<StartDestroyer>("Tests", "StartDestroyer").MessageMethods();
            // The four fields are listed so that the runtime knows them by name; members of other
            // classes stay plain C++ members.
            r.Class<FieldHolder>("Tests", "FieldHolder").MessageMethods()
                .TARVO_FIELD(FieldHolder, count, kFieldPublic)
                .TARVO_FIELD(FieldHolder, label, kFieldPublic)
                .TARVO_FIELD(FieldHolder, offset, kFieldPublic)
                .TARVO_FIELD(FieldHolder, other, kFieldPublic);
            r.Class<ThrowingAwake>("Tests", "ThrowingAwake").MessageMethods();
            r.Class<SelfDestroying>("Tests", "SelfDestroying").MessageMethods();
            r.Class<DestroyingTwice>("Tests", "DestroyingTwice").MessageMethods();
            r.Class<Settings>("Tests", "Settings").MessageMethods();
            r.Class<OrderA>("Tests", "OrderA").MessageMethods();
            r.Class<OrderB>("Tests", "OrderB").MessageMethods();
            r.Class<OrderC>("Tests", "OrderC").MessageMethods();
            // The attribute and its argument are given at registration. There is no MessageMethods
            // call because the class declares no message.
            r.Class<AttributeOrdered>("Tests", "AttributeOrdered").Attributes(TarvoEngine::AttributeArguments<TarvoEngine::DefaultExecutionOrder>(7));
            r.Class<RenderObjectRecorder>("Tests", "RenderObjectRecorder").MessageMethods();
            r.Class<PlainStart>("Tests", "PlainStart").MessageMethods();
            r.Class<EnumeratorStart>("Tests", "EnumeratorStart").MessageMethods();
            r.Class<ThrowingUpdate>("Tests", "ThrowingUpdate").MessageMethods();
            r.Class<ThrowingValueUpdate>("Tests", "ThrowingValueUpdate").MessageMethods();
            r.Class<DestroyingThrowingUpdate>("Tests", "DestroyingThrowingUpdate").MessageMethods();
            r.Class<EnumeratorUpdate>("Tests", "EnumeratorUpdate").MessageMethods();
            r.Class<UpdateWithParameter>("Tests", "UpdateWithParameter").MessageMethods();
            r.Class<OneParameterRenderImage>("Tests", "OneParameterRenderImage").MessageMethods();
            r.Class<ObjectAudioFilter>("Tests", "ObjectAudioFilter").MessageMethods();
            r.Class<WrongAudioFilter>("Tests", "WrongAudioFilter").MessageMethods();
            r.Class<HiddenAwake>("Tests", "HiddenAwake").MessageMethods();
            // Awake comes in through MessageMethods, while the static Update is added explicitly.
            r.Class<HidingAwake>("Tests", "HidingAwake").MessageMethods().Method<&HidingAwake::Update>("Update");
            r.Class<MessageSignatures>("Tests", "MessageSignatures").MessageMethods();
            // The Take names are not engine messages, so each method is registered by hand.
            // TakeSpeed is marked private, which gives tests a non-public method to call.
            r.Class<ArgumentTaker>("Tests", "ArgumentTaker")
                .Method<&ArgumentTaker::TakeFloat>("TakeFloat")
                .Method<&ArgumentTaker::TakeDouble>("TakeDouble")
                .Method<&ArgumentTaker::TakeInt>("TakeInt")
                .Method<&ArgumentTaker::TakeSpeed>("TakeSpeed", kMethodPrivate)
                .Method<&ArgumentTaker::TakeString>("TakeString")
                .Method<&ArgumentTaker::TakeObject>("TakeObject")
                .Method<&ArgumentTaker::TakeVector>("TakeVector")
                .Method<&ArgumentTaker::TakeBehaviour>("TakeBehaviour")
                .Method<&ArgumentTaker::TakeTwo>("TakeTwo")
                .Method<&ArgumentTaker::TakeNone>("TakeNone");
            r.Class<NotificationTaker>("Tests", "NotificationTaker").MessageMethods();
            // This class and the two after it are registered without methods: what they offer a
            // test is their base and their kind.
            r.Class<NotAComponent>("Tests", "NotAComponent");
            r.Class<AbstractBehaviour>("Tests", "AbstractBehaviour");
            r.Class<IBehaviourContract>("Tests", "IBehaviourContract");
            return r.GetErrorCount();
        }();
        (void)s_Errors;
    }
}

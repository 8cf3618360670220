/*
 * Supplies the value type, enum, interface and classes that the tests call through the runtime,
 * with methods that differ in the kind of argument, result or failure.
 * RegisterInvocationTestClasses records them once per process under the names that FindTestMethod
 * looks up, and FindTestMethod runs that registration first, so a test can ask for a method
 * without preparing anything. Results follow simply from the arguments, so a wrongly passed
 * argument shows in the value.
 */
#pragma once
// Script classes of the invocation, exception and internal-call tests,
// registered into image "InvocationTests.dll".
#include <stdexcept>
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Platform/ScriptRuntime/Exceptions/ShadowStack.h"
#include "Platform/ScriptRuntime/Invocation/ScriptInvocation.h"
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptRuntimeTestSupport.h"

struct InvokePoint
{
    TARVO_STRUCT(InvokePoint)
    float x = 0, y = 0;

    float Sum() const { return x + y; }
    // Changes the value in place, which shows whether the call worked on the caller's data or on a
    // copy.
    void Scale(float factor)
    {
        x *= factor;
        y *= factor;
    }
};

enum class InvokeColour : int32_t
{
    kRed = 1,
    kBlue = 2
};

class IInvokeShape
{
    TARVO_INTERFACE(IInvokeShape)
public:
    virtual int32_t Corners() const = 0;
};

class InvokeTarget : public ScriptObject, public IInvokeShape
{
    TARVO_CLASS(InvokeTarget, ScriptObject, IInvokeShape)
public:
    // 11 differs from the field's initial 0, so a test can tell that Ctor ran, and that no later
    // SetValue did.
    void Ctor() { m_Value = 11; }

    static int32_t Twice(int32_t value) { return 2 * value; }
    float Half(float value) const { return value / 2; }
    bool Not(bool value) const { return !value; }
    Ref<String> Echo(const Ref<String>& text) const { return text; }
    // Declared with the base class, so it takes an object of a derived class and null alike.
    Ref<ScriptObject> Same(Ref<ScriptObject> object) const { return object; }
    float SumPoint(InvokePoint point) const { return point.x + point.y; }
    // The two halves differ, so a value copied from the wrong offset is noticed: 5 gives (5, 6).
    InvokePoint MakePoint(float x) const { return InvokePoint{x, x + 1}; }
    int32_t ColourValue(InvokeColour colour) const { return static_cast<int32_t>(colour); }
    void OutInt(int32_t& result) const { result = 42; }
    void OutString(Ref<String>& result) const { result = String::NewFromUTF8("out"); }
    void SetValue(int32_t value) { m_Value = value; }
    // 1 here and 2 in DerivedInvokeTarget: a call through this class's method record shows which
    // override was reached.
    virtual int32_t Kind() const { return 1; }
    int32_t Corners() const override { return 3; }

    void ThrowScript() const { RaiseExceptionByName("System", "InvalidOperationException", "invalid here"); }
    void ThrowStd() const { throw std::runtime_error("native text"); }
    // Not derived from std::exception, so there is no message to carry over and the conversion has
    // to supply its own.
    void ThrowInt() const { throw 7; }
    void ThrowBadAlloc() const { throw std::bad_alloc(); }

    int32_t m_Value = 0;
};

class DerivedInvokeTarget : public InvokeTarget
{
    TARVO_CLASS(DerivedInvokeTarget, InvokeTarget)
public:
    int32_t Kind() const override { return 2; }
    int32_t Corners() const override { return 4; }
};

// Declared ahead of its definition because TraceTarget::Outer calls it.
template<class T>
const ScriptMethodInfo* FindTestMethod(const char* name);

// Inner raises inside its marked body; Outer invokes it and returns what it threw.
class TraceTarget : public ScriptObject
{
    TARVO_CLASS(TraceTarget, ScriptObject)
public:
    // The line of the TARVO_SCRIPT_FRAME mark in Inner, three below this one. Adding or removing a
    // line between the two makes the constant wrong.
    static constexpr int kInnerMarkLine = __LINE__ + 3;
    void Inner() const
    {
        TARVO_SCRIPT_FRAME();
        RaiseExceptionByName("System", "InvalidOperationException", "deep");
    }

    // The same fixed distance, to the mark in Outer.
    static constexpr int kOuterMarkLine = __LINE__ + 3;
    Ref<ScriptObject> Outer()
    {
        TARVO_SCRIPT_FRAME();
        ScriptObject* exception = nullptr;
        // Inner takes no parameters, so args may be null. Its exception arrives in the local and
        // does not unwind this frame.
        ScriptRuntime::InvokeMethod(FindTestMethod<TraceTarget>("Inner"), this, nullptr, &exception);
        return Ref<ScriptObject>::FromObject(exception);
    }
};

inline const ScriptClass* RegisterInvocationTestClasses()
{
    // The initialiser of a function static runs once, however many tests call this.
    [[maybe_unused]] static const bool s_Registered = [] {
        ScriptRegistration r("InvocationTests.dll");
        r.Class<InvokePoint>("Tests", "InvokePoint").Method<&InvokePoint::Sum>("Sum").Method<&InvokePoint::Scale>("Scale");
        r.Class<InvokeColour>("Tests", "InvokeColour").Value("Red", InvokeColour::kRed).Value("Blue", InvokeColour::kBlue);
        r.Class<IInvokeShape>("Tests", "IInvokeShape").Method<&IInvokeShape::Corners>("Corners");
        r.Class<InvokeTarget>("Tests", "InvokeTarget").Implements<IInvokeShape>()
            .Method<&InvokeTarget::Twice>("Twice").Method<&InvokeTarget::Half>("Half").Method<&InvokeTarget::Not>("Not")
            .Method<&InvokeTarget::Echo>("Echo").Method<&InvokeTarget::Same>("Same").Method<&InvokeTarget::SumPoint>("SumPoint")
            .Method<&InvokeTarget::MakePoint>("MakePoint").Method<&InvokeTarget::ColourValue>("ColourValue")
            .Method<&InvokeTarget::OutInt>("OutInt").Method<&InvokeTarget::OutString>("OutString")
            .Method<&InvokeTarget::SetValue>("SetValue").Method<&InvokeTarget::Kind>("Kind")
            .Method<&InvokeTarget::ThrowScript>("ThrowScript").Method<&InvokeTarget::ThrowStd>("ThrowStd")
            .Method<&InvokeTarget::ThrowInt>("ThrowInt").Method<&InvokeTarget::ThrowBadAlloc>("ThrowBadAlloc");
        // Registers no methods of its own: the tests reach its overrides through the records of
        // InvokeTarget and IInvokeShape.
        r.Class<DerivedInvokeTarget>("Tests", "DerivedInvokeTarget").Parent<InvokeTarget>();
        r.Class<TraceTarget>("Tests", "TraceTarget").Method<&TraceTarget::Inner>("Inner").Method<&TraceTarget::Outer>("Outer");
        EXPECT_EQ(0, r.GetErrorCount());
        return true;
    }();
    return InvokeTarget::StaticClass();
}

template<class T>
const ScriptMethodInfo* FindTestMethod(const char* name)
{
    RegisterInvocationTestClasses();
    const ScriptMethodInfo* method = ScriptLookup::FindMethod(ScriptTypeTraits<T>::Class(), name, -1);
    // Records the failure but does not stop the test, so a null method still reaches the caller.
    EXPECT_NE(nullptr, method) << name;
    return method;
}

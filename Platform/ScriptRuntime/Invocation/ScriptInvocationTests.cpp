/*
 * Drives the invocation entry points over the shared test classes and compares results and
 * exceptions as text. DescribeResult turns a returned object into a type name and value, and
 * ExceptionOut does the same for the out-parameter, so one table of strings can cover methods of
 * unrelated types. The tables go through direct calls, calls with object arguments and the inline
 * path. The other tests look at writes to the caller's variables, default constructors, the choice
 * of the void path and the collection on return.
 */
#include "Platform/ScriptRuntime/Invocation/InvocationTestClasses.h"
#include "Platform/ScriptRuntime/Invocation/ScriptVoidInvocation.h"

#include <string>

namespace
{
    class ScriptInvocationTest : public ScriptRuntimeTest
    {
    protected:
        // Some tests use StaticClass() or ScriptLookup directly and not FindTestMethod, so the
        // classes have to be registered before the test body starts.
        void SetUp() override
        {
            ScriptRuntimeTest::SetUp();
            RegisterInvocationTestClasses();
        }
    };

    // Reads the value 16 bytes into the box, where the invocation code copies it. Nothing checks
    // the type here: the caller must have compared the class first, and the reference is good only
    // as long as the box.
    template<class V>
    const V& BoxedValue(ScriptObject* box) { return *reinterpret_cast<const V*>(reinterpret_cast<const char*>(box) + 16); }

    std::string DescribeResult(ScriptObject* result)
    {
        // A void method, a returned null and a failed call all give "null", so the tests look at
        // the exception as well.
        if (result == nullptr)
            return "null";
        const ScriptClass* klass = result->GetClass();
        if (klass == GetPrimitiveClass<int32_t>())
            return "Int32 " + std::to_string(BoxedValue<int32_t>(result));
        // std::to_string prints six decimals, hence expected texts such as "Single 2.500000".
        if (klass == GetPrimitiveClass<float>())
            return "Single " + std::to_string(BoxedValue<float>(result));
        if (klass == GetPrimitiveClass<bool>())
            return BoxedValue<bool>(result) ? "Boolean true" : "Boolean false";
        if (klass == String::StaticClass())
            return "String " + std::string(ScriptStringToUTF8(Ref<String>::FromObject(result)).c_str());
        if (klass == InvokePoint::StaticClass())
            return "InvokePoint " + std::to_string(BoxedValue<InvokePoint>(result).x) + " " + std::to_string(BoxedValue<InvokePoint>(result).y);
        // Other classes are described by name alone, which is enough to see that Same returned the
        // derived object.
        return klass->name;
    }

    struct ExceptionOut
    {
        ScriptObject* exception = nullptr;
        std::string Describe() const { return exception == nullptr ? "none" : DescribeScriptException(exception).c_str(); }
    };
}

TEST_F(ScriptInvocationTest, CallsEachKindOfMethodAndArgumentAndBoxesTheResult)
{
    ScriptFrameScope frame;
    Ref<InvokeTarget> target = New<InvokeTarget>();
    Ref<DerivedInvokeTarget> derived = New<DerivedInvokeTarget>();
    Ref<String> text = String::NewFromUTF8("hello");
    // The table below stores the addresses of these locals, so they have to outlive the loop.
    int32_t three = 3, seven = 7;
    float five = 5;
    bool yes = true;
    InvokePoint point{1.5f, 2};
    InvokeColour blue = InvokeColour::kBlue;
    const ScriptClass* targetClass = InvokeTarget::StaticClass();
    struct Case
    {
        const ScriptClass* klass;
        const char* method;
        void* target;
        // In the invoker's form: the address of a value, but the object pointer itself for a
        // reference.
        void* argument;
        const char* expected;
    };
    const Case cases[] = {
        {targetClass, "Twice", nullptr, &three, "Int32 6"},
        {targetClass, "Half", target.GetObject(), &five, "Single 2.500000"},
        {targetClass, "Not", target.GetObject(), &yes, "Boolean false"},
        {targetClass, "Echo", target.GetObject(), text.GetObject(), "String hello"},
        {targetClass, "Same", target.GetObject(), derived.GetObject(), "DerivedInvokeTarget"},
        {targetClass, "SumPoint", target.GetObject(), &point, "Single 3.500000"},
        {targetClass, "MakePoint", target.GetObject(), &five, "InvokePoint 5.000000 6.000000"},
        {targetClass, "ColourValue", target.GetObject(), &blue, "Int32 2"},
        {targetClass, "SetValue", target.GetObject(), &seven, "null"},
        // Virtual and interface methods dispatch on the object's class.
        {targetClass, "Kind", derived.GetObject(), nullptr, "Int32 2"},
        {IInvokeShape::StaticClass(), "Corners", derived.GetObject(), nullptr, "Int32 4"},
        {IInvokeShape::StaticClass(), "Corners", target.GetObject(), nullptr, "Int32 3"},
        // A value type's method runs on the data address.
        {InvokePoint::StaticClass(), "Sum", &point, nullptr, "Single 3.500000"},
    };
    for (const Case& c : cases)
    {
        const ScriptMethodInfo* method = ScriptLookup::FindMethod(c.klass, c.method, -1);
        ASSERT_NE(nullptr, method) << c.method;
        // One slot is passed to every method; for those without parameters it holds null.
        void* args[] = {c.argument};
        ExceptionOut out;
        EXPECT_EQ(c.expected, DescribeResult(ScriptRuntime::InvokeMethod(method, c.target, args, &out.exception))) << c.method;
        EXPECT_EQ("none", out.Describe()) << c.method;
    }
    // SetValue ran on this very object: its constructor had left 11.
    EXPECT_EQ(7, target->m_Value);
}

TEST_F(ScriptInvocationTest, OutArgumentsAndValueTargetsWriteTheCallersVariables)
{
    ScriptFrameScope frame;
    Ref<InvokeTarget> target = New<InvokeTarget>();
    int32_t number = 0;
    ScriptObject* string = nullptr;
    void* numberArgs[] = {&number};
    // The address of the pointer, because an out reference is written through it.
    void* stringArgs[] = {&string};
    // With no exception out-parameter a failure would only be logged, so the checks on the
    // variables below are what prove the call worked.
    ScriptRuntime::InvokeMethod(FindTestMethod<InvokeTarget>("OutInt"), target.GetObject(), numberArgs, nullptr);
    ScriptRuntime::InvokeMethod(FindTestMethod<InvokeTarget>("OutString"), target.GetObject(), stringArgs, nullptr);
    EXPECT_EQ(42, number);
    EXPECT_EQ("String out", DescribeResult(string));

    InvokePoint point{1, 2};
    float factor = 3;
    void* scaleArgs[] = {&factor};
    // The target is the address of the struct, so Scale changes the local itself: (1, 2) times 3
    // is (3, 6).
    ScriptRuntime::InvokeMethod(FindTestMethod<InvokePoint>("Scale"), &point, scaleArgs, nullptr);
    EXPECT_EQ(3.0f, point.x);
    EXPECT_EQ(6.0f, point.y);
}

TEST_F(ScriptInvocationTest, WhateverTheMethodThrowsComesBackThroughTheOutParameter)
{
    ScriptFrameScope frame;
    Ref<InvokeTarget> target = New<InvokeTarget>();
    // Covers a script exception, a standard one with text, a thrown int, a failed allocation, and
    // an instance method called without a target.
    const struct
    {
        const char* method;
        void* target;
        const char* expected;
    } cases[] = {
        {"ThrowScript", target.GetObject(), "InvalidOperationException: invalid here"},
        {"ThrowStd", target.GetObject(), "Exception: native text"},
        {"ThrowInt", target.GetObject(), "Exception: A native exception that is not a script exception was thrown."},
        {"ThrowBadAlloc", target.GetObject(), "OutOfMemoryException: Insufficient memory to continue the execution of the program."},
        {"Kind", nullptr, "NullReferenceException: Object reference not set to an instance of an object."},
    };
    for (const auto& c : cases)
    {
        ExceptionOut out;
        // None of these methods has parameters, so args can be null.
        EXPECT_EQ(nullptr, ScriptRuntime::InvokeMethod(FindTestMethod<InvokeTarget>(c.method), c.target, nullptr, &out.exception));
        EXPECT_EQ(c.expected, out.Describe()) << c.method;
        // The conversion must also empty the thread's in-flight slot, or the next call would start
        // with a stale exception.
        EXPECT_EQ(nullptr, ScriptRuntime::GetCurrentThread()->exceptionInFlight) << c.method;
    }
    ExceptionOut out;
    // The null method is checked inside the guarded call, so even this mistake comes back as an
    // exception object.
    ScriptRuntime::InvokeMethod(nullptr, nullptr, nullptr, &out.exception);
    EXPECT_EQ(ArgumentNullException::StaticClass(), out.exception->GetClass());
}

TEST_F(ScriptInvocationTest, TheInlinePathGivesWhatInvokeMethodGives)
{
    ScriptFrameScope frame;
    Ref<InvokeTarget> target = New<InvokeTarget>();
    Ref<String> text = String::NewFromUTF8("hello");
    int32_t three = 3;
    // A reference result, nothing, a value result (which needs the box of
    // the general path), what a call throws, and a method that cannot be
    // called at all.
    const struct
    {
        const ScriptMethodInfo* method;
        void* target;
        void* argument;
        const char* expectedResult;
        const char* expectedException;
    } cases[] = {
        {FindTestMethod<InvokeTarget>("Echo"), target.GetObject(), text.GetObject(), "String hello", "none"},
        {FindTestMethod<InvokeTarget>("SetValue"), target.GetObject(), &three, "null", "none"},
        {FindTestMethod<InvokeTarget>("Twice"), nullptr, &three, "Int32 6", "none"},
        {FindTestMethod<InvokeTarget>("ThrowScript"), target.GetObject(), nullptr, "null", "InvalidOperationException: invalid here"},
        {FindTestMethod<InvokeTarget>("Kind"), nullptr, nullptr, "null", "NullReferenceException: Object reference not set to an instance of an object."},
        {nullptr, nullptr, nullptr, "null", "ArgumentNullException: Value cannot be null.\nParameter name: method"},
    };
    // Remembered before the loop so that each case can show it left the shadow stack as it found
    // it.
    const ScriptShadowFrame* const top = ScriptShadowStack::GetTop();
    for (const auto& c : cases)
    {
        void* args[] = {c.argument};
        ExceptionOut general;
        const std::string generalResult = DescribeResult(ScriptRuntime::InvokeMethod(c.method, c.target, args, &general.exception));
        ExceptionOut inlined;
        const std::string inlinedResult = DescribeResult(ScriptRuntime::InvokeMethodInline(c.method, c.target, args, &inlined.exception));
        const char* name = c.method != nullptr ? c.method->name : "null";
        // Both paths are held against the same fixed text and not just against each other, so an
        // error they share is noticed too.
        EXPECT_EQ(c.expectedResult, generalResult) << name;
        EXPECT_EQ(c.expectedResult, inlinedResult) << name;
        EXPECT_EQ(c.expectedException, general.Describe()) << name;
        EXPECT_EQ(c.expectedException, inlined.Describe()) << name;
        // Holds for the throwing cases as well: the frame has to be popped during unwinding.
        EXPECT_EQ(top, ScriptShadowStack::GetTop()) << name;
        EXPECT_EQ(nullptr, ScriptRuntime::GetCurrentThread()->exceptionInFlight) << name;
    }
    // Both paths called SetValue with 3 on this object, which its constructor had set to 11.
    EXPECT_EQ(3, target->m_Value);
}

TEST_F(ScriptInvocationTest, OnlyMethodsRegisteredWithoutParametersOrResultTakeTheVoidPath)
{
    // ThrowScript has neither parameters nor a result. SetValue fails on its parameter, Kind on
    // its result and Echo on both.
    const struct
    {
        const char* method;
        bool expected;
    } cases[] = {
        {"ThrowScript", true},
        {"SetValue", false},
        {"Kind", false},
        {"Echo", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, ScriptRuntime::IsInvocableAsVoid(FindTestMethod<InvokeTarget>(c.method))) << c.method;
    // A method given an invoker outside registration keeps the general path.
    ScriptMethodInfo unregistered("Unregistered", InvokeTarget::StaticClass(), 0);
    // Return type and invoker equal those of ThrowScript, which does qualify above, so a look at
    // these fields alone would wrongly accept it.
    unregistered.returnType = GetVoidClass();
    unregistered.invoker = FindTestMethod<InvokeTarget>("ThrowScript")->invoker;
    EXPECT_FALSE(ScriptRuntime::IsInvocableAsVoid(&unregistered));
}

TEST_F(ScriptInvocationTest, ConvertingInvocationUnboxesMatchingArgumentsAndRefusesOthersWithoutCalling)
{
    ScriptFrameScope frame;
    Ref<InvokeTarget> target = New<InvokeTarget>();
    Ref<ScriptObject> four = Box<int32_t>::New(4);
    Ref<ScriptObject> half = Box<float>::New(0.5f);
    Ref<ScriptObject> blue = Box<InvokeColour>::New(InvokeColour::kBlue);
    Ref<ScriptObject> point = Box<InvokePoint>::New(InvokePoint{1, 2});
    Ref<ScriptObject> text = String::NewFromUTF8("text");
    // The box of 4 is used in two ways: Twice takes it as its own type, ColourValue as the enum's
    // underlying type. No enumerator has the value 4, yet it is passed through, since only the
    // class of the box is compared.
    const struct
    {
        const char* method;
        ScriptObject* argument;
        int32_t count;
        const char* expected;
        const char* exception;
    } cases[] = {
        {"Twice", four.GetObject(), 1, "Int32 8", "none"},
        {"ColourValue", blue.GetObject(), 1, "Int32 2", "none"},
        // An enum parameter also takes its underlying type.
        {"ColourValue", four.GetObject(), 1, "Int32 4", "none"},
        {"SumPoint", point.GetObject(), 1, "Single 3.000000", "none"},
        {"Echo", text.GetObject(), 1, "String text", "none"},
        {"Same", nullptr, 1, "null", "none"},
        {"SetValue", four.GetObject(), 0, "null", "TargetParameterCountException: Parameter count mismatch."},
        {"SetValue", half.GetObject(), 1, "null", "ArgumentException: Object of type 'Single' cannot be converted to type 'Int32'."},
        {"SetValue", nullptr, 1, "null", "ArgumentException: Object of type 'null' cannot be converted to type 'Int32'."},
        {"Echo", target.GetObject(), 1, "null", "ArgumentException: Object of type 'InvokeTarget' cannot be converted to type 'String'."},
    };
    for (const auto& c : cases)
    {
        // The array holds one entry in every case; the count is passed separately, so 0 can be
        // given to SetValue to provoke the count error.
        ScriptObject* args[] = {c.argument};
        ExceptionOut out;
        EXPECT_EQ(c.expected, DescribeResult(ScriptRuntime::InvokeMethodWithObjects(FindTestMethod<InvokeTarget>(c.method), target.GetObject(), args, c.count, &out.exception))) << c.method;
        EXPECT_EQ(c.exception, out.Describe()) << c.method;
    }
    // 11 comes from the constructor. Had the SetValue case with a count of 0 run with its box, the
    // field would be 4.
    EXPECT_EQ(11, target->m_Value) << "a refused call does not run";
}

TEST_F(ScriptInvocationTest, DefaultConstructorRunsRegisteredCtorOrReportsItsAbsence)
{
    ScriptFrameScope frame;
    // Made without running Ctor, so the 11 checked below comes from RunDefaultConstructor and not
    // from New.
    Ref<InvokeTarget> target = Ref<InvokeTarget>::FromObject(NewObjectWithoutConstructor(InvokeTarget::StaticClass()));
    ExceptionOut out;
    ScriptRuntime::RunDefaultConstructor(target.GetObject(), &out.exception);
    EXPECT_EQ("none", out.Describe());
    EXPECT_EQ(11, target->m_Value);
    // The same out-parameter is used again: each call overwrites it, so the new text belongs to
    // this call.
    ScriptRuntime::RunDefaultConstructor(nullptr, &out.exception);
    EXPECT_EQ("ArgumentNullException: Value cannot be null.\nParameter name: object", out.Describe());
}

TEST_F(ScriptInvocationTest, InStressModeTheReturnCollectsAndKeepsTheResult)
{
    // Kept so that the last line can put the mode back for the tests that follow.
    const bool wasStress = ScriptRuntime::IsStressMode();
    ScriptRuntime::SetStressMode(true);
    float five = 5;
    void* args[] = {&five};
    Ref<InvokeTarget> target = New<InvokeTarget>();
    // This test opens no ScriptFrameScope of its own, so the pin is what holds the target through
    // the collections.
    ScriptPin pin(target);
    // Read right before the call, so that collections caused by the setup above are not counted.
    const uint64_t before = ScriptRuntime::GetCollectionCount();
    // MakePoint returns a value, so the result is a fresh box that nothing else refers to; it
    // lasts through the collection because it is pinned on return.
    ScriptObject* result = ScriptRuntime::InvokeMethod(FindTestMethod<InvokeTarget>("MakePoint"), target.GetObject(), args, nullptr);
    EXPECT_GT(ScriptRuntime::GetCollectionCount(), before);
    // Read after the collection: the box must still hold x = 5 and y = 5 + 1.
    EXPECT_EQ("InvokePoint 5.000000 6.000000", DescribeResult(result));
    ScriptRuntime::SetStressMode(wasStress);
}

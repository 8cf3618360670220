// The small engine script types: exceptions, displays, the build manifest,
// the shader lookups, the members the effect components' modules will bind,
// the value-type layouts and the internal helpers.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/Corlib/Boxing/AsObject.h"
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateTypes.h"
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Platform/ScriptRuntime/Metadata/ScriptMetadata.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Engine/BuildManifestObject.h"
#include "Scripts/Engine/Display.h"
#include "Scripts/Engine/Helpers/DelegateUtility.h"
#include "Scripts/Engine/Helpers/DestroyedObjectException.h"
#include "Scripts/Engine/Helpers/InternalHelpers.h"
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Scripts/Engine/Math/Bounds.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Color32.h"
#include "Scripts/Engine/Math/LayerMask.h"
#include "Scripts/Engine/Math/Matrix4x4.h"
#include "Scripts/Engine/Math/PropertyName.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Ray.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Engine/Math/Vector4.h"
#include "Scripts/Engine/SetupCoroutine.h"
#include "Scripts/Engine/Shader.h"
#include "Scripts/Engine/TarvoException.h"
#include "Tests/Support/ScriptText.h"

namespace EngineScriptTypesTests
{
    using namespace TarvoEngine;


    // The class of what body raises; null when it raises nothing.
    template<class Body>
    const ScriptClass* RaisedClass(Body body)
    {
        // Only script exceptions are caught; a C++ exception of another type passes through and
        // fails the calling test. Callers compare the returned pointer, so the exact class must
        // match and a derived one does not.
        try
        {
            body();
        }
        catch (::Exception* exception)
        {
            HandledScriptException handled;
            return exception->GetClass();
        }
        return nullptr;
    }

    // Both exception types must report 0x80004003, which is -2147467261 as a signed 32-bit number,
    // hence the casts. Without an argument the constructor must still supply a message; with one,
    // the text comes back unchanged.
    TEST(EngineScriptTypes, EngineExceptionsCarryTheNullReferenceResultCode)
    {
        ScriptFrameScope frame;
        Ref<TarvoException> engine = New<TarvoException>(String::NewFromUTF8("broken"));
        EXPECT_EQ(static_cast<int32_t>(0x80004003u), engine->GetHResult());
        EXPECT_EQ("broken", ScriptText(engine->GetMessage()));
        EXPECT_EQ(static_cast<int32_t>(0x80004003u), New<DestroyedObjectException>()->GetHResult());
        EXPECT_FALSE(New<DestroyedObjectException>()->GetMessage().IsNull());
        EXPECT_EQ("gone", ScriptText(New<DestroyedObjectException>(String::NewFromUTF8("gone"))->GetMessage()));
    }

    // The display list and its event are static, so the test needs a list of one display at its
    // start and has to leave one behind. The length goes from 1 to 2, stays 2 after a refused
    // null, drops to 0 and returns to 1.
    TEST(EngineScriptTypes, TheDisplayListStartsWithOneMainDisplayAndNativeCodeReplacesIt)
    {
        ScriptFrameScope frame;
        ASSERT_EQ(1, Display::get_displays()->GetLength());
        EXPECT_EQ(Display::get_displays()->Get(0), Display::get_main());
        EXPECT_EQ(0, Display::get_main()->nativeDisplay);
        int32_t fired = 0;
        Ref<Display::DisplaysUpdatedDelegate> counter = Display::DisplaysUpdatedDelegate::FromLambda([&fired] { ++fired; });
        // The counter is not attached yet, so this call leaves fired at 0. Only the second call,
        // after the add, counts, which gives the total of 1.
        Display::FireDisplaysUpdated();
        Display::add_onDisplaysUpdated(counter);
        Display::FireDisplaysUpdated();
        EXPECT_EQ(1, fired);

        Ref<Array<intptr_t>> pointers = Array<intptr_t>::New(2);
        (*pointers)[0] = 0x100;
        (*pointers)[1] = 0x200;
        // Array order becomes display order, and the entry at index 0 becomes the main display:
        // 0x100 here, with 0x200 second.
        Display::RecreateDisplayList(pointers);
        ASSERT_EQ(2, Display::get_displays()->GetLength());
        EXPECT_EQ(0x100, Display::get_main()->nativeDisplay);
        EXPECT_EQ(0x200, Display::get_displays()->Get(1)->nativeDisplay);

        // A null array is refused before the list is touched, so the two displays from above
        // remain.
        EXPECT_EQ(NullReferenceException::StaticClass(), RaisedClass([] { Display::RecreateDisplayList(Ref<Array<intptr_t>>()); }));
        EXPECT_EQ(2, Display::get_displays()->GetLength());
        // An empty array also raises, but only after the list has been replaced: the length is 0
        // afterwards, unlike in the null case.
        EXPECT_EQ(IndexOutOfRangeException::StaticClass(), RaisedClass([] { Display::RecreateDisplayList(Array<intptr_t>::New(0)); }));
        EXPECT_EQ(0, Display::get_displays()->GetLength());
        // The counter's lambda holds a reference to the local fired, so it must leave the static
        // event before the test returns.
        Display::remove_onDisplaysUpdated(counter);
        // The one element of a new array is zero, which brings back a single main display with
        // native pointer 0.
        Display::RecreateDisplayList(Array<intptr_t>::New(1));
    }

    // The manifest keeps values as they were stored and converts on reading. The two texts and the
    // boxed bool cover a text that parses, a text that does not, and a value that is no text at
    // all.
    TEST(EngineScriptTypes, TheBuildManifestConvertsToTheTypeAskedFor)
    {
        ScriptFrameScope frame;
        Ref<BuildManifestObject> manifest = New<BuildManifestObject>();
        manifest->SetValue(String::NewFromUTF8("number"), String::NewFromUTF8("42"));
        manifest->SetValue(String::NewFromUTF8("word"), String::NewFromUTF8("many"));
        manifest->SetValue(String::NewFromUTF8("flag"), AsObject(true));
        int32_t number = -1;
        // Starting from -1 shows that the call itself wrote the 42, parsed from the stored text.
        EXPECT_TRUE(manifest->TryGetValue(String::NewFromUTF8("number"), number));
        EXPECT_EQ(42, number);
        Ref<String> text;
        EXPECT_TRUE(manifest->TryGetValue(String::NewFromUTF8("number"), text));
        EXPECT_EQ("42", ScriptText(text));
        // Absent, or a text that is no number: false and the default.
        number = -1;
        // The reset to -1 matters: the 0 checked next can only come from the failed lookup, which
        // overwrites its output instead of leaving it alone.
        EXPECT_FALSE(manifest->TryGetValue(String::NewFromUTF8("absent"), number));
        EXPECT_EQ(0, number);
        EXPECT_FALSE(manifest->TryGetValue(String::NewFromUTF8("word"), number));
        // A value of another kind is an error.
        char16_t letter = 0;
        // Unlike an unparsable text, a boxed bool read as a character raises instead of returning
        // false, so TryGetValue can still throw.
        EXPECT_EQ(InvalidCastException::StaticClass(), RaisedClass([&] { manifest->TryGetValue(String::NewFromUTF8("flag"), letter); }));
        EXPECT_EQ(42, manifest->GetValue<int32_t>(String::NewFromUTF8("number")));
        // The same text that makes TryGetValue return false makes GetValue raise, as it has no
        // other way to report the failure.
        EXPECT_EQ(ArgumentException::StaticClass(), RaisedClass([&] { manifest->GetValue<int32_t>(String::NewFromUTF8("word")); }));
    }

    TEST(EngineScriptTypes, ShaderLookupsAnswerNoShaderForAnUnknownNameAndNoIdForNoName)
    {
        ScriptFrameScope frame;
        EXPECT_TRUE(Shader::Find(String::NewFromUTF8("Tarvo/No Such Shader")).IsNull());
        EXPECT_EQ(-1, Shader::PropertyToID(nullptr));
    }

    // The audio module binds them: a source made by script code alone has
    // no engine object behind it.
    TEST(EngineScriptTypes, AudioSourceMembersReachTheirNativesWhichRefuseASourceWithoutAnEngineObject)
    {
        ScriptFrameScope frame;
        // The bodies are plain function pointers, so their lambdas cannot capture; each one
        // creates its own source.
        struct Case
        {
            const char* member;
            void (*body)();
        };
        const Case cases[] = {
            { "Play", [] { New<AudioSource>()->Play(); } },
            { "get_isPlaying", [] { New<AudioSource>()->get_isPlaying(); } },
        };
        for (const Case& c : cases)
        {
            std::string raised = "<none>";
            try
            {
                c.body();
            }
            catch (::Exception* exception)
            {
                HandledScriptException handled;
                raised = exception->GetClass()->name;
            }
            EXPECT_EQ("NullReferenceException", raised) << c.member;
        }
    }

    // Script code and native code read the same bytes, so a field that is added, reordered or
    // resized on one side only must fail here. A new value type needs its own row, with its fields
    // in memory order.
    TEST(EngineScriptTypes, ValueTypesAreRegisteredWithTheirTwinsLayout)
    {
        // Offsets count from the boxed object's start: the 16-byte header,
        // then the native twin's bytes.
        struct Case
        {
            const ScriptClass* klass;
            size_t nativeSize;
            std::vector<const char*> fields;
            size_t fieldSize;
        };
        // Kept in a variable because the last check compares a field's type with this same class
        // object.
        const ScriptClass* const vector3 = Vector3::StaticClass();
        const Case cases[] = {
            {Vector2::StaticClass(), sizeof(Vector2f), {"x", "y"}, 4},
            {vector3, sizeof(Vector3f), {"x", "y", "z"}, 4},
            {Vector4::StaticClass(), sizeof(Vector4f), {"x", "y", "z", "w"}, 4},
            {Quaternion::StaticClass(), sizeof(Quaternionf), {"x", "y", "z", "w"}, 4},
            {Color::StaticClass(), sizeof(ColorRGBAf), {"r", "g", "b", "a"}, 4},
            {Color32::StaticClass(), sizeof(ColorRGBA32), {"r", "g", "b", "a"}, 1},
            {Rect::StaticClass(), sizeof(Rectf), {"m_XMin", "m_YMin", "m_Width", "m_Height"}, 4},
            {Bounds::StaticClass(), sizeof(AABB), {"m_Center", "m_Extents"}, 12},
            {TarvoEngine::Ray::StaticClass(), sizeof(::Ray), {"m_Origin", "m_Direction"}, 12},
            {Matrix4x4::StaticClass(), sizeof(Matrix4x4f),
                {"m00", "m10", "m20", "m30", "m01", "m11", "m21", "m31", "m02", "m12", "m22", "m32", "m03", "m13", "m23", "m33"}, 4},
            {LayerMask::StaticClass(), sizeof(BitField), {"m_Mask"}, 4},
            {PropertyName::StaticClass(), sizeof(int32_t), {"id"}, 4},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.klass->name);
            // For Vector3 this is 16 + 12 = 28 bytes.
            EXPECT_EQ(16 + c.nativeSize, static_cast<size_t>(c.klass->instanceSize));
            // The listed fields must fill the native type without padding: 16 floats of 4 bytes
            // make the matrix's 64, and two vectors of 12 bytes make the bounds' 24.
            EXPECT_EQ(c.nativeSize, c.fields.size() * c.fieldSize);
            for (size_t i = 0; i < c.fields.size(); ++i)
            {
                const ScriptFieldInfo* field = ScriptLookup::FindField(c.klass, c.fields[i]);
                // A missing field ends the whole test, since the next line reads through the
                // pointer.
                ASSERT_NE(nullptr, field) << c.fields[i];
                // The third field of Rect, m_Width, lies at 16 + 4 * 2 = 24, and the last one of
                // Color32, a, at 16 + 1 * 3 = 19. The matrix runs down its columns, so m10 and not
                // m01 follows m00, at offset 20.
                EXPECT_EQ(static_cast<int32_t>(16 + c.fieldSize * i), field->offset) << c.fields[i];
            }
        }
        // Size and offset would also fit three loose floats; this check ties the nested field to
        // the registered Vector3 class.
        EXPECT_EQ(vector3, ScriptLookup::FindField(Bounds::StaticClass(), "m_Extents")->type);
    }

    TEST(EngineScriptTypes, InternalHelpers)
    {
        ScriptFrameScope frame;
        using namespace TarvoEngineInternal;
        // 2^-126 is the smallest normal float and 2^-149 the smallest denormal one; ldexp builds
        // both exactly, without a rounded decimal literal.
        EXPECT_EQ(std::ldexp(1.0f, -126), FloatLimits::GetMinNormal());
        EXPECT_EQ(std::ldexp(1.0f, -149), FloatLimits::GetMinDenormal());
        EXPECT_TRUE(FloatLimits::IsFlushToZeroEnabled());
        // Made from an enum value, the attribute's text is the enumerator's name; made from a
        // string, it is that string.
        EXPECT_EQ("ArrayOfTypeOfFirstArgument", ScriptText(New<ResultTypeRuleAttribute>(TypeInferenceRule::ArrayOfTypeOfFirstArgument)->ToString()));
        EXPECT_EQ("custom", ScriptText(New<ResultTypeRuleAttribute>(String::NewFromUTF8("custom"))->ToString()));
        Ref<ScriptObjectStack> stack = New<ScriptObjectStack>();
        stack->Push(String::NewFromUTF8("a"));
        stack->Push(String::NewFromUTF8("b"));
        // The last object pushed comes off first.
        EXPECT_EQ("b", ScriptText(Cast<String>(stack->Pop())));
        EXPECT_EQ(NullReferenceException::StaticClass(), RaisedClass([] { DelegateUtility::GetMethodOf(Ref<Delegate>()); }));
    }
}

namespace EngineScriptTypesTests
{
    // One yield gives two distinct steps: the first MoveNext stops at the yield and answers true,
    // the second runs off the end and answers false.
    Ref<IEnumerator> YieldOnce()
    {
        co_yield nullptr;
    }

    TEST(EngineScriptTypes, InvokeMoveNextStoresEachStepsResultAndRefusesAZeroAddress)
    {
        ScriptFrameScope frame;
        Ref<IEnumerator> steps = YieldOnce();
        bool result = false;
        // The result is written through an address passed as an integer, so the bool must outlive
        // both calls. It starts as false, so the true after the first step proves the write.
        TarvoEngine::SetupCoroutine::InvokeMoveNext(steps, reinterpret_cast<intptr_t>(&result));
        EXPECT_TRUE(result);
        TarvoEngine::SetupCoroutine::InvokeMoveNext(steps, reinterpret_cast<intptr_t>(&result));
        EXPECT_FALSE(result);
        // A fresh coroutine is used here because steps has already finished; the zero address
        // alone must cause the exception.
        EXPECT_EQ(ArgumentException::StaticClass(), RaisedClass([&] { TarvoEngine::SetupCoroutine::InvokeMoveNext(YieldOnce(), 0); }));
    }
}

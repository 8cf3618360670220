// The math internal calls, reached by the full names script code resolves.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Core/Math/MathTestHelpers.h"
#include "Runtime/Scripting/Bindings/MathBindings.h"
#include "Tests/Support/LogSink.h"

namespace
{
    const float kNaN = std::numeric_limits<float>::quiet_NaN();

    class MathBindings : public ::testing::Test
    {
    protected:
        void SetUp() override { RegisterMathBindings(); }

        static Quaternionf AngleAxis(float angle, Vector3f axis)
        {
            static ICall<void(float, Vector3f*, Quaternionf*)> s_Call{
                "TarvoEngine.Quaternion::INTERNAL_CALL_AngleAxis(System.Single,TarvoEngine.Vector3&,TarvoEngine.Quaternion&)" };
            Quaternionf q(0, 0, 0, 0);
            s_Call(angle, &axis, &q);
            return q;
        }
        static Quaternionf LookRotation(Vector3f forward, Vector3f up)
        {
            static ICall<void(Vector3f*, Vector3f*, Quaternionf*)> s_Call{
                "TarvoEngine.Quaternion::INTERNAL_CALL_LookRotation(TarvoEngine.Vector3&,TarvoEngine.Vector3&,TarvoEngine.Quaternion&)" };
            Quaternionf q(0, 0, 0, 0);
            s_Call(&forward, &up, &q);
            return q;
        }
        static Quaternionf Lerp(Quaternionf a, Quaternionf b, float t)
        {
            static ICall<void(Quaternionf*, Quaternionf*, float, Quaternionf*)> s_Call{
                "TarvoEngine.Quaternion::INTERNAL_CALL_Lerp(TarvoEngine.Quaternion&,TarvoEngine.Quaternion&,System.Single,TarvoEngine.Quaternion&)" };
            Quaternionf q(0, 0, 0, 0);
            s_Call(&a, &b, t, &q);
            return q;
        }
        static Vector3f Slerp(Vector3f a, Vector3f b, float t)
        {
            static ICall<void(Vector3f*, Vector3f*, float, Vector3f*)> s_Call{
                "TarvoEngine.Vector3::INTERNAL_CALL_Slerp(TarvoEngine.Vector3&,TarvoEngine.Vector3&,System.Single,TarvoEngine.Vector3&)" };
            Vector3f r(0, 0, 0);
            s_Call(&a, &b, t, &r);
            return r;
        }
        static Matrix4x4f Inverse(Matrix4x4f m)
        {
            static ICall<void(Matrix4x4f*, Matrix4x4f*)> s_Call{
                "TarvoEngine.Matrix4x4::INTERNAL_CALL_Inverse(TarvoEngine.Matrix4x4&,TarvoEngine.Matrix4x4&)" };
            Matrix4x4f r;
            r.SetIdentity();
            s_Call(&m, &r);
            return r;
        }
        static Vector3f ToEulerRad(Quaternionf q)
        {
            static ICall<void(Quaternionf*, Vector3f*)> s_Call{
                "TarvoEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad(TarvoEngine.Quaternion&,TarvoEngine.Vector3&)" };
            Vector3f e(kNaN, kNaN, kNaN);
            s_Call(&q, &e);
            return e;
        }
        static Quaternionf FromEulerRad(Vector3f e)
        {
            static ICall<void(Vector3f*, Quaternionf*)> s_Call{
                "TarvoEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad(TarvoEngine.Vector3&,TarvoEngine.Quaternion&)" };
            Quaternionf q(0, 0, 0, 0);
            s_Call(&e, &q);
            return q;
        }
    };

    ::testing::AssertionResult QuaternionsNear(const Quaternionf& expected, const Quaternionf& actual, float epsilon)
    {
        for (int i = 0; i < 4; ++i)
            if (!(std::fabs(expected[i] - actual[i]) <= epsilon))
                return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " differs from " << ::testing::PrintToString(expected);
        return ::testing::AssertionSuccess();
    }

    TEST_F(MathBindings, AngleAxisDividesOutTheAxisLengthAndTreatsATinyAxisAsNone)
    {
        EXPECT_TRUE(QuaternionsNear(Quaternionf(0, 0, 0.7071068f, 0.7071068f), AngleAxis(90, Vector3f(0, 0, 2)), 1e-7f));
        EXPECT_TRUE(QuaternionsNear(Quaternionf(-0.5f, 0, 0, 0.8660254f), AngleAxis(60, Vector3f(-3, 0, 0)), 1e-6f));
        // Just over the cut-off the axis still counts; just under, it does not.
        EXPECT_TRUE(QuaternionsNear(Quaternionf(0, 1, 0, 0), AngleAxis(180, Vector3f(0, 2e-6f, 0)), 1e-6f));
        EXPECT_EQ(Quaternionf(0, 0, 0, 1), AngleAxis(90, Vector3f(0, 1e-7f, 0)));
        EXPECT_EQ(Quaternionf(0, 0, 0, 1), AngleAxis(90, Vector3f(0, 0, 0)));
    }

    TEST_F(MathBindings, LookRotationFallsBackToTheArcFromZAndLogsAZeroForward)
    {
        // An ordinary view: forward +x with +y up is a quarter turn about y.
        EXPECT_TRUE(SameRotation(Quaternionf(0, 0.7071068f, 0, 0.7071068f), LookRotation(Vector3f(3, 0, 0), Vector3f(0, 1, 0)), 1e-6f));
        // Forward along up: the shortest arc taking z onto forward.
        const struct
        {
            Vector3f forward;
            Quaternionf expected;
        } parallel[] = {
            { Vector3f(0, 5, 0), Quaternionf(-0.7071068f, 0, 0, 0.7071068f) },
            { Vector3f(0, -2, 0), Quaternionf(0.7071068f, 0, 0, 0.7071068f) },
        };
        for (const auto& c : parallel)
        {
            LogCapture log;
            EXPECT_TRUE(SameRotation(c.expected, LookRotation(c.forward, c.forward), 1e-6f)) << ::testing::PrintToString(c.forward);
            EXPECT_TRUE(log.GetMessages().empty());
        }
        LogCapture log;
        EXPECT_EQ(Quaternionf(0, 0, 0, 1), LookRotation(Vector3f(0, 0, 0), Vector3f(0, 1, 0)));
        log.ExpectMessage("Look rotation viewing vector is zero", kLogTypeLog);
        EXPECT_EQ(1u, log.GetMessages().size());
    }

    TEST_F(MathBindings, LerpTakesTheShorterArcClampsTAndNormalises)
    {
        const Quaternionf a(0, 0.6f, 0, 0.8f);
        const Quaternionf b(0.6f, 0, 0, 0.8f);
        // b negated first: halfway between a and -(-a) is a itself.
        EXPECT_TRUE(QuaternionsNear(a, Lerp(a, -a, 0.5f), 1e-7f));
        EXPECT_EQ(Lerp(a, b, 1), Lerp(a, b, 2));
        EXPECT_EQ(Lerp(a, b, 0), Lerp(a, b, -1));
        const Quaternionf halfway = Lerp(a, b, 0.5f);
        EXPECT_NEAR(1.0f, std::sqrt(Dot(halfway, halfway)), 1e-6f);
        EXPECT_TRUE(QuaternionsNear(Normalize(Quaternionf(0.3f, 0.3f, 0, 0.8f)), halfway, 1e-6f));
        EXPECT_TRUE(std::isnan(Lerp(a, b, kNaN).w));
    }

    TEST_F(MathBindings, Vector3SlerpClampsTButSlerpUnclampedAndRotateTowardsDoNot)
    {
        const Vector3f a(1, 0, 0);
        const Vector3f b(0, 3, 0);
        EXPECT_EQ(Slerp(a, b, 1), Slerp(a, b, 2));
        EXPECT_EQ(Slerp(a, b, 0), Slerp(a, b, -1));
        EXPECT_TRUE(VectorsNear(Vector3f(0, 3, 0), Slerp(a, b, 2), 1e-5f));
        EXPECT_TRUE(std::isnan(Slerp(a, b, kNaN).x));

        static ICall<void(Quaternionf*, Quaternionf*, float, Quaternionf*)> s_SlerpUnclamped{
            "TarvoEngine.Quaternion::INTERNAL_CALL_SlerpUnclamped(TarvoEngine.Quaternion&,TarvoEngine.Quaternion&,System.Single,TarvoEngine.Quaternion&)" };
        Quaternionf identity(0, 0, 0, 1);
        Quaternionf quarter(0, 0.7071068f, 0, 0.7071068f);
        Quaternionf half(0, 0, 0, 0);
        s_SlerpUnclamped(&identity, &quarter, 2, &half);
        EXPECT_TRUE(SameRotation(Quaternionf(0, 1, 0, 0), half, 1e-5f));

        static ICall<void(Vector3f*, Vector3f*, float, float, Vector3f*)> s_RotateTowards{
            "TarvoEngine.Vector3::INTERNAL_CALL_RotateTowards(TarvoEngine.Vector3&,TarvoEngine.Vector3&,System.Single,System.Single,TarvoEngine.Vector3&)" };
        Vector3f from(1, 0, 0);
        Vector3f to(0, 0, 2);
        Vector3f turned(0, 0, 0);
        s_RotateTowards(&from, &to, 3.14159265f / 4, 0.5f, &turned);
        EXPECT_TRUE(VectorsNear(Vector3f(1.0606602f, 0, 1.0606602f), turned, 1e-5f));
    }

    TEST_F(MathBindings, InverseConjugatesRotationsAndZeroesSingularMatrices)
    {
        static ICall<void(Quaternionf*, Quaternionf*)> s_Inverse{ "TarvoEngine.Quaternion::INTERNAL_CALL_Inverse(TarvoEngine.Quaternion&,TarvoEngine.Quaternion&)" };
        Quaternionf q(1, 2, 3, 4);
        Quaternionf inverse(0, 0, 0, 0);
        s_Inverse(&q, &inverse);
        EXPECT_EQ(Quaternionf(-1, -2, -3, 4), inverse);

        Matrix4x4f zeroColumn;
        zeroColumn.SetIdentity();
        zeroColumn.Get(0, 2) = zeroColumn.Get(1, 2) = zeroColumn.Get(2, 2) = 0;
        const Matrix4x4f zero;
        for (const Matrix4x4f& singular : { zeroColumn, zero })
            EXPECT_EQ(0, std::memcmp(zero.m_Data, Inverse(singular).m_Data, sizeof(zero.m_Data))) << ::testing::PrintToString(Inverse(singular));

        Matrix4x4f scaled;
        scaled.SetTRS(Vector3f(1, 2, 3), Quaternionf(0, 0.6f, 0, 0.8f), Vector3f(2, 2, 2));
        Matrix4x4f product;
        MultiplyMatrices4x4(scaled, Inverse(scaled), product);
        EXPECT_TRUE(MatricesNear(Matrix4x4f::identity, product, 1e-5f));
    }

    TEST_F(MathBindings, TRSScalesThenRotatesThenTranslates)
    {
        static ICall<void(Vector3f*, Quaternionf*, Vector3f*, Matrix4x4f*)> s_TRS{
            "TarvoEngine.Matrix4x4::INTERNAL_CALL_TRS(TarvoEngine.Vector3&,TarvoEngine.Quaternion&,TarvoEngine.Vector3&,TarvoEngine.Matrix4x4&)" };
        Vector3f position(10, 0, 0);
        Quaternionf quarterAboutZ(0, 0, 0.7071068f, 0.7071068f);
        Vector3f scale(2, 1, 1);
        Matrix4x4f m;
        s_TRS(&position, &quarterAboutZ, &scale, &m);
        // (1, 0, 0) scaled to (2, 0, 0), turned to (0, 2, 0), moved to (10, 2, 0).
        EXPECT_TRUE(VectorsNear(Vector3f(10, 2, 0), m.MultiplyPoint3(Vector3f(1, 0, 0)), 1e-5f));
        EXPECT_TRUE(VectorsNear(Vector3f(10, 0, 0), m.GetPosition(), 0));
    }

    TEST_F(MathBindings, EulerRadiansUseTheZXYOrderAndAZeroRotationReadsAsTheIdentity)
    {
        const Vector3f euler(0.3f, -0.7f, 1.1f);
        const Quaternionf q = FromEulerRad(euler);
        // z first, then x, then y (the right-hand factor acts first).
        const Quaternionf expected = Quaternionf(0, sinf(-0.35f), 0, cosf(-0.35f)) * Quaternionf(sinf(0.15f), 0, 0, cosf(0.15f)) * Quaternionf(0, 0, sinf(0.55f), cosf(0.55f));
        EXPECT_TRUE(SameRotation(expected, q, 1e-6f));
        // A rotation of length 2 reads back as the unit one.
        EXPECT_TRUE(VectorsNear(euler, ToEulerRad(q * 2.0f), 1e-5f));
        for (const Quaternionf& degenerate : { Quaternionf(0, 0, 0, 0), Quaternionf(1e-6f, 0, 0, 0) })
            EXPECT_EQ(ToEulerRad(Quaternionf(0, 0, 0, 1)), ToEulerRad(degenerate));
    }

    TEST_F(MathBindings, PowerOfTwoTestsWorkOnTheUnsignedBits)
    {
        static ICall<bool(int32_t)> s_IsPowerOfTwo{ "TarvoEngine.Mathf::IsPowerOfTwo(System.Int32)" };
        static ICall<int32_t(int32_t)> s_NextPowerOfTwo{ "TarvoEngine.Mathf::NextPowerOfTwo(System.Int32)" };
        const int32_t kMin = std::numeric_limits<int32_t>::min();
        const struct
        {
            int32_t value, next;
            bool isPower;
        } cases[] = {
            { 0, 0, true }, { 1, 1, true }, { 5, 8, false }, { 64, 64, true }, { 65, 128, false }, { -3, 0, false },
            { 1073741825, kMin, false }, { kMin, kMin, true }, { std::numeric_limits<int32_t>::max(), kMin, false },
        };
        for (const auto& c : cases)
        {
            EXPECT_EQ(c.next, s_NextPowerOfTwo(c.value)) << c.value;
            EXPECT_EQ(c.isPower, s_IsPowerOfTwo(c.value)) << c.value;
        }
    }
}

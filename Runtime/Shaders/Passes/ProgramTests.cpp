/*
 * Exercises variant choice, caching, removal and GPU program creation against the fixture's
 * device, whose answer callback decides what each creation reports and whose call log is counted
 * afterwards. Most tests build a Program, send requests through ChosenIndex, which also requires a
 * fine status, and release it at the end. Tests that expect an unsupported variant call
 * FindVariant directly. The last two work on a bare SubProgram, one of them from two threads.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <thread>
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Passes/PassTestSupport.h"

using namespace Varnith;

namespace
{
// These lie outside 5 to 7, the keywords that count as shadow variants.
const int32_t A = 40, B = 41, C = 42;

// The index of the chosen variant, -1 for none.
int32_t ChosenIndex(Program& program, const ShaderKeywordSet& requested)
{
    ShaderKeywordSet failed;
    // Starts at a value that is no VariantStatus, so the check below fails if FindVariant does not
    // write it.
    int32_t status = -1;
    const SubProgram* chosen = program.FindVariant(requested, failed, status);
    EXPECT_EQ(Program::kVariantFine, status);
    for (int32_t i = 0; i < program.GetVariantCount(); ++i)
    {
        if (program.GetVariant(i) == chosen)
            return i;
    }
    return -1;
}

TEST_F(PassTest, TheBestVariantHasTheFewestUnwantedKeywordsThenTheMostWanted)
{
    // In the fifth case {A, B} scores 1 - 16 = -15 against -16 for {C}, so the variant with one
    // match wins although both carry one unwanted keyword. In the sixth and seventh both variants
    // score the same, 1 and -16, and the first is taken. The last scores 2 against 1.
    const struct
    {
        std::vector<ShaderKeywordSet> variants;
        ShaderKeywordSet requested;
        int32_t expected;
    } cases[] = {
        { { Keywords({}), Keywords({ A }) }, Keywords({ A }), 1 },
        { { Keywords({}), Keywords({ A }) }, Keywords({}), 0 },
        { { Keywords({}), Keywords({ A }) }, Keywords({ B }), 0 },
        { { Keywords({ A, B }), Keywords({ C }) }, Keywords({ A, B, C }), 0 },
        { { Keywords({ A, B }), Keywords({ C }) }, Keywords({ A }), 0 },
        { { Keywords({ A }), Keywords({ B }) }, Keywords({ A, B }), 0 },
        { { Keywords({ B }), Keywords({ A }) }, Keywords({}), 0 },
        { { Keywords({ 3, 200 }), Keywords({ 200 }) }, Keywords({ 3, 200 }), 0 },
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    {
        Program* program = MakeProgram(1, cases[i].variants);
        EXPECT_EQ(cases[i].expected, ChosenIndex(*program, cases[i].requested)) << "case " << i;
        program->ReleaseProgram();
    }
}

TEST_F(PassTest, ACachedAnswerStaysUntilVariantsAreRemoved)
{
    Program* program = Program::Create(1, 1);
    // With an id other than -1 the empty program gets past FindVariant's early return, so the null
    // answer is really cached.
    program->gpuProgramId = 3;
    EXPECT_EQ(-1, ChosenIndex(*program, Keywords({ A })));
    program->AddSubProgram(SubProgram::Create("S", 4, nullptr, 0, nullptr, Keywords({ A })));
    // Adding a variant leaves the cache alone, so the null stored before still answers.
    EXPECT_EQ(-1, ChosenIndex(*program, Keywords({ A })));
    // The empty list removes nothing, but the cache is reset and the next request finds the new
    // variant.
    program->RemoveVariants(KeywordSetList(kMemShader));
    EXPECT_EQ(0, ChosenIndex(*program, Keywords({ A })));
    program->ReleaseProgram();
}

TEST_F(PassTest, AnUnsupportedBestVariantIsListedNotCachedAndAnotherIsTriedNext)
{
    // Only the program made from code "v0", that of the first variant, is reported as unsupported.
    device->answer = [](const std::string& code) {
        ProgramAnswer a;
        a.supported = code != "v0";
        return a;
    };
    Program* program = MakeProgram(1, { Keywords({ A }), Keywords({}) });
    ShaderKeywordSet failed;
    int32_t status = 0;
    // The request {A, B} scores 1 for {A} and 0 for the empty variant, so the failing one is tried
    // first and is returned even though it cannot run.
    EXPECT_EQ(program->GetVariant(0), program->FindVariant(Keywords({ A, B }), failed, status));
    EXPECT_EQ(Program::kVariantUnsupported, status);
    EXPECT_EQ(Keywords({ A }), failed);
    ASSERT_EQ(2u, program->GetUnsupportedVariants().size());
    // The requested set is listed before the variant's own; they differ here, so there are two
    // entries.
    EXPECT_EQ(Keywords({ A, B }), program->GetUnsupportedVariants()[0]);
    EXPECT_EQ(Keywords({ A }), program->GetUnsupportedVariants()[1]);
    EXPECT_EQ(0u, program->GetVariantCache().GetCount());
    // {A} is now skipped, which leaves the empty variant at index 1 with a fine status.
    EXPECT_EQ(1, ChosenIndex(*program, Keywords({ A, B })));
    program->ReleaseProgram();
}

TEST_F(PassTest, AVariantWhoseProgramIsUnsupportedIsListedAndDestroyedExceptOnTheNullDevice)
{
    for (GfxRendererID renderer : { kGfxRendererOpenGLES3x, kGfxRendererNull })
    {
        UseDevice(true, renderer).answer = [](const std::string&) {
            ProgramAnswer a;
            a.supported = false;
            return a;
        };
        Program* program = Program::Create(1, 1);
        SubProgram* subProgram = SubProgram::Create("S", 4, reinterpret_cast<const uint8_t*>("x"), 1, nullptr, Keywords({ B }));
        // The GPU program must exist before AddSubProgram, which keeps a variant without one
        // unchecked.
        subProgram->CreateGpuProgram();
        program->AddSubProgram(subProgram);
        const bool nullDevice = renderer == kGfxRendererNull;
        EXPECT_TRUE(program->HasSubPrograms());
        EXPECT_EQ(nullDevice ? 1 : 0, program->GetVariantCount());
        EXPECT_EQ(nullDevice ? 0u : 1u, program->GetUnsupportedVariants().size());
        // Counted before the release below, so these calls come from AddSubProgram alone.
        // Destroying the sub-program destroys its GPU program as well.
        EXPECT_EQ(nullDevice ? 0 : 1, device->CountCalls("DestroySubProgram"));
        EXPECT_EQ(nullDevice ? 0 : 1, device->CountCalls("DestroyGpuProgram"));
        if (nullDevice)
        {
            EXPECT_EQ(0, ChosenIndex(*program, Keywords({ B })));
        }
        program->ReleaseProgram();
    }
}

TEST_F(PassTest, TheCacheGrowsPastHalfFullAndNeverStoresTheAllOnesSet)
{
    Program* program = MakeProgram(1, { Keywords({}) });
    for (int32_t i = 0; i < 16; ++i)
        ChosenIndex(*program, Keywords({ i }));
    // 16 entries in 32 buckets are exactly half and do not grow the table; the 17th distinct
    // request doubles it to 64.
    EXPECT_EQ(32u, program->GetVariantCache().GetBucketCount());
    EXPECT_EQ(16u, program->GetVariantCache().GetCount());
    ChosenIndex(*program, Keywords({ 16 }));
    EXPECT_EQ(64u, program->GetVariantCache().GetBucketCount());

    ShaderKeywordSet allOnes;
    for (uint64_t& word : allOnes.words)
        word = ~uint64_t(0);
    // Asked twice, since a set that is never stored must be searched for each time and still give
    // variant 0. The count below stays at 17.
    for (int pass = 0; pass < 2; ++pass)
        EXPECT_EQ(0, ChosenIndex(*program, allOnes));
    EXPECT_EQ(17u, program->GetVariantCache().GetCount());
    // The sets from before and after the growth still get their answer.
    for (int32_t i = 0; i <= 16; ++i)
        EXPECT_EQ(0, ChosenIndex(*program, Keywords({ i })));
    // The reset also takes the table back from 64 to 32 buckets.
    program->RemoveVariants(KeywordSetList(kMemShader));
    EXPECT_EQ(32u, program->GetVariantCache().GetBucketCount());
    EXPECT_EQ(0u, program->GetVariantCache().GetCount());
    program->ReleaseProgram();
}

TEST_F(PassTest, RemovingAVariantMovesTheLastInAndChecksItToo)
{
    Program* program = MakeProgram(1, { Keywords({ A }), Keywords({ B }), Keywords({ C }), Keywords({ A }) });
    KeywordSetList removed(kMemShader);
    removed.push_back(Keywords({ A }));
    EXPECT_TRUE(program->HasVariantIn(removed));
    // Removing index 0 from {A, B, C, A} moves the last A in. It is checked at the same index and
    // removed, then C moves in, leaving {C, B}.
    program->RemoveVariants(removed);
    ASSERT_EQ(2, program->GetVariantCount());
    EXPECT_EQ(Keywords({ C }), program->GetVariant(0)->GetKeywords());
    EXPECT_EQ(Keywords({ B }), program->GetVariant(1)->GetKeywords());
    EXPECT_FALSE(program->HasVariantIn(removed));
    EXPECT_EQ(2, device->CountCalls("DestroySubProgram"));
    program->ReleaseProgram();
}

// One device answer with the state expected after creation: whether the program was named, the
// merged ids, the vertex channels, the parameter found and whether code and name were released.
struct CreationCase
{
    const char* name;
    ProgramAnswer answer;
    bool labelled;
    std::vector<int32_t> usedIds;
    int32_t vertexChannels;
    const char* firstParameter; // null: the variant's own
    bool codeFreed;
};

TEST_F(PassTest, CreatingAGpuProgramTakesWhatTheDeviceReports)
{
    ProgramAnswer unsupported;
    unsupported.supported = false;
    ProgramAnswer reporting;
    // Merged into { 2, 7 }, these give { 2, 4, 7, 9 }: the result is in ascending order and the
    // repeated 9 appears once.
    reporting.reportedIds = { 9, 4, 9 };
    reporting.vertexChannels = 0x13;
    reporting.replacedParameter = "_Replaced";
    ProgramAnswer none;
    // The device returns no program at all, unlike the unsupported case, where one exists but
    // cannot run.
    none.create = false;
    const CreationCase cases[] = {
        { "supported", ProgramAnswer(), true, { 2, 7 }, 5, nullptr, true },
        { "unsupported", unsupported, false, { 2, 7 }, 5, nullptr, true },
        { "reporting", reporting, true, { 2, 4, 7, 9 }, 0x13, "_Replaced", true },
        { "none", none, false, { 2, 7 }, 5, nullptr, false },
    };
    for (const CreationCase& c : cases)
    {
        // The device is shared by all cases, so its log is emptied to let the counts below cover
        // one case.
        device->calls.clear();
        device->programNames.clear();
        device->answer = [&c](const std::string&) { return c.answer; };
        // The sub-program gets a pointer to this array and creation adds the reported ids to it,
        // so it is checked directly.
        dynamic_array<int32_t> usedIds(kMemShader);
        usedIds.push_back(2);
        usedIds.push_back(7);
        SubProgram* subProgram = SubProgram::Create("Test/Shader", 4, reinterpret_cast<const uint8_t*>("code"), 4, &usedIds, Keywords({}));
        subProgram->vertexChannels = 5;
        subProgram->channelMap[0] = 3;
        // Stays in place unless the device reports a replacement, in which case the single value
        // left is "_Replaced".
        subProgram->GetParameters().AddValueParam("_Own", 0, 0, GpuProgramParameters::kFloat, 4, -1);
        subProgram->CreateGpuProgram();
        EXPECT_EQ(c.labelled ? 1 : 0, device->CountCalls("SetGpuProgramName")) << c.name;
        if (c.labelled)
        {
            EXPECT_EQ("Test/Shader", device->programNames[0]) << c.name;
        }
        EXPECT_EQ("code", device->createdCodes.back()) << c.name;
        GpuProgram* program = subProgram->GetGpuProgram();
        EXPECT_EQ(c.answer.create, program != nullptr) << c.name;
        if (program != nullptr)
        {
            EXPECT_EQ(3, program->m_ChannelMap[0]) << c.name;
        }
        EXPECT_EQ(c.usedIds, std::vector<int32_t>(usedIds.begin(), usedIds.end())) << c.name;
        EXPECT_EQ(c.vertexChannels, subProgram->vertexChannels) << c.name;
        const int32_t expectedName = MakeFastPropertyName(c.firstParameter != nullptr ? c.firstParameter : "_Own");
        ASSERT_EQ(1u, subProgram->GetParameters().GetValues().values.size()) << c.name;
        EXPECT_EQ(expectedName, subProgram->GetParameters().GetValues().values[0].nameID) << c.name;
        // The code is kept when no program was made, because the second attempt below needs it.
        EXPECT_EQ(c.codeFreed, subProgram->GetCode().empty()) << c.name;
        EXPECT_EQ(c.codeFreed, subProgram->GetShaderName().empty()) << c.name;
        // A second call does nothing once a program exists, even an unsupported one; without one
        // it asks the device again, hence two calls.
        subProgram->CreateGpuProgram();
        EXPECT_EQ(c.answer.create ? 1 : 2, device->CountCalls("CreateGpuProgram")) << c.name;
        SubProgram::Destroy(subProgram);
    }
}

TEST_F(PassTest, TwoThreadsCreatingOneProgramKeepOneAndDestroyTheOther)
{
    std::atomic<int> entered{ 0 };
    // Holds each creation until both threads are inside, so neither can see the other's finished
    // program and skip its own. The deadline keeps the test from hanging if the second thread
    // never arrives; the assertion on entered then fails.
    device->answer = [&entered](const std::string&) {
        entered.fetch_add(1);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (entered.load() < 2 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        return ProgramAnswer();
    };
    SubProgram* subProgram = SubProgram::Create("S", 4, reinterpret_cast<const uint8_t*>("c"), 1, nullptr, Keywords({}));
    std::thread other([subProgram] { subProgram->CreateGpuProgram(); });
    subProgram->CreateGpuProgram();
    // Both threads must be done before the counts are read and before entered, captured by
    // reference, goes out of scope.
    other.join();
    ASSERT_EQ(2, entered.load());
    EXPECT_NE(nullptr, subProgram->GetGpuProgram());
    EXPECT_EQ(2, device->CountCalls("CreateGpuProgram"));
    // The program that lost was destroyed at once; the one kept follows with the sub-program,
    // which makes two.
    EXPECT_EQ(1, device->CountCalls("DestroyGpuProgram"));
    SubProgram::Destroy(subProgram);
    EXPECT_EQ(2, device->CountCalls("DestroyGpuProgram"));
}
}

/*
 * Runs the width binding of both ribbon classes from registration to clean-up against a recording
 * animation module. For each class it registers twice, resolves the property path, then writes and
 * reads the width through the binding while another reference holds the old parameters. The
 * recorder has to be in place before registration, which does nothing without a module.
 */
#include "Runtime/Rendering/Lines/LineWidthBinding.h"
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Rendering/Lines/LineParameters.h"
#include "Runtime/Rendering/Lines/LineRenderer.h"
#include "Runtime/Rendering/Lines/TrailRenderer.h"
#include "Runtime/Rendering/Renderers/RendererTestSupport.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Utilities/GenericPropertyBinding.h"

namespace
{
// The animation module: keeps the one binding a class registers.
class TarvoWidthBindingRecorder : public IAnimation
{
public:
    // The recorder is the current module for as long as it lives, so each loop pass starts with a
    // fresh one and a count of 0.
    TarvoWidthBindingRecorder() { SetIAnimation(this); }
    ~TarvoWidthBindingRecorder() override { SetIAnimation(nullptr); }

    void RegisterIAnimationBinding(const TypeRecord& registeredType, int32_t registeredKind, IAnimationBinding* registered) override
    {
        type = &registeredType;
        kind = registeredKind;
        // Borrowed: the registering class frees the binding in its clean-up, after which this
        // pointer dangles.
        binding = dynamic_cast<GenericPropertyBinding*>(registered);
        ++count;
    }

    const TypeRecord* type = nullptr;
    int32_t kind = -1;
    GenericPropertyBinding* binding = nullptr;
    int32_t count = 0;
};

// Gives both classes one function type, so a case can hold it as a plain pointer. The cast is
// unchecked and needs an object of the Ribbon class.
template<class Ribbon>
const LineParameters& RibbonParameters(Object& object)
{
    return static_cast<Ribbon&>(object).GetParameters();
}
}

TEST_F(RendererTest, WidthCurvesDriveTheMultiplierOfLinesAndTrails)
{
    struct Case
    {
        const char* component;
        const TypeRecord* type;
        int32_t kind;
        void (*registerBinding)();
        void (*cleanupBinding)();
        const LineParameters& (*parameters)(Object&);
    };
    const Case cases[] = {
        { "LineRenderer", &TypeRecords::LineRenderer, kBindLineRendererWidth, &RegisterLineRendererWidthBinding, &CleanupLineRendererWidthBinding,
            &RibbonParameters<LineRenderer> },
        { "TrailRenderer", &TypeRecords::TrailRenderer, kBindTrailRendererWidth, &RegisterTrailRendererWidthBinding, &CleanupTrailRendererWidthBinding,
            &RibbonParameters<TrailRenderer> },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.component);
        TarvoWidthBindingRecorder animation;
        c.registerBinding();
        // The second call finds the binding already made and must not register again.
        c.registerBinding();
        ASSERT_EQ(1, animation.count) << "one binding per class";
        ASSERT_NE(nullptr, animation.binding);
        EXPECT_EQ(c.type, animation.type);
        EXPECT_EQ(c.kind, animation.kind);

        GenericBinding parsed = { 0 };
        EXPECT_FALSE(animation.binding->GenerateBinding(core::string("m_Parameters.widthMultiplier"), true, parsed));
        ASSERT_TRUE(animation.binding->GenerateBinding(core::string("m_Parameters.widthMultiplier"), false, parsed));
        uint32_t index = 99;
        ASSERT_EQ(&TypeRecords::Float, animation.binding->BindValue(parsed, index));

        GameObject* gameObject = CreateGameObject("tarvo_ribbon", { "Transform", c.component });
        Object& ribbon = *gameObject->FindComponentOfType(c.type);
        const BoundCurve curve = { &ribbon, index };
        // A geometry job in flight holds the record: it keeps its width.
        LineParameters* held = const_cast<LineParameters*>(&c.parameters(ribbon));
        held->Retain();
        const float before = held->widthMultiplier;
        animation.binding->SetFloatValue(curve, 2.5f);
        EXPECT_EQ(before, held->widthMultiplier);
        EXPECT_NE(held, &c.parameters(ribbon));
        EXPECT_EQ(2.5f, c.parameters(ribbon).widthMultiplier);
        EXPECT_EQ(2.5f, animation.binding->GetFloatValue(curve));
        // This gives up the last reference to the old record, since the renderer moved on to its
        // copy.
        held->Release();
        DestroyObjectImmediate(gameObject);
        // Without the clean-up the static binding would outlive this recorder, and a later
        // registration would do nothing.
        c.cleanupBinding();
    }
}

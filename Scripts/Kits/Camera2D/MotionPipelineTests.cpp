// The motion pipeline over test movers: who wins, what adds, offsets,
// constraints, errors; the states and their collection; RefreshComponents.
#include <vector>
#include "Scripts/Kits/Camera2D/MotionTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace Camera2DTests;

    // The cases fill this by position, so the order of the fields matters: { up, false, true } is
    // a mover that overrides, { up, false, false, true } an additive one.
    struct MoverSpec
    {
        MotionValue delta;
        bool allowOthers = false, overrides = false, additive = false, enabled = true;
    };

    TEST_F(MotionTest, TheWinnerAndTheAdditiveStatesMoveTheCamera)
    {
        struct Case
        {
            const char* name;
            std::vector<MoverSpec> movers;
            TE::Vector2 position;
            int winner; // -1: none
            // One entry for each mover: whether its state still holds a delta after the update.
            // This tells a state that was reset or not run from one that ran but was not used.
            std::vector<bool> deltaKept;
        };
        const MotionValue right(1, 0, 0), up(0, 2, 0);
        // The second and fourth cases end at the same position and differ in the second mover.
        // Under an exclusive winner it is reset without running; under one that allows others it
        // runs and keeps its delta, which is not added because it does not override. In the sixth
        // case the additive mover comes first, yet index 1 wins, since additive states do not
        // compete; the sum is (1, 2).
        const Case cases[] = {
            { "no movers keep the camera", {}, { 0, 0 }, -1, {} },
            { "an exclusive winner resets the second", { { right }, { up } }, { 1, 0 }, 0, { true, false } },
            { "an overriding second takes over", { { right, true }, { up, false, true } }, { 0, 2 }, 1, { false, true } },
            { "a second that does not override keeps its delta unused", { { right, true }, { up } }, { 1, 0 }, 0, { true, true } },
            { "an additive delta applies without a winner", { { MotionValue() }, { up, false, false, true } }, { 0, 2 }, -1, { false, true } },
            { "an additive delta adds to the winner", { { up, false, false, true }, { right } }, { 1, 2 }, 1, { true, true } },
            { "a disabled mover takes no part", { { right, false, false, false, false }, { up } }, { 0, 2 }, 1, { false, true } },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            Ref<PixelCamera> camera = MakePixelCamera();
            Ref<List<Ref<TarvoTestMover>>> movers = New<List<Ref<TarvoTestMover>>>();
            for (const MoverSpec& spec : c.movers)
            {
                // Added directly, so that the settings are in place before one RefreshComponents
                // call registers all the movers of the case.
                Ref<TarvoTestMover> mover = camera->get_gameObject()->AddComponent<TarvoTestMover>();
                mover->delta = spec.delta;
                mover->allowOthers = spec.allowOthers;
                mover->overrides = spec.overrides;
                mover->additive = spec.additive;
                mover->set_Enabled(spec.enabled);
                movers->Add(mover);
            }
            camera->RefreshComponents();
            camera->get_Pipeline()->Update();
            EXPECT_EQ(c.position, PositionOf(camera));
            EXPECT_FLOAT_EQ(1.0f, camera->get_Zoom());
            Ref<ScriptObject> winner = As<ScriptObject>(camera->get_Pipeline()->get_WinnerComponent());
            // A winner of -1 stands for a null reference, which is also what the pipeline returns
            // when no state won.
            EXPECT_EQ(c.winner < 0 ? Ref<ScriptObject>() : Ref<ScriptObject>(movers->get_Item(c.winner)), winner);
            // States are registered in component order, so index i means the same mover in both
            // lists. A disabled mover has a state as well.
            for (int32_t i = 0; i < movers->get_Count(); ++i)
                EXPECT_EQ(c.deltaKept[i], camera->get_MotionStates()->get_Item(i)->get_HasDelta()) << "mover " << i;
            TE::Object::DestroyImmediate(camera->get_gameObject());
        }
    }

    TEST_F(MotionTest, ConstraintsApplyWithoutMoversAndChangedReportsAWinner)
    {
        Ref<PixelCamera> camera = MakePixelCamera();
        Ref<TarvoTestConstraint> constraint = AddModule<TarvoTestConstraint>(camera);
        EXPECT_EQ(Ref<ScriptObject>(constraint), As<ScriptObject>(camera->get_ZoomConstraint()));
        camera->get_Pipeline()->Update();
        EXPECT_EQ(TE::Vector2(10, 0), PositionOf(camera));
        EXPECT_FLOAT_EQ(2.0f, camera->get_Zoom());
        constraint->set_Enabled(false);
        camera->get_Pipeline()->Update();
        // Disabling the constraint does not undo its work: the update starts from where the camera
        // is, and with nothing to add it stays at (10, 0).
        EXPECT_EQ(TE::Vector2(10, 0), PositionOf(camera));

        int changed = 0;
        camera->get_Pipeline()->add_Changed(MotionPipeline::ChangedHandler::FromLambda([&changed](Ref<MotionPipeline>) { ++changed; }));
        camera->get_Pipeline()->Update();
        // The update still applied a value to the camera; the event depends on a winning state,
        // not on the update itself.
        EXPECT_EQ(0, changed) << "no winner, no change";
        // The delta is set after the mover was installed, which is early enough because the state
        // takes it during the update.
        AddModule<TarvoTestMover>(camera)->delta = MotionValue(1, 0, 0);
        camera->get_Pipeline()->Update();
        EXPECT_EQ(1, changed);
    }

    TEST_F(MotionTest, TheFramesUpdateRunsThePipelineInPlayModeOnly)
    {
        Ref<PixelCamera> camera = MakePixelCamera();
        Ref<TarvoTestMover> mover = AddModule<TarvoTestMover>(camera);
        mover->delta = MotionValue(1, 0, 0);
        camera->LateUpdate();
        EXPECT_EQ(TE::Vector2(1, 0), PositionOf(camera));
        KitPlayMode::Override(false, true);
        // The second call must not reach the pipeline at all: another run would move the camera to
        // (2, 0) and raise the mover's count to 2.
        camera->LateUpdate();
        EXPECT_EQ(TE::Vector2(1, 0), PositionOf(camera));
        EXPECT_EQ(1, mover->updates);
    }

    TEST_F(MotionTest, AStandingOffsetStaysWithoutDriftAndADisabledOneIsNeitherAddedNorRemoved)
    {
        Ref<PixelCamera> camera = MakePixelCamera();
        Ref<TarvoTestMover> mover = AddModule<TarvoTestMover>(camera);
        // An offset without a delta: the mover cannot win, yet its offset is added. The second
        // frame computes 0.5 - 0.5 + 0.5; without the subtraction the position would drift to 1
        // and then 1.5.
        mover->offset = MotionValue(0.5f, 0, 0);
        for (int frame = 0; frame < 3; ++frame)
        {
            camera->get_Pipeline()->Update();
            EXPECT_EQ(TE::Vector2(0.5f, 0), PositionOf(camera)) << frame;
        }
        EXPECT_EQ(3, mover->beginFrames);
        // A disabled source is skipped both where offsets come off and where they are added, so
        // the 0.5 already in the position simply stays.
        mover->set_Enabled(false);
        camera->get_Pipeline()->Update();
        EXPECT_EQ(TE::Vector2(0.5f, 0), PositionOf(camera)) << "not removed while disabled";
        EXPECT_EQ(3, mover->beginFrames);
    }

    TEST_F(MotionTest, AMoverThatRaisesLeavesItsStateThawedAndTheCameraWhereItWas)
    {
        Ref<PixelCamera> camera = MakePixelCamera();
        Ref<TarvoTestMover> mover = AddModule<TarvoTestMover>(camera);
        mover->delta = MotionValue(1, 0, 0);
        mover->raiseInUpdate = true;
        // The camera is written only in the last step of the update, so an error while the winner
        // is sought leaves it at (0, 0).
        EXPECT_EQ("mover refused", Raised<InvalidOperationException>([&] { camera->get_Pipeline()->Update(); }));
        Ref<MotionState> state = camera->get_MotionStates()->Lookup(mover);
        // The state was frozen when the error was raised; only the guard's destructor can have
        // thawed it.
        EXPECT_FALSE(state->get_Frozen());
        EXPECT_EQ(TE::Vector2(0, 0), PositionOf(camera));

        mover->raiseInUpdate = false;
        // Changing the additive flag from inside UpdateMotion is refused, since the flag decides
        // which pass a state belongs to while the passes are running.
        mover->changeAdditiveInUpdate = true;
        EXPECT_EQ(KitTexts::kAdditiveWhileFrozen, Raised<InvalidOperationException>([&] { camera->get_Pipeline()->Update(); }));
        EXPECT_FALSE(state->get_Additive());
        EXPECT_FALSE(state->get_Frozen());
        // The same setter works outside the update, which shows that the refusal came from the
        // frozen state.
        state->set_Additive(true);
        EXPECT_TRUE(state->get_Additive());
    }

    TEST_F(MotionTest, TheCollectionRefusesBadStatesAndASecondStateForOneSource)
    {
        Ref<PixelCamera> camera = MakePixelCamera();
        Ref<TarvoTestMover> mover = AddModule<TarvoTestMover>(camera);
        Ref<MotionStateCollection> states = camera->get_MotionStates();
        Ref<MotionState> first = states->get_Item(0);
        // Installing the mover has already registered a state for it. The refused call must leave
        // both the count and the existing entry as they were.
        EXPECT_EQ(KitTexts::kDuplicateMotionState, Raised<InvalidOperationException>([&] { states->Register(mover); }));
        EXPECT_EQ(1, states->get_Count());
        EXPECT_EQ(first, states->Lookup(mover));
        EXPECT_EQ("owner", Raised<ArgumentNullException>([&] { New<MotionState>(Ref<TE::Object>(), Ref<IMotionComponent>(mover)); }));
        EXPECT_EQ("source", Raised<ArgumentNullException>([&] { New<MotionState>(Ref<TE::Object>(camera), Ref<IMotionComponent>()); }));
        // With one state in the list, 2 is past the end for an insert and 1 is past the last entry
        // for a removal.
        EXPECT_EQ("index", Raised<ArgumentOutOfRangeException>([&] { states->Insert(2, first); }));
        EXPECT_EQ("index", Raised<ArgumentOutOfRangeException>([&] { states->RemoveAt(1); }));
        EXPECT_EQ("state", Raised<ArgumentNullException>([&] { states->Add(nullptr); }));
        EXPECT_EQ(-1, states->IndexOf(nullptr));
        // Copying one state to index 1 of two leaves slot 0 null. From index 2 there is no room
        // left.
        Ref<Array<Ref<MotionState>>> copy = Array<Ref<MotionState>>::New(2);
        states->CopyTo(copy, 1);
        EXPECT_TRUE(copy->Get(0).IsNull());
        EXPECT_EQ(first, copy->Get(1));
        EXPECT_EQ("index", Raised<ArgumentOutOfRangeException>([&] { states->CopyTo(copy, 2); }));

        Ref<ReadOnlyMotionStateCollection> view = New<ReadOnlyMotionStateCollection>(states);
        EXPECT_TRUE(view->get_IsReadOnly());
        EXPECT_EQ(first, view->get_Item(0));
        // The lambdas capture nothing, so they convert to plain function pointers and can share
        // one table. Each way of changing the view has to raise the same error.
        for (auto change : std::vector<void (*)(const Ref<ReadOnlyMotionStateCollection>&)>{
                 [](const Ref<ReadOnlyMotionStateCollection>& v) { v->Clear(); },
                 [](const Ref<ReadOnlyMotionStateCollection>& v) { v->RemoveAt(0); },
                 [](const Ref<ReadOnlyMotionStateCollection>& v) { v->Remove(v->get_Item(0)); } })
            EXPECT_EQ(KitTexts::kMotionStatesReadOnly, Raised<InvalidOperationException>([&] { change(view); }));
        int walked = 0;
        for (Ref<MotionState> state : view)
            walked += state == first ? 1 : 0;
        EXPECT_EQ(1, walked);

        // Removing a state twice is no error: the second call reports false, and the source can no
        // longer be looked up.
        EXPECT_TRUE(states->Remove(first));
        EXPECT_FALSE(states->Remove(first));
        EXPECT_FALSE(states->Lookup(mover));
    }

    TEST_F(MotionTest, RefreshRegistersInComponentOrderAndTheFirstEnabledConstraintWins)
    {
        Ref<PixelCamera> camera = MakePixelCamera();
        // Movers and constraints are interleaved on purpose, to show that the constraints in
        // between leave no gaps in the order of the states.
        Ref<TarvoTestMover> firstMover = camera->get_gameObject()->AddComponent<TarvoTestMover>();
        Ref<TarvoTestConstraint> disabled = camera->get_gameObject()->AddComponent<TarvoTestConstraint>();
        Ref<TarvoTestConstraint> first = camera->get_gameObject()->AddComponent<TarvoTestConstraint>();
        Ref<TarvoTestMover> secondMover = camera->get_gameObject()->AddComponent<TarvoTestMover>();
        Ref<TarvoTestConstraint> second = camera->get_gameObject()->AddComponent<TarvoTestConstraint>();
        // The disabled constraint comes before both enabled ones, so taking simply the first
        // component would fail the checks below.
        disabled->set_Enabled(false);
        {
            LogCapture log;
            camera->RefreshComponents();
            EXPECT_TRUE(log.ExpectMessage(KitTexts::kDuplicatePositionConstraint, kLogTypeWarning));
            // Each constraint fits the position and the zoom slot, but the second enabled one
            // causes a single warning, for the position.
            EXPECT_EQ(1u, log.GetMessages().size());
        }
        EXPECT_EQ(Ref<ScriptObject>(first), As<ScriptObject>(camera->get_PositionConstraint()));
        EXPECT_EQ(Ref<ScriptObject>(first), As<ScriptObject>(camera->get_ZoomConstraint()));
        EXPECT_EQ(Ref<ScriptObject>(firstMover), As<ScriptObject>(camera->get_MotionStates()->get_Item(0)->get_Source()));
        EXPECT_EQ(Ref<ScriptObject>(secondMover), As<ScriptObject>(camera->get_MotionStates()->get_Item(1)->get_Source()));

        KitPlayMode::Override(false, true);
        {
            LogCapture log;
            // The same two enabled constraints are still there, so only the play mode differs from
            // the refresh above.
            camera->RefreshComponents();
            EXPECT_TRUE(log.GetMessages().empty()) << "no warning outside play mode";
        }
        // All three constraints are now off. A slot is filled even so, with the one added last;
        // the pipeline passes over it for as long as it is disabled.
        first->set_Enabled(false);
        second->set_Enabled(false);
        camera->RefreshComponents();
        EXPECT_EQ(Ref<ScriptObject>(second), As<ScriptObject>(camera->get_PositionConstraint())) << "none enabled: the first of the reversed list";
    }
}

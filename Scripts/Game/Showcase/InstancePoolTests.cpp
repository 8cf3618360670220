// The instance pool: rotation, reuse, pooled lifetime settings through the
// whole hierarchy, a second preload, removal and the second pool.
#include <string>
#include "Scripts/Engine/Rendering/Light.h"
#include "Scripts/Game/FrontEnd/ScreensTestSupport.h"
#include "Scripts/Game/Showcase/InstancePool.h"
#include "Scripts/Game/Showcase/LifetimeComponents.h"
#include "Tests/Support/LogSink.h"

namespace InstancePoolTests
{
    using namespace FrontEndTests;

    // Builds an effect prefab and a pool holding just that prefab. Both are put together while
    // switched off where it matters, so the components' own start-up code meets finished data.
    class InstancePoolTest : public ScreensTest
    {
    protected:
        // A prefab whose inactive child carries the two lifetime components
        // in their destroying form.
        Ref<TE::GameObject> MakeEffectPrefab()
        {
            // The name turns up again in the log text the second test expects.
            Ref<TE::GameObject> prefab = MakeGameObject("Flash");
            Ref<TE::GameObject> child = MakeGameObject("Glow");
            child->get_transform()->set_parent(prefab->get_transform());
            // The light has to be there before LightFade, whose Awake reads the light's intensity.
            child->AddComponent<TE::Light>();
            child->AddComponent<LightFade>()->destroyWhenDone = true;
            child->AddComponent<ParticleAutoDestroy>();
            // The child is switched off itself, so it stays inactive even when an instance's root
            // is activated. A search that leaves out inactive objects would miss its components.
            child->SetActive(false);
            prefab->SetActive(false);
            return prefab;
        }

        Ref<InstancePool> MakePool(const Ref<TE::GameObject>& prefab, int32_t count)
        {
            Ref<TE::GameObject> holder = MakeGameObject("Pool");
            // Held inactive while the arrays are filled, so that Awake and Start do not run on a
            // pool without prefabs.
            holder->SetActive(false);
            Ref<InstancePool> pool = holder->AddComponent<InstancePool>();
            pool->prefabs = Array<Ref<TE::GameObject>>::New(1);
            pool->prefabs->Set(0, prefab);
            pool->counts = Array<int32_t>::New(1);
            (*pool->counts)[0] = count;
            holder->SetActive(true);
            // Lets a frame pass so that Start runs. On return the instances exist and the pool is
            // ready.
            RunFor(0.02);
            return pool;
        }
    };

    TEST_F(InstancePoolTest, ThreeInstancesAreHandedOutInRotationUnchangedAndPooled)
    {
        Ref<TE::GameObject> prefab = MakeEffectPrefab();
        Ref<InstancePool> pool = MakePool(prefab, 3);
        ASSERT_TRUE(InstancePool::IsReady());
        Ref<TE::GameObject> first = InstancePool::Spawn(prefab, false);
        // Asserted rather than expected, because the following lines dereference it.
        ASSERT_TRUE(first);
        EXPECT_FALSE(first->get_activeSelf()) << "not activated unless asked";
        Ref<TE::GameObject> second = InstancePool::Spawn(prefab, true);
        Ref<TE::GameObject> third = InstancePool::Spawn(prefab, true);
        EXPECT_TRUE(second->get_activeSelf());
        EXPECT_NE(first.GetObject(), second.GetObject());
        EXPECT_NE(second.GetObject(), third.GetObject());
        // The moved position is a mark: finding it again on the fourth spawn shows that the pool
        // resets nothing.
        first->get_transform()->set_position(TE::Vector3(4, 0, 0));
        // Three spawns took indices 0, 1 and 2 and brought the index back to 0. This one takes 0
        // and leaves it at 1.
        Ref<TE::GameObject> fourth = InstancePool::Spawn(prefab, true);
        EXPECT_EQ(first.GetObject(), fourth.GetObject()) << "0, 1, 2, then 0 again";
        EXPECT_EQ(TE::Vector3(4, 0, 0), fourth->get_transform()->get_position()) << "reused as it was";
        EXPECT_TRUE(fourth->get_activeSelf());
        // Pooled all through the hierarchy, the inactive child included.
        Ref<LightFade> fade = fourth->GetComponentInChildren<LightFade>(true);
        Ref<ParticleAutoDestroy> check = fourth->GetComponentInChildren<ParticleAutoDestroy>(true);
        ASSERT_TRUE(fade && check);
        EXPECT_FALSE(fade->destroyWhenDone);
        EXPECT_TRUE(check->deactivateInstead);
        EXPECT_TRUE(prefab->GetComponentInChildren<LightFade>(true)->destroyWhenDone) << "the prefab itself stays as it was";

        // A second batch joins the same list; the rotation stays at 1.
        InstancePool::Preload(prefab, 2);
        // 3 from the pool's Start and 2 from this call make 5 in a single list.
        EXPECT_EQ(5, pool->pools->get_Item(prefab->GetInstanceID())->get_Count());
        // Index 1 is the second instance. Had the second preload reset the rotation, the first
        // would come out here.
        EXPECT_EQ(second.GetObject(), InstancePool::Spawn(prefab, false).GetObject());
    }

    TEST_F(InstancePoolTest, ARemovedOrUnknownPrefabIsLoggedWithItsNameAndIdAndASecondPoolWins)
    {
        Ref<TE::GameObject> prefab = MakeEffectPrefab();
        Ref<InstancePool> pool = MakePool(prefab, 2);
        // Spawn and Remove share one message format, so the same text is expected twice and only
        // the log type tells them apart.
        const std::string named = "the prefab \"Flash\" (id " + std::to_string(prefab->GetInstanceID()) + ") was not preloaded.";
        {
            // The error from Spawn is provoked on purpose, so the capture has to allow errors.
            LogCapture log(LogCapture::kAllowErrors);
            // This removal finds its list and logs nothing. It takes away the only key, which is
            // why the map is empty below.
            InstancePool::Remove(prefab);
            RunFor(0.02);
            EXPECT_EQ(0, pool->pools->get_Count());
            EXPECT_FALSE(InstancePool::Spawn(prefab, true));
            // The prefab is unknown by now, so this second removal gives the warning, just as the
            // spawn before it gave the error.
            InstancePool::Remove(prefab);
            log.ExpectMessage("InstancePool: " + named, kLogTypeError);
            log.ExpectMessage("InstancePool: " + named, kLogTypeWarning);
        }
        {
            LogCapture log(LogCapture::kAllowErrors);
            // The first pool is still alive, so waking this one logs the warning. It starts with
            // maps of its own, and the prefab removed from the first pool is preloaded afresh.
            Ref<InstancePool> next = MakePool(prefab, 1);
            log.ExpectMessage(GameTexts::kInstancePoolSecondWarning, kLogTypeWarning);
            EXPECT_EQ(next.GetObject(), InstancePool::get_Instance().GetObject());
            EXPECT_TRUE(InstancePool::Spawn(prefab, false)) << "the new pool preloaded its own";
        }
    }
}

/*
 * Checks PoolManager, which keeps dropped objects for reuse, grouped by kind and id. Drop parks an
 * object and Get hands the latest one back, with OnDropPool and OnGetPool moving it under the pool
 * and out again. Cleaning calls OnClean on what is parked and refuses new objects meanwhile. The
 * fixture places a ScheduleManager and finishes the manager's Init before a test body runs.
 */
#include "framework/PoolManager.h"
#include "tests/framework/FrameworkTest.h"

namespace {
// A pooled behaviour that parks itself under the pool as the real ones do.
class Pooled : public engine::Component, public IPoolable {
public:
    int id = 1;
    int cleaned = 0;
    float parkedFor = 0;
    int GetID() override { return id; }
    PoolType GetType() override { return PoolType::behavior; }
    float GetPoolTimeAcc() override { return parkedFor; }
    void AddPoolTime(float t) override { parkedFor += t; }
    void ResetPoolTime() override { parkedFor = 0; }
    // Parking hides the object under the pool's transform; OnGetPool undoes both steps, so the two
    // must stay a matching pair.
    void OnDropPool(IPool* pool) override {
        gameObject()->SetParent(pool->GetPoolTrans()->gameObject());
        gameObject()->SetActive(false);
    }
    void OnGetPool() override {
        gameObject()->SetParent(nullptr);
        gameObject()->SetActive(true);
    }
    // Counting, not destroying, lets a test see whether an object was discarded twice.
    void OnClean() override { ++cleaned; }
};
}  // namespace

class PoolTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        engine::GameObject::Create("Boot")->AddComponent<ScheduleManager>();
        pools = PoolManager::Instance();
        auto init = pools->Init();
        ASSERT_TRUE(init.Result());
    }
    Pooled* Make(int id = 1) {
        auto* p = engine::GameObject::Create("Behavior")->AddComponent<Pooled>();
        p->id = id;
        return p;
    }
    PoolManager* pools = nullptr;
};

TEST_F(PoolTest, the_behaviour_pool_parks_three_of_a_kind_under_its_own_object) {
    // One more than the limit of three, so the fourth is the one refused.
    std::vector<Pooled*> made{Make(), Make(), Make(), Make()};
    EXPECT_TRUE(pools->CanPool(made[0]));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(pools->Drop(made[i]));
    EXPECT_FALSE(pools->CanPool(made[3]));
    EXPECT_FALSE(pools->Drop(made[3]));
    EXPECT_EQ(made[0]->gameObject()->parent()->name(), "BehaviorPool");
    EXPECT_FALSE(made[0]->gameObject()->activeSelf());
    // The limit is counted per id, so a full id 1 does not block id 7.
    EXPECT_TRUE(pools->CanPool(Make(7)));  // an id never seen
}

TEST_F(PoolTest, get_answers_the_last_parked_first_then_null) {
    Pooled* a = Make();
    Pooled* b = Make();
    pools->Drop(a);
    pools->Drop(b);
    EXPECT_EQ(pools->Get(PoolType::behavior, 1), b);
    EXPECT_EQ(pools->Get(PoolType::behavior, 1), a);
    EXPECT_EQ(pools->Get(PoolType::behavior, 1), nullptr);
    EXPECT_EQ(pools->Get(PoolType::ripperEffect, 1), nullptr);  // no pool of that kind
}

TEST_F(PoolTest, clean_all_discards_each_parked_object_once_and_cleaning_refuses_new_ones) {
    Pooled* a = Make();
    Pooled* b = Make(2);
    pools->Drop(a);
    pools->Drop(a);  // a second drop of a parked object does not park it twice
    pools->Drop(b);
    // While this is set even an id with nothing parked is refused, so it is the cleaning state and
    // not the limit that answers.
    pools->SetClean(true);
    EXPECT_FALSE(pools->CanPool(Make(3)));
    pools->CleanAllPools();
    pools->SetClean(false);
    EXPECT_EQ(a->cleaned, 1);
    EXPECT_EQ(b->cleaned, 1);
    EXPECT_EQ(pools->Get(PoolType::behavior, 1), nullptr);
}

TEST_F(PoolTest, parked_objects_never_age_out_and_one_destroyed_while_parked_is_skipped) {
    Pooled* a = Make();
    Pooled* b = Make();
    pools->Drop(a);
    pools->Drop(b);
    // 1600 frames of 0.125 s cover twenty ticks, enough for an age limit to show if one applied.
    Frames(200 * 8, 0.125);  // 200 s of the 10-second tick
    EXPECT_EQ(a->cleaned + b->cleaned, 0);
    // The object parked last would be handed out first, so destroying it forces Get to pass over a
    // dead entry to reach the other.
    engine::GameObject::DestroyImmediate(b->gameObject());
    EXPECT_EQ(pools->Get(PoolType::behavior, 1), a);
    EXPECT_EQ(pools->Get(PoolType::behavior, 1), nullptr);
}

TEST_F(PoolTest, a_second_pool_of_one_kind_is_refused) {
    enginetest::LogCapture log;
    pools->CreatePool(PoolType::food, 9, 1, "Other");
    EXPECT_TRUE(log.Contains("无法创建同类型的换冲池"));
    // The limit is still 2, which is neither of the numbers passed to the refused call, so the
    // existing pool was not replaced or altered.
    EXPECT_EQ(static_cast<PoolMaxTimeMaxNum*>(pools->GetPool(PoolType::food))->maxNum, 2);
}

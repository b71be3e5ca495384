// Decorations: where they stand on screens of different shapes, how a new one drops in and
// tells the fish, what is saved, and how their trigger box turns fish aside.
#include <cmath>

#include "aquarium/ArchitectureBase.h"
#include "data/ClientManager.h"
#include "engine/GameObject.h"
#include "framework/EventManager.h"
#include "framework/Helper.h"
#include "tests/aquarium/AquariumTest.h"

using engine::Vec3;

namespace {

// Integer division takes the scene from the id: 103 gives 1, 201 gives 2. The unlock level
// separates the two kinds the tests need: the default 3 makes an acquired decoration, -1 a
// built-in one.
ArchitectureInfo Deco(int id, const std::string& view, Vec3 at, int unlockLevel = 3) {
    ArchitectureInfo info;
    info.id = id;
    info.view = view;
    info.targetPos = at;
    info.unlockLevel = unlockLevel;
    info.sceneID = id / 100;
    return info;
}

TEST(DecorationPlaceTest, TablePositionsStretchToTheScreenShape) {
    struct Case {
        const char* what;
        float x;
        int unlockLevel, tank;
        float f, placedX;
    };
    // The table's x is divided by f: 1.3 / 0.8888889 = 1.4625. The outward shift of 0.4444444
    // comes on top and takes the sign of x, so 2.2 ends at 0.4444444 + 2.475 = 2.9194. It needs a
    // built-in, tank 2 and the wide screen together; each of the last three cases takes one of
    // these away.
    const Case cases[] = {
        {"2:1 keeps x", 1.3f, 3, 1, 1.0f, 1.3f},
        {"16:9 stretches x by 1.125", 1.3f, 3, 1, 0.8888889f, 1.4625f},
        {"a built-in of tank 2 on 16:9 moves out to the right", 2.2f, -1, 2, 0.8888889f, 0.4444444f + 2.475f},
        {"and to the left", -2.2f, -1, 2, 0.8888889f, -0.4444444f - 2.475f},
        {"an acquired one of tank 2 does not", 2.2f, 3, 2, 0.8888889f, 2.475f},
        {"a built-in of another tank does not", 2.2f, -1, 1, 0.8888889f, 2.475f},
        {"a built-in of tank 2 on a narrow screen does not", 2.2f, -1, 2, 1.0f, 2.2f},
    };
    for (const Case& c : cases) {
        // Id 201 puts the decoration in scene 2 in every case, so the tank that varies is the one
        // passed as the last argument.
        const Vec3 p =
            ArchitectureBase::PlacedPos(Deco(201, "v", {c.x, -4, 0.5f}, c.unlockLevel), c.f, c.tank);
        EXPECT_NEAR(p.x, c.placedX, 1e-4f) << c.what;
        EXPECT_FLOAT_EQ(p.y, -4) << c.what;
        EXPECT_FLOAT_EQ(p.z, 0.5f) << c.what;
    }
}

// In thousandths, 1.2345 is 1234.5 and goes down to the even 1234, while 1.2355 is 1235.5 and goes
// up to 1236.
TEST(DecorationPlaceTest, SavedCoordinatesKeepThousandthsRoundingHalvesToEven) {
    for (auto [c, saved] : {std::pair{1.2345f, 1.234f}, {1.2355f, 1.236f}, {0.0005f, 0.0f}, {-2.5f, -2.5f}})
        EXPECT_EQ(ArchitectureBase::SavedCoordinate(c), static_cast<double>(saved)) << c;
}

// Loads the client data on top of the aquarium and records each newEvent, so a test can tell both
// how often a new decoration announced itself and with which collider.
class DecorationTest : public AquariumTest {
protected:
    void SetUp() override {
        AquariumTest::SetUp();
        ASSERT_TRUE(Run(ClientManager::Instance()->Init()));
        token = EventManager<eEventType>::instance().AddListener(
            eEventType::newEvent, [this](const std::vector<std::any>& o) {
                // An event without arguments is kept as a null entry, so it still counts. An
                // argument of another type makes any_cast throw.
                events.push_back(o.empty() ? nullptr : std::any_cast<ArchitectureCollider*>(o[0]));
            });
    }
    void TearDown() override {
        // The listener captures this fixture, so it is let go before the base takes the aquarium
        // down.
        token.Reset();
        AquariumTest::TearDown();
    }
    // An acquired decoration with its record in the player's map.
    ArchitectureData Owned(int id) {
        // Id 103 gets the uid "1700000103". The map holds its own copy, so what the game saves
        // later has to be read from the map, not from the returned record.
        ArchitectureData record("1700000" + std::to_string(id), id);
        record.sceneID = id / 100;
        ClientManager::Instance()->ArchitectureDataDict()[record.uid] = record;
        return record;
    }
    // Gives the first decoration with that id, or null if none was made; callers check for null
    // before going on where creation itself is being tested.
    static ArchitectureBase* Made(int id) {
        for (ArchitectureBase* a : ArchitectureBase::allList())
            if (a->Info().id == id) return a;
        return nullptr;
    }
    engine::ListenerToken token;
    std::vector<ArchitectureCollider*> events;
};

TEST_F(DecorationTest, ANewDecorationDropsInOnceAndTurnsFishAsideWhereItRests) {
    const ArchitectureData record = Owned(103);
    Run(ArchitectureBase::CreateInstance(Deco(103, "deco_1_castle", {0, -4.2f, 1.3f}), record));
    ArchitectureBase* castle = Made(103);
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(castle->go()->name(), "Architecture| uid: " + std::to_string(castle->uid()));
    EXPECT_EQ(castle->go()->parent(), gc->architecturePart);
    ASSERT_NE(castle->architectureCollider(), nullptr);
    ASSERT_NE(castle->downEffect(), nullptr);
    EXPECT_TRUE(castle->downEffect()->activeSelf()) << "the drop-in bubbles";
    ASSERT_EQ(events.size(), 1u) << "the new-decoration behaviour is asked for";
    EXPECT_EQ(events[0], castle->architectureCollider());
    // The place is saved at once; the picture drops from 5 units above in 2 s.
    const Vec3 rest = ArchitectureBase::PlacedPos(castle->Info(), Helper::GetFringeFitPer1440(), 1);
    const auto& saved = ClientManager::Instance()->ArchitectureDataDict()[record.uid].pos;
    ASSERT_TRUE(saved.has_value());
    // The saved x is rounded to thousandths and may be off by 0.0005, hence the wider tolerance
    // than for the picture's own position.
    EXPECT_NEAR((*saved)[0], rest.x, 1e-3);
    EXPECT_GT(castle->trans()->localPosition().y, rest.y + 1);
    Seconds(2.1);
    EXPECT_NEAR(castle->trans()->localPosition().y, rest.y, 1e-4f);
    // Its box is measured where it stands now, not where it started falling.
    const ArchitectureCollider* box = castle->architectureCollider();
    EXPECT_LT(box->minPos().y, rest.y + 0.5f);
    EXPECT_GT(box->maxPos().y, rest.y + 0.5f);

    // Shown again in a later run (saved place): straight in place, no event; 105 and 205 never ask.
    Thing::ResetAll();
    // The first drop has left its event here, which would spoil the empty check at the end.
    events.clear();
    Run(ArchitectureBase::CreateInstance(Deco(103, "deco_1_castle", {0, -4.2f, 1.3f}),
                                         ClientManager::Instance()->ArchitectureDataDict()[record.uid]));
    ASSERT_NE(Made(103), nullptr);
    EXPECT_NEAR(Made(103)->trans()->localPosition().y, rest.y, 1e-4f);
    // This record is built just as the first one for 103 was, and that one did raise an event, so
    // the record is not what keeps 105 quiet.
    Run(ArchitectureBase::CreateInstance(Deco(105, "deco_1_shipwheel", {2, -4.2f, 0.9f}), Owned(105)));
    EXPECT_TRUE(events.empty());
}

TEST_F(DecorationTest, AMissingModelIsLoggedAndTheOtherDecorationsAreStillMade) {
    ArchitectureData a("0", 101), b("0", 152);
    // Marks both records as already placed, unlike those from Owned.
    a.isInit = b.isInit = true;
    Run(ArchitectureBase::CreateInstance(Deco(150, "deco_no_such_model", {0, -4, 1}), a));
    Run(ArchitectureBase::CreateInstance(Deco(152, "deco_1_seaweed", {2.2f, -4.6f, 2.5f}, -1), b));
    ASSERT_EQ(ArchitectureBase::allList().size(), 1u);
    EXPECT_EQ(ArchitectureBase::allList()[0]->Info().id, 152);
    int things = 0;
    // The created things are a register apart from allList, so a half-made decoration could linger
    // in one and not the other; both are checked.
    for (const auto& [uid, thing] : Thing::CreatedThings())
        things += thing->type() == ThingType::architecture;
    EXPECT_EQ(things, 1) << "nothing is left of the one without a model";
}

TEST_F(DecorationTest, AFishMeetingTheBoxIsHeldOnTheAxisItCameAlong) {
    ArchitectureData record("0", 103);
    record.isInit = true;
    Run(ArchitectureBase::CreateInstance(Deco(103, "deco_1_castle", {0, -3, 0}), record));
    ArchitectureCollider* box = Made(103)->architectureCollider();
    const Vec3 lo = box->minPos(), hi = box->maxPos();
    struct Case {
        const char* what;
        Vec3 at;
        float yaw;  // degrees about y: 0 faces +z, 90 faces +x
        bool x, y, z;
    };
    const float midY = (lo.y + hi.y) / 2;
    // The first three fish stand just outside one face and look at it, so only the axis through
    // that face locks. The last is in the middle of the box and must stay free on all axes to swim
    // out.
    const Case cases[] = {
        {"coming in from the front", {0, midY, lo.z - 0.2f}, 0, false, false, true},
        {"coming in from the left", {lo.x - 0.1f, midY, 0}, 90, true, false, false},
        {"coming in from the right", {hi.x + 0.1f, midY, 0}, -90, true, false, false},
        {"already inside, facing out", {0, midY, 0}, 90, false, false, false},
    };
    for (const Case& c : cases) {
        FishBase* fish = WanderingFish(c.at);
        fish->SetRotation(engine::Quat::Euler({0, c.yaw, 0}));
        fish->SetPosition(c.at);
        auto* sphere = fish->model()->GetComponent<engine::SphereCollider>();
        // Called by hand, so the outcome hangs on the position and yaw set just above and not on
        // when the physics would report the contact.
        box->OnTriggerEnter(*sphere);
        // Points into the fish's own rule, so the check after OnTriggerExit sees the current
        // flags. It must not be used once the fish is destroyed.
        const bool* lock = fish->fishMoveRule()->lockPosArr;
        EXPECT_EQ(lock[0], c.x) << c.what;
        EXPECT_EQ(lock[1], c.y) << c.what;
        EXPECT_EQ(lock[2], c.z) << c.what;
        box->OnTriggerExit(*sphere);
        EXPECT_FALSE(lock[0] || lock[1] || lock[2]) << c.what << ": leaving lets go";
        fish->OnDestroy();
    }
    // The new-decoration point: at the box's radius, towards the fish.
    const Vec3 p = box->GetNewEventPos(box->centre() + Vec3{3, 0, 0});
    EXPECT_NEAR(p.x - box->centre().x, box->radius, 1e-4f);
}

}  // namespace

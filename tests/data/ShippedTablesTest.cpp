// The tables the game ships, loaded the way the boot loads them, and the rules the code
// relies on: ids present where they are looked up, groups whole, prices enough, chests
// where the game draws them, and every asset a row names present or listed as to come.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "data/TableLoaders.h"
#include "engine/Paths.h"
#include "tests/data/DataTestSupport.h"

namespace {

// Boots on the shipped tables for each case and walks the rows DataManager answers, checking them
// against one another: levels lead to level chests, chests to tanks and decorations, and lookups
// by id must agree with the lists. The boot has to follow DataTest::SetUp(), which clears the
// store and the managers. Lists that are indexed side by side are compared in length first with
// ASSERT, which ends the case before a bad index is used. The last two cases go on to the text
// file and the files under engine::Paths::AssetsDir().
class ShippedTables : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        Boot();
    }
};

TEST_F(ShippedTables, LoadThroughInitWithAllFifteenTables) {
    EXPECT_TRUE(Data().IsLoaded());
    // Lower limits, so rows can be added without touching the case while a badly shortened table
    // still fails.
    EXPECT_GE(Data().GetLevelAllInfo().size(), 60u);
    EXPECT_GE(Data().GetFishAllInfo().size(), 24u);
    EXPECT_GE(Data().GetSceneAllInfo().size(), 4u);
    ASSERT_NE(Data().GetAdsMethodsData(), nullptr);
    const MiscInfo& misc = Data().GetMiscInfo();
    EXPECT_GT(misc.winAddExp, 0);
    EXPECT_GT(misc.winAddCoin, 0);
    EXPECT_GT(misc.fishFoodPrice, 0);
    EXPECT_GT(misc.starLimitNum, 0);
    EXPECT_GE(misc.sellFishRate, 0.0f);
    EXPECT_LT(misc.sellFishRate, 1.0f);
    // A new player on day 1 starts with the table's coins and today's free-coin amount.
    EXPECT_EQ(Client().UserData().Coin, misc.StartCoins);
    // The amount for day 1 stands in two tables and has to be changed in both.
    EXPECT_EQ(misc.watchADInLobby, Data().GetFreeCoinNum(1));
}

TEST_F(ShippedTables, LevelsAreDenseWithAGentleCurveAndWholeGroups) {
    const auto levels = Data().GetLevelAllInfo();
    double previous = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelInfo& row = *levels[i];
        SCOPED_TRACE("level " + std::to_string(row.level));
        EXPECT_EQ(row.level, static_cast<int>(i) + 1);  // the level-up walks one level at a time
        EXPECT_GT(row.needExp, 0);
        EXPECT_GE(row.needExp, previous);
        // With 100 before, the next need may be 100 to 160. The + 10 leaves room for the first
        // level, where previous is 0 and half again of it would allow nothing.
        EXPECT_LE(row.needExp, previous * 1.5 + 10) << "a steep step in the curve";
        previous = row.needExp;
        // Prize k is spread over three lists, its type, id and number, so they must be equally
        // long.
        ASSERT_EQ(row.prizeTypes.size(), row.prizeIDs.size());
        ASSERT_EQ(row.prizeTypes.size(), row.prizeNums.size());
        ASSERT_EQ(row.unlockTypes.size(), row.unlockIDs.size());
        for (size_t k = 0; k < row.prizeTypes.size(); ++k) {
            EXPECT_EQ(row.prizeTypes[k], eItemType_levelBox)
                << "levels grant their prizes through level chests";
            EXPECT_NE(Data().GetLevelBoxInfo(row.prizeIDs[k]), nullptr) << "level chest " << row.prizeIDs[k];
        }
        for (size_t k = 0; k < row.unlockTypes.size(); ++k) {
            if (row.unlockTypes[k] == eItemType_fish) {
                // The level row and the fish or tank row both hold the unlock level; this checks
                // that they name the same one.
                const FishInfo* fish = Data().GetFishInfo(row.unlockIDs[k]);
                ASSERT_NE(fish, nullptr) << "fish " << row.unlockIDs[k];
                EXPECT_EQ(fish->unlockLevel, row.level);
            } else if (row.unlockTypes[k] == eItemType_scene) {
                const SceneInfo* tank = Data().GetSceneInfo(row.unlockIDs[k]);
                ASSERT_NE(tank, nullptr) << "tank " << row.unlockIDs[k];
                EXPECT_EQ(tank->unlockLevel, row.level);
            } else {
                ADD_FAILURE() << "unlock type " << row.unlockTypes[k] << " is neither a fish nor a tank";
            }
        }
    }
}

TEST_F(ShippedTables, EveryFishUnlocksOnceAndSellsWithRisingPrices) {
    int lastFirstPrice = 0;
    int lastUnlock = 0;
    for (const FishInfo* fish : Data().GetFishAllInfo()) {
        SCOPED_TRACE("fish " + std::to_string(fish->id));
        EXPECT_EQ(fish->fishType, FishInfo::FishTypeConst::Normal);
        EXPECT_GT(fish->addCoin, 0);
        // Goes the other way from the level case: from the fish to the level that lists it, so a
        // fish that no level unlocks is found too.
        const LevelInfo* unlock = Data().GetLevelInfoByFishID(fish->id);
        ASSERT_NE(unlock, nullptr) << "no level unlocks it";
        EXPECT_EQ(unlock->level, fish->unlockLevel);
        EXPECT_GE(fish->unlockLevel, lastUnlock) << "fish are listed in unlock order";
        lastUnlock = fish->unlockLevel;
        // The sell screen finds a fish's shop entry by the fish id.
        const FishShopInfo* shop = Data().GetFishShopInfo(fish->id);
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->fishID, fish->id);
        ASSERT_GE(shop->coinPrices.size(), 5u);
        // Starts at 1 because each price is compared with the one before: 10, 10, 12 passes and
        // 10, 9 fails.
        for (size_t n = 1; n < shop->coinPrices.size(); ++n)
            EXPECT_GE(shop->coinPrices[n], shop->coinPrices[n - 1]);
        EXPECT_GE(shop->coinPrices[0], lastFirstPrice) << "later fish cost more";
        lastFirstPrice = shop->coinPrices[0];
    }
    // The loop above finds fish without a shop entry; this one finds entries whose fish is not in
    // the table.
    for (const FishShopInfo* shop : Data().GetFishShopAllInfo())
        EXPECT_NE(Data().GetFishInfo(shop->fishID), nullptr);
}

TEST_F(ShippedTables, TanksHaveTheirFiveDecorationsAndAreUnlockedAndGrantedOnce) {
    // Grants are counted by id over the chests. Reading an id that was not met gives 0, so the
    // later test for 1 catches both a missing and a double grant.
    std::map<int, int> tankGrants, decorationGrants;
    for (const LevelBoxInfo* box : Data().GetLevelBoxAllInfo()) {
        ASSERT_EQ(box->prizeTypes.size(), box->prizeIDs.size());
        ASSERT_EQ(box->prizeTypes.size(), box->prizeNums.size());
        EXPECT_FALSE(box->prizeTypes.empty()) << "level chest " << box->id << " is empty";
        for (size_t k = 0; k < box->prizeTypes.size(); ++k) {
            const int type = box->prizeTypes[k], id = box->prizeIDs[k];
            if (type == eItemType_scene) {
                EXPECT_NE(Data().GetSceneInfo(id), nullptr) << "tank " << id;
                ++tankGrants[id];
            } else if (type == eItemType_building) {
                EXPECT_NE(Data().GetArchitectureInfo(id), nullptr) << "decoration " << id;
                ++decorationGrants[id];
            } else {
                EXPECT_EQ(type, eItemType_coin) << "a level chest opens coins, decorations and tanks";
                EXPECT_GT(box->prizeNums[k], 0);
            }
        }
    }
    for (const SceneInfo* tank : Data().GetSceneAllInfo()) {
        SCOPED_TRACE("tank " + std::to_string(tank->id));
        EXPECT_GT(tank->fishCount, 0);
        EXPECT_EQ(tank->uiResPath.size(), 2u);
        if (tank->id == 1) {
            EXPECT_EQ(tank->unlockLevel, 1);  // owned from the start
            // Tank 1 is there from the start, so no level may list it as an unlock; the other
            // tanks need both an unlocking level and a chest that grants them.
            EXPECT_EQ(Data().GetLevelInfoBySceneID(1), nullptr);
        } else {
            EXPECT_NE(Data().GetLevelInfoBySceneID(tank->id), nullptr);
            EXPECT_EQ(tankGrants[tank->id], 1);
        }
        for (int slot = 1; slot <= 5; ++slot) {
            // Decoration ids follow from the tank: tank 3 has 301 to 305. A tank added to the
            // table must bring five such rows with it.
            const ArchitectureInfo* deco = Data().GetArchitectureInfo(tank->id * 100 + slot);
            ASSERT_NE(deco, nullptr) << "decoration " << tank->id * 100 + slot;
            EXPECT_EQ(deco->sceneID, tank->id);
            EXPECT_GE(deco->unlockLevel, tank->unlockLevel);
            EXPECT_EQ(decorationGrants[deco->id], 1) << "decoration " << deco->id;
        }
        for (int id : tank->initArchitectureIDs) {
            const ArchitectureInfo* deco = Data().GetArchitectureInfo(id);
            ASSERT_NE(deco, nullptr) << "built-in decoration " << id;
            EXPECT_EQ(deco->sceneID, tank->id);
            // A negative unlock level sets these apart from the five that chests grant, which are
            // held to the tank's own level or above.
            EXPECT_LT(deco->unlockLevel, 0) << "built-in decorations are part of the tank";
        }
    }
    for (const ArchitectureInfo* deco : Data().GetArchitectureAllInfo()) {
        EXPECT_NE(Data().GetSceneInfo(deco->sceneID), nullptr) << "decoration " << deco->id;
        EXPECT_EQ(deco->uiViewPath.size(), 2u);
    }
    // A decoration's lock tip names the level whose chest grants it.
    for (const LevelInfo* level : Data().GetLevelAllInfo()) {
        for (int boxId : level->prizeIDs) {
            const LevelBoxInfo* box = Data().GetLevelBoxInfo(boxId);
            for (size_t k = 0; k < box->prizeIDs.size(); ++k) {
                if (box->prizeTypes[k] != eItemType_building) continue;
                // Ties three tables together: moving a chest to another level means changing
                // unlockLevel in the decoration rows it grants.
                EXPECT_EQ(Data().GetArchitectureInfo(box->prizeIDs[k])->unlockLevel, level->level);
            }
        }
    }
}

TEST_F(ShippedTables, StarChestsRunFromOneAndHoldEveryIdFromElevenToTwenty) {
    const auto boxes = Data().GetStarBoxAllInfo();
    for (size_t i = 0; i < boxes.size(); ++i) {
        const StarBoxInfo& box = *boxes[i];
        SCOPED_TRACE("star chest " + std::to_string(box.id));
        // Position and id go together, so the ids have no gaps or repeats and the list is in
        // order.
        EXPECT_EQ(box.id, static_cast<int>(i) + 1);
        EXPECT_GT(box.needStar, 0);
        ASSERT_EQ(box.prizeTypes.size(), box.prizeIDs.size());
        ASSERT_EQ(box.prizeTypes.size(), box.prizeNums.size());
        ASSERT_FALSE(box.prizeTypes.empty());
        for (size_t k = 0; k < box.prizeTypes.size(); ++k) {
            const int t = box.prizeTypes[k];
            EXPECT_TRUE(t == eItemType_coin || t == eItemType_fishFood || t == eItemType_restartItem)
                << "the star chest grants coins, fish food and restart items";
            EXPECT_GT(box.prizeNums[k], 0);
        }
    }
    // The loop above would pass a shorter table; with ids running from 1, this asks for at least
    // 20 rows.
    for (int id = 11; id <= 20; ++id) EXPECT_NE(Data().GetStarBoxInfo(id), nullptr) << id;
}

TEST_F(ShippedTables, CoinPacksFreeCoinsAndCelebrations) {
    const auto packs = Data().GetCoinShopAllInfo();
    ASSERT_EQ(packs.size(), 6u);
    for (int i = 1; i <= 6; ++i) {
        char id[32];
        // Pads the number to four digits, so the id of pack 3 ends in 0003.
        std::snprintf(id, sizeof id, "tidemoor_coin_%04d", i);
        const CoinShopInfo* pack = Data().GetCoinShopInfo(id);
        ASSERT_NE(pack, nullptr) << id;
        // Compares pointers: the lookup and the list must answer the same row, and the list must
        // be in id order.
        EXPECT_EQ(pack, packs[i - 1]);
        if (i > 1) {
            EXPECT_GT(pack->coinNum, packs[i - 2]->coinNum);
            EXPECT_GT(pack->cashPrice, packs[i - 2]->cashPrice);
        }
    }
    const auto& free = Data().GetFreeCoinAllInfo();
    ASSERT_FALSE(free.empty());
    for (size_t i = 0; i < free.size(); ++i) {
        EXPECT_EQ(free[i].day, static_cast<int>(i) + 1);
        EXPECT_GT(free[i].coinNum, 0);
    }
    for (int id = 1; id <= 3; ++id) EXPECT_NE(Data().GetResultAnimInfoByID(id), nullptr) << id;
}

TEST_F(ShippedTables, EveryGuideStepHasBehavioursWithEnglishSpeech) {
    for (int step : {0, 1, 2, 3, 999}) {
        const auto* rows = Data().GetBehviorInfoByGuideStep(step);
        // A step without rows may show up as null or as an empty list; both fail.
        ASSERT_NE(rows, nullptr) << "guide step " << step;
        EXPECT_FALSE(rows->empty());
    }
    // How many bubble lines each kind shows.
    const std::map<int, size_t> linesOf{{BehaviorInfo::BehaviorType::TalkMySelf, 1},
                                        {BehaviorInfo::BehaviorType::Chat, 2},
                                        {BehaviorInfo::BehaviorType::EventName1, 3},
                                        {BehaviorInfo::BehaviorType::TouchBubble, 1},
                                        {BehaviorInfo::BehaviorType::NewEventAppear, 1}};
    for (const BehaviorInfo* b : Data().GetBehaviorAllInfo()) {
        SCOPED_TRACE("behaviour " + std::to_string(b->id));
        // An unknown type has to stop the case here, since linesOf.at() would throw for it.
        ASSERT_TRUE(linesOf.count(b->type));
        ASSERT_GE(b->contents.size(), linesOf.at(b->type));
        // Only the lines the kind shows are read; further contents are allowed and not checked.
        for (size_t i = 0; i < linesOf.at(b->type); ++i) {
            EXPECT_FALSE(b->contents[i].empty());
            // Printable ASCII alone passes, 0x20 to 0x7e; an accent or a curly quote in UTF-8 has
            // bytes from 0x80 up and fails.
            for (unsigned char c : b->contents[i]) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << b->contents[i];
        }
        EXPECT_GE(b->fishCount, b->type == BehaviorInfo::BehaviorType::Chat ? 2 : 1);
        EXPECT_GE(b->startTime, 0);
    }
}

TEST_F(ShippedTables, EarlierVideoOfferTiersAreNeverLooserThanLaterOnes) {
    const auto schedule = Data().GetAdsMethodsData();
    for (const auto* list : {&schedule->FreeCoin, &schedule->StarBoxDouble, &schedule->LevelDouble}) {
        ASSERT_FALSE(list->empty());
        EXPECT_EQ(list->front().day, 1) << "every offer has a tier from the first day";
        for (size_t i = 1; i < list->size(); ++i) {
            // Days rise strictly, so no two tiers of a list start on the same day.
            EXPECT_GT((*list)[i].day, (*list)[i - 1].day);
            // As days go on, frq may fall or stay and limit may rise or stay: frq 3 then 2 passes,
            // 2 then 3 fails.
            EXPECT_GE((*list)[i - 1].frq, (*list)[i].frq);
            EXPECT_LE((*list)[i - 1].limit, (*list)[i].limit);
        }
    }
}

// Names, descriptions and pack names are text keys: each must have its English text.
TEST_F(ShippedTables, EveryTextKeyARowNamesHasItsEnglishText) {
    std::ifstream in(std::filesystem::path(engine::Paths::AssetsDir()) / "texts/en.json");
    // With exceptions off, a missing or broken file gives a discarded value, which is no object,
    // so the next line reports it.
    const auto texts = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(texts.is_object()) << "texts/en.json is not a JSON object";
    auto check = [&](const std::string& key, const std::string& row) {
        EXPECT_FALSE(key.empty()) << row << " names no text key";
        auto it = texts.find(key);
        // The order matters: get() throws when the value is of another type, so is_string() must
        // be asked first.
        EXPECT_TRUE(it != texts.end() && it->is_string() && !it->get<std::string>().empty())
            << row << " names \"" << key << "\", which has no English text";
    };
    for (const FishInfo* f : Data().GetFishAllInfo()) {
        check(f->name, "fish " + std::to_string(f->id));
        check(f->description, "fish " + std::to_string(f->id));
    }
    for (const SceneInfo* s : Data().GetSceneAllInfo()) check(s->name, "tank " + std::to_string(s->id));
    for (const CoinShopInfo* c : Data().GetCoinShopAllInfo()) check(c->name, "coin pack " + c->platformID);
}

// A named asset is in assets/ (any extension), or listed in assets/PENDING_ASSETS.txt.
TEST_F(ShippedTables, EveryNamedAssetIsPresentOrListedAsToCome) {
    namespace fs = std::filesystem;
    const fs::path root = engine::Paths::AssetsDir();
    std::set<std::string> pending;
    {
        std::ifstream in(root / "PENDING_ASSETS.txt");
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '#') pending.insert(line);
    }
    std::set<std::string> named;
    // Resources are named without an extension, so the folder is searched for a file with that
    // stem. A missing folder answers false.
    auto present = [&](const std::string& resource) {
        const fs::path p = root / resource;
        std::error_code ec;
        if (!fs::is_directory(p.parent_path(), ec)) return false;
        for (const auto& entry : fs::directory_iterator(p.parent_path(), ec))
            if (entry.path().stem() == p.filename() && entry.path().has_extension()) return true;
        return false;
    };
    auto check = [&](const std::string& resource) {
        named.insert(resource);
        EXPECT_TRUE(present(resource) || pending.count(resource))
            << resource << " is neither in assets/ nor pending";
        // The list must shrink as assets arrive: present and pending together is a failure as
        // well.
        EXPECT_FALSE(present(resource) && pending.count(resource))
            << resource << " has landed: drop it from the list";
    };
    auto sprite = [&](const std::vector<std::string>& atlasAndSprite) {
        // The ASSERT leaves the lambda, not the case, so later rows are still checked.
        ASSERT_EQ(atlasAndSprite.size(), 2u);
        // A sprite is listed with # between atlas and sprite but looked for on disk with a slash:
        // atlas A and sprite B give UI/A#B in the list and UI/A/B plus an extension as the file.
        const std::string listed = "UI/" + atlasAndSprite[0] + "#" + atlasAndSprite[1];
        named.insert(listed);
        const bool here = present("UI/" + atlasAndSprite[0] + "/" + atlasAndSprite[1]);
        EXPECT_TRUE(here || pending.count(listed)) << listed << " is neither in assets/ nor pending";
    };
    for (const FishInfo* f : Data().GetFishAllInfo()) check("Fish/FishPrefabs/" + f->view);
    for (const ArchitectureInfo* a : Data().GetArchitectureAllInfo()) {
        check("Fish/Architecture/" + a->view);
        sprite(a->uiViewPath);
    }
    for (const SceneInfo* s : Data().GetSceneAllInfo()) sprite(s->uiResPath);
    for (const CoinShopInfo* c : Data().GetCoinShopAllInfo()) {
        sprite(c->tagArr);
        sprite(c->tagValueArr);
        sprite(c->iconNameArr);
    }
    for (const ResultAnimationInfo* r : Data().GetResultAnimAllInfo())
        check("Solitaire/PathEditorData/PathPrefabs/" + r->view);
    // Has to come last, when named holds what the rows above asked for; a misspelt or outdated
    // line in the list shows up here.
    for (const auto& p : pending) EXPECT_TRUE(named.count(p)) << p << " is listed but no row names it";
}

}  // namespace

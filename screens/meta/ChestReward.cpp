/*
 * Carries a chest from opening to payout through one claim saved under kSaveKey. The two openers
 * pay any claim already stored, copy the table row's prizes into a new one and save it along with
 * the player's changed stars or queue. Pending reads that claim back and limits its values, and
 * both Double and Collect work from what it returns. The claim's three prize lists run in
 * parallel: index k is one prize's type, id and amount. Since there is a single key, a waiting
 * claim has to be paid before the next is recorded.
 */
#include "screens/meta/ChestReward.h"

#include <algorithm>
#include <cmath>

#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "data/LevelInfo.h"
#include "data/TableLoaders.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "framework/UIManager.h"
#include "screens/game/MainWnd.h"

namespace {

// NaN and infinity give 0; other values lose their fraction and are clamped before the cast,
// because converting a double outside int's range is undefined. 2.9 gives 2 and -3 gives 0.
int Whole(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::clamp(std::trunc(v), 0.0, SaveDamage::kMaxAmount));
}

// A claim pays at most what its chest's row gives: each prize must be one of the row's, and
// no larger; a prize the row does not hold (or a claim of no row) pays nothing.
template <class Row>
void HoldToRow(ChestReward& c, const Row* row, SaveDamage& damage) {
    // One flag for each prize of the row. A null row gives an empty list, so no prize of the claim
    // can find a match.
    std::vector<bool> used(row ? row->prizeTypes.size() : 0, false);
    // Starts as a full copy so that boxType, id and isWatchAD survive; just the three lists are
    // rebuilt.
    ChestReward kept = c;
    kept.prizeTypes.clear();
    kept.prizeIDs.clear();
    kept.prizeNums.clear();
    for (size_t k = 0; k < c.prizeTypes.size(); ++k) {
        const std::string prize =
            "prize " + std::to_string(c.prizeTypes[k]) + "/" + std::to_string(c.prizeIDs[k]);
        size_t j = 0;
        // Stops at the first unused row prize with the same type and id. If the row has one such
        // prize and the claim lists it twice, the second runs to the end and is dropped. The bound
        // must be tested first, as it also keeps a null row from being read.
        while (j < used.size() &&
               (used[j] || row->prizeTypes[j] != c.prizeTypes[k] || row->prizeIDs[j] != c.prizeIDs[k]))
            ++j;
        if (j == used.size()) {
            damage.Note(prize + " is not one of chest " + std::to_string(c.id) +
                        "'s in the table; it pays nothing");
            continue;
        }
        used[j] = true;
        double num = c.prizeNums[k];
        // Amounts are only lowered: against a row amount of 50, a claimed 80 becomes 50 while a
        // claimed 30 stays 30.
        if (num > row->prizeNums[j]) {
            damage.Note(prize + " holds " + tables::PlainNumber(num) + ", more than the table's " +
                        tables::PlainNumber(row->prizeNums[j]) + "; it pays that");
            num = row->prizeNums[j];
        }
        kept.prizeTypes.push_back(c.prizeTypes[k]);
        kept.prizeIDs.push_back(c.prizeIDs[k]);
        kept.prizeNums.push_back(num);
    }
    c = std::move(kept);
}

// Picks the table by boxType. A type that is neither star nor level chest gets a null row and so
// loses its prizes. A level claim opened with onlyTanks passes, since it may hold fewer prizes
// than its row.
void HoldToRow(ChestReward& c, const DataManager& data, SaveDamage& damage) {
    if (c.boxType == eItemType_starBox)
        HoldToRow(c, data.GetStarBoxInfo(c.id), damage);
    else
        HoldToRow(c, c.boxType == eItemType_levelBox ? data.GetLevelBoxInfo(c.id) : nullptr, damage);
}

// A claim still waiting from an earlier opening is paid before a new chest opens, so
// neither is lost.
void PayWaiting() {
    if (engine::PlayerPrefs::HasKey(ChestReward::kSaveKey)) ChestReward::Collect();
}

}  // namespace

void ChestReward::Record(const ChestReward& claim) {
    GameSaveData::DefaultSave(kSaveKey, claim);
}

std::optional<ChestReward> ChestReward::OpenStarBox() {
    auto* client = ClientManager::Instance();
    auto* data = DataManager::Instance();
    if (!client || !data) return std::nullopt;
    // Has to run before Record below, which writes to the same key and would replace a claim still
    // waiting there.
    PayWaiting();
    UserData& user = client->UserData();
    const StarBoxInfo* info = data->GetStarBoxInfo(user.CurStarBoxID);
    if (!info) {
        engine::Log::Error("star chest: no row " + std::to_string(user.CurStarBoxID) + " to open");
        return std::nullopt;
    }
    ChestReward claim;
    claim.boxType = eItemType_starBox;
    claim.id = info->id;
    claim.prizeTypes = info->prizeTypes;
    claim.prizeIDs = info->prizeIDs;
    claim.prizeNums = info->prizeNums;
    // Declared before the first write and held until the return, so the claim and the player's new
    // state go into one save. Split, a stop in between could leave an advanced player without a
    // claim, or a claim for a chest that can still be opened.
    engine::PlayerPrefs::SaveTogether together;
    Record(claim);
    user.CurStar = 0;
    user.CurStarBoxID += 1;
    // Past the last row the new id finds nothing, so a row is drawn instead; the + 1 brings the
    // last random row into the draw.
    if (!data->GetStarBoxInfo(user.CurStarBoxID))
        user.CurStarBoxID =
            engine::Random::Range(tables::kFirstRandomStarBox, tables::kLastRandomStarBox + 1);
    client->SaveUserData();
    client->starChangeEvent.Raise();  // the home screen's star chest starts again from 0
    return claim;
}

std::optional<ChestReward> ChestReward::OpenLevelBox(int boxID, bool onlyTanks) {
    auto* client = ClientManager::Instance();
    auto* data = DataManager::Instance();
    if (!client || !data) return std::nullopt;
    PayWaiting();
    UserData& user = client->UserData();
    // Searched after PayWaiting, and the iterator is used again by the erase below, so nothing in
    // between may change LevelBoxIDs. With 3, 5, 3 queued, opening 3 leaves 5, 3.
    auto queued = std::find(user.LevelBoxIDs.begin(), user.LevelBoxIDs.end(), boxID);
    const LevelBoxInfo* info = data->GetLevelBoxInfo(boxID);
    if (queued == user.LevelBoxIDs.end() || !info) {
        engine::Log::Error("level chest: " + std::to_string(boxID) + " is not waiting to be opened");
        return std::nullopt;
    }
    ChestReward claim;
    claim.boxType = eItemType_levelBox;
    claim.id = info->id;
    for (size_t k = 0; k < info->prizeTypes.size(); ++k) {
        // Prizes skipped here are not in the claim, yet the chest still leaves the queue. The
        // three pushes below must stay together to keep the lists parallel.
        if (onlyTanks && info->prizeTypes[k] != eItemType_scene) continue;
        claim.prizeTypes.push_back(info->prizeTypes[k]);
        claim.prizeIDs.push_back(info->prizeIDs[k]);
        claim.prizeNums.push_back(info->prizeNums[k]);
    }
    engine::PlayerPrefs::SaveTogether together;
    Record(claim);
    user.LevelBoxIDs.erase(queued);
    client->SaveUserData();
    // The home screen stays up under the chest: its button shows what is left in the queue.
    if (auto* ui = UIManager::Instance())
        if (auto* home = dynamic_cast<MainWnd*>(ui->SetWnd(eUi_mainWnd))) home->RefreshLevelBox();
    return claim;
}

std::optional<ChestReward> ChestReward::Pending() {
    return GameSaveData::Load<ChestReward>(kSaveKey, [](ChestReward& c, SaveDamage& damage) {
        // isWatchAD multiplies the payout, so it is limited to 1 or 2 before an amount is worked
        // out from it.
        damage.Limit(c.isWatchAD, 1, 2, "isWatchAD", 1);
        // Other code indexes all three lists by positions in prizeTypes, so a shorter list would
        // be read past its end. This must come before HoldToRow, which does the same.
        if (c.prizeIDs.size() != c.prizeTypes.size() || c.prizeNums.size() != c.prizeTypes.size()) {
            damage.Note("the prize lists differ in length; the claim pays nothing");
            c.prizeTypes.clear();
            c.prizeIDs.clear();
            c.prizeNums.clear();
        }
        for (double& n : c.prizeNums) damage.Limit(n, 0.0, SaveDamage::kMaxAmount, "prizeNums", 0.0);
        // Without loaded tables the row lookup could not tell an unknown chest from one not read
        // yet, and would strip the claim, so the check is made only once they are loaded.
        if (auto* data = DataManager::Peek(); data && data->IsLoaded()) HoldToRow(c, *data, damage);
    });
}

// Sets the multiplier and leaves the stored amounts single; Coins and FishFood multiply when
// paying. Writing doubled amounts would not work, because Pending would cut them back to the
// row's. An isWatchAD already at 2 is refused, which is what limits doubling to once.
bool ChestReward::Double() {
    auto pending = Pending();
    if (!pending || pending->boxType != eItemType_starBox || pending->isWatchAD > 1) return false;
    pending->isWatchAD = 2;
    GameSaveData::Save(kSaveKey, *pending);
    return true;
}

// Coin prizes of 50 and 20 make 140 in a doubled star chest, but 50 in a level chest, which stops
// at its first coin prize. Fractions are kept here, unlike in FishFood.
double ChestReward::Coins() const {
    double coins = 0;
    for (size_t k = 0; k < prizeTypes.size(); ++k)
        if (prizeTypes[k] == eItemType_coin) {
            coins += prizeNums[k] * (boxType == eItemType_starBox ? isWatchAD : 1);
            if (boxType == eItemType_levelBox) break;  // a level chest pays its one coin amount
        }
    return coins;
}

// Each amount is made whole before it is multiplied, so 2.5 doubled gives 4, not 5. There is no
// boxType test as in Coins; Double refuses level chests, so their multiplier stays 1.
int ChestReward::FishFood() const {
    int food = 0;
    for (size_t k = 0; k < prizeTypes.size(); ++k)
        if (prizeTypes[k] == eItemType_fishFood) food += Whole(prizeNums[k]) * isWatchAD;
    return food;
}

int ChestReward::RestartItems() const {
    int items = 0;
    for (size_t k = 0; k < prizeTypes.size(); ++k)
        if (prizeTypes[k] == eItemType_restartItem) items += Whole(prizeNums[k]);
    return items;
}

std::vector<int> ChestReward::IdsOf(int prizeType) const {
    std::vector<int> ids;
    for (size_t k = 0; k < prizeTypes.size(); ++k)
        if (prizeTypes[k] == prizeType) ids.push_back(prizeIDs[k]);
    return ids;
}

std::optional<ChestReward> ChestReward::Collect() {
    auto pending = Pending();
    auto* client = ClientManager::Instance();
    auto* data = DataManager::Instance();
    if (!client || !data) return std::nullopt;
    if (!pending) {
        engine::PlayerPrefs::DeleteKey(kSaveKey);  // an unreadable claim is already kept aside
        return std::nullopt;
    }
    engine::PlayerPrefs::SaveTogether together;
    // The claim is already held in pending, so its key can go first; the shared save joins this
    // delete to the credits below.
    engine::PlayerPrefs::DeleteKey(kSaveKey);
    if (const double coins = pending->Coins(); coins > 0) client->AddCoin(coins);
    if (const int food = pending->FishFood(); food > 0) client->AddFishFood(food);
    if (const int items = pending->RestartItems(); items > 0) client->AddRestarItem(items);
    for (int id : pending->IdsOf(eItemType_building)) {
        if (!data->GetArchitectureInfo(id)) continue;  // the tables refuse this; a stale claim may not
        client->AddArchitecture(id);
    }
    for (int id : pending->IdsOf(eItemType_scene)) {
        // Looked up again for each id, so the test sees the tanks owned at that moment. A tank
        // already owned is skipped and pays nothing in its place.
        const auto& owned = client->UserData().SceneIDs;
        if (!data->GetSceneInfo(id) || std::find(owned.begin(), owned.end(), id) != owned.end()) continue;
        client->AddScene(id);
    }
    client->SaveUserData();  // the claim's end is saved even when it paid nothing
    return pending;
}

void ChestReward::PayPendingAtStart() {
    // Without this test an ordinary start with no claim would still go through Collect, which
    // deletes the key even when nothing waits.
    if (!engine::PlayerPrefs::HasKey(kSaveKey)) return;
    if (auto paid = Collect())
        engine::Log::Info("chest: chest " + std::to_string(paid->id) + " opened in the last run is paid now");
}

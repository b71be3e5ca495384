/*
 * Works out what a win pays and keeps it as one saved claim under kSaveKey until it is paid. OfWin
 * builds the figures, Record writes them, Double may raise the coins, and Collect deletes the
 * claim as it pays. Double and Collect read the claim back through Pending, so a copy held by a
 * caller neither affects the payment nor changes with it.
 */
#include "screens/game/ResultReward.h"

#include <algorithm>
#include <cmath>

#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

ResultReward ResultReward::OfWin() {
    ResultReward r;
    auto* data = DataManager::Instance();
    auto* client = ClientManager::Instance();
    if (!data || !client) return r;
    const MiscInfo& misc = data->GetMiscInfo();
    r.fish = SelectFish();
    r.coin = misc.winAddCoin;
    for (int id : r.fish) r.coin += FishCoins(id);
    r.exp = data->GetLevelInfo(client->UserData().Level) ? misc.winAddExp : 0;
    return r;
}

std::vector<int> ResultReward::SelectFish() {
    std::vector<int> ids;
    auto* client = ClientManager::Instance();
    if (!client) return ids;
    const int tank = client->UserData().CurSceneID;
    for (const auto& [uid, fish] : client->FishDataDict())
        if (fish.sceneID == tank) ids.push_back(fish.id);
    // Sorting before the cut is what makes the six kept fish the dearest ones.
    std::sort(ids.begin(), ids.end(), FishPriceSort);
    if (ids.size() > static_cast<size_t>(kMaxFish)) ids.resize(kMaxFish);
    return ids;
}

bool ResultReward::FishPriceSort(int id1, int id2) {
    auto* data = DataManager::Instance();
    const FishInfo* a = data ? data->GetFishInfo(id1) : nullptr;
    const FishInfo* b = data ? data->GetFishInfo(id2) : nullptr;
    const double ca = a ? a->addCoin : 0, cb = b ? b->addCoin : 0;
    if (ca != cb) return ca > cb;
    // The id settles ties, so the choice does not depend on the order of the fish records.
    return id1 > id2;
}

int ResultReward::FishCoins(int id) {
    auto* data = DataManager::Instance();
    const FishInfo* info = data ? data->GetFishInfo(id) : nullptr;
    if (!info || !std::isfinite(info->addCoin)) return 0;
    // Clamping before the cast keeps the value within int: 12.9 gives 12, -3 gives 0, and anything
    // above a million gives 1000000.
    return static_cast<int>(std::clamp(std::trunc(info->addCoin), 0.0, 1e6));
}

void ResultReward::Record(const ResultReward& reward) {
    GameSaveData::DefaultSave(kSaveKey, reward);
}

std::optional<ResultReward> ResultReward::Pending() {
    return GameSaveData::Load<ResultReward>(kSaveKey, [](ResultReward& r, SaveDamage& damage) {
        damage.Limit(r.coin, 0, static_cast<int>(SaveDamage::kMaxAmount), "coin", 0);
        damage.Limit(r.exp, 0, SaveDamage::kMaxCount, "exp", 0);
        damage.Limit(r.isWatchAD, 1, 2, "isWatchAD", 1);
    });
}

bool ResultReward::Double() {
    auto pending = Pending();
    // isWatchAD in the saved claim is the guard: a claim of 150 becomes 300 with isWatchAD 2, and
    // a second call stops here.
    if (!pending || pending->isWatchAD > 1) return false;
    pending->isWatchAD = 2;
    pending->coin *= 2;
    GameSaveData::Save(kSaveKey, *pending);
    return true;
}

std::optional<ResultReward::Paid> ResultReward::Collect() {
    const auto pending = Pending();
    auto* client = ClientManager::Instance();
    auto* data = DataManager::Instance();
    // Leaving before the delete keeps the claim for a later try when a manager is not there yet.
    if (!pending || !client || !data) return std::nullopt;
    Paid paid{pending->coin, pending->exp, false};
    // Decided before AddStar: with a limit of 5, a count of 4 still earns a star and a count of 5
    // does not.
    paid.star = client->StarBoxLimitData().num < data->GetMiscInfo().starLimitNum;
    {
        engine::PlayerPrefs::SaveTogether together;
        engine::PlayerPrefs::DeleteKey(kSaveKey);
        client->AddCoin(paid.coin);
        if (paid.exp > 0) client->AddExp(paid.exp);
        if (paid.star) client->AddStar(1);
    }
    return paid;
}

void ResultReward::PayPendingAtStart() {
    if (!engine::PlayerPrefs::HasKey(kSaveKey)) return;
    if (auto paid = Collect())
        engine::Log::Info("result: a win left unpaid is paid now: " + std::to_string(paid->coin) +
                          " coins, " + std::to_string(paid->exp) + " experience" +
                          (paid->star ? ", 1 star" : ""));
}

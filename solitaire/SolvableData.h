#pragma once
// The level catalogue: stored deals by level id, the order the player meets them in, and
// the round (the cards of the seven columns) built from a deal text.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/CardDefine.h"

namespace SolitaireReefholm {

// One dealt card of a round.
struct CardSolvableItem {
    KelvaraGame::Define::CardSuit suit = KelvaraGame::Define::ALL;
    int rank = 0;
    bool operator==(const CardSolvableItem&) const = default;
};

// One level's deal: the cards of each column, bottom card first.
class CardSolvableRound {
public:
    KelvaraGame::Define::LevelType levelType = KelvaraGame::Define::NORMAL;
    int levelId = 0;
    std::string roundId;
    std::vector<std::vector<CardSolvableItem>> cardList;

    // Builds a round from a deal text ("s-r s-r|..." per column); nothing when a card
    // text is not two decimal integers joined by "-".
    static std::optional<CardSolvableRound> Create(const std::string& data, int id,
                                                   KelvaraGame::Define::LevelType type);
    // Seven columns holding 1 to 7 cards, 28 distinct cards of the pack.
    bool IsWellFormed() const;
    // The deal text of this round.
    std::string ToDealText() const;
};

// The game id of a level: the type's prefix and the id written with at least six digits.
std::string MakeRoundId(int levelId, KelvaraGame::Define::LevelType type);

// One catalogue entry.
struct RoundData {
    int id = 0;
    std::string data;
    int lv = 0;
};

// The catalogue and the order of play.
class SolvableData {
public:
    static SolvableData& Instance();

    // Reads a resource's text by path; nothing when it is missing.
    using TextLoader = std::function<std::optional<std::string>(const std::string& path)>;

    // Loads the catalogue and the order chosen by levelOrderIndex (1 picks "Data/levelOrder",
    // anything else "Data/levelOrderA"). False when either is missing or not JSON.
    bool Init(const TextLoader& load, int levelOrderIndex);
    // The same from texts already read.
    bool InitFromTexts(const std::string& levelsText, const std::string& orderText);

    // The round of the player's next level for progress index roundOrder.
    std::optional<CardSolvableRound> GetNormalRoundByOrder(int roundOrder);
    // The NORMAL round of one level id; nothing when the id is not in the catalogue.
    std::optional<CardSolvableRound> GetNormalRoundById(int roundId) const;
    // The id a progress index past the order list plays: a random catalogue id outside the
    // order and the last 20 random picks, chosen evenly among those that qualify.
    int PickRandomLevelId();

    std::map<int, RoundData> levelList;
    std::vector<int> levelOrder;
    std::string levelFilePath = "Data/levels";
    std::string levelOrderPath = "Data/levelOrderA";
    std::vector<int> last20RoundId;
};

}  // namespace SolitaireReefholm

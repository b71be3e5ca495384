#pragma once
// What the card table asks of the layers built around it: the sounds, the game window, the
// win celebration, the interstitial before a replay and the analytics. app/ installs these
// once at start (screens/game/CardTableServices.cpp); tests install fakes the same way.
#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Seam.h"

namespace engine {
class GameObject;
}

namespace SolitaireReefholm {

struct TableServices {
    static constexpr const char* seamName = "TableServices";

    // Plays a named sound item ("PlaceCard", "CardSiteIn03").
    std::function<void(const std::string& name)> playSound;

    // GameWnd: its scene node (floating scores are its children), the wand effect
    // (PlayHelpMagic), its menu part and its top and bottom parts.
    std::function<engine::GameObject*()> gameWndNode;
    std::function<void(engine::Vec3 position, std::function<void()> done)> playHelpMagic;
    std::function<void(bool show)> showMenuPart;
    std::function<void(bool show)> showTopAndBottom;
    // UIManager::ShowWnd(noMoreMoveWnd).
    std::function<void()> showNoMoreMoveWnd;

    // ResultAnimManager: Init when the table starts, PlayResultAnim after a win, and the
    // developer aid TestSetCardPos.
    std::function<void()> resultAnimInit;
    std::function<void()> playResultAnim;
    std::function<void()> testSetCardPos;
    // Writes what the win earns, unsaved, so the won table's own save commits it with the win.
    std::function<void()> recordWinReward;

    // InterstitalController::WaitForInterstitial; calls done once the ad step is over.
    std::function<void(std::function<void()> done)> waitForInterstitial;

    // TAEvent: one call per analytics operation, named as the operation
    // ("SendGameStartEvent"), with its arguments as text.
    std::function<void(const std::string& operation, const std::string& a, const std::string& b)> analytics;
};

using TableSeam = engine::Seam<TableServices>;

// The two calls the table makes most, spelled short.
inline void PlayTableSound(const std::string& name) {
    TableSeam::Call<&TableServices::playSound>(name);
}
inline void TableAnalytics(const std::string& operation, const std::string& a = {},
                           const std::string& b = {}) {
    TableSeam::Call<&TableServices::analytics>(operation, a, b);
}

}  // namespace SolitaireReefholm

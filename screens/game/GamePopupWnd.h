#pragma once
// The small dialogs over a deal (menu, pause, no more moves): the buttons that end or change a
// deal act only on a deal that is dealt and settled on the table.
#include <functional>

#include "framework/WndBase.h"

namespace engine {
class Button;
}

class GamePopupWnd : public WndBase {
public:
    // A deal lies on the table, dealt and settled: not before the first deal, nor while one
    // is dealt, loaded or won.
    static bool DealOnTable();

protected:
    // Every show plays the opening clip from its start (the last close left the panel faded).
    void PlayOpen();
    // Binds a button's click, once, in OnInit.
    static void Bind(engine::Button* button, std::function<void()> press);
};

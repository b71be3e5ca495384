#pragma once
// The desktop store's confirmation (window id 33): a purchase of a coin pack asks the player
// first, and says that the store is a stand-in that takes no money. Its parameters are the
// product id and the store's answer, called once with true (buy) or false (cancel, back key).
#include <functional>
#include <string>

#include "framework/WndBase.h"

namespace engine {
class Button;
}

class StoreConfirmWnd : public WndBase {
public:
    void OnBtnBuyClick() { Reply(true); }
    void OnBtnCancelClick() { Reply(false); }
    const std::string& productId() const { return mProductId; }

protected:
    void OnInit() override;
    void OnShow(const std::vector<std::any>& wndParams) override;
    void OnAfterHide() override;

private:
    void Reply(bool confirmed);
    std::string mProductId;
    std::function<void(bool)> mAnswer;
};

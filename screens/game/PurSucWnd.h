#pragma once
// The purchase-success window (window id 14): shows the coins of a paid order and credits
// them on OK. Only an order of the ledger that is paid and not yet credited, of a pack the
// coin shop sells, is credited, and it is marked credited in the same save as the coins,
// so no order pays twice. When it has closed, the next order still waiting is shown.
#include <set>
#include <string>

#include "framework/WndBase.h"

class PurSucWnd : public WndBase {
public:
    static constexpr const char* kTemplate = "UIPrefab/Prefab/PurSucWnd/PurSucWnd";

    void OnBtnOkClick();
    int coinNum() const { return mCoinNum; }

protected:
    void OnInit() override;
    void OnShow(const std::vector<std::any>& wndParams) override;
    void OnAfterHide() override;

private:
    // The next order that waits for its coins and was not turned away this run; empty when none.
    std::string NextWaitingOrder() const;
    void ShowNextLater();
    std::string mReceipt;
    int mCoinNum = 0;
    bool mPressed = false;
    std::set<std::string> mTurnedAway;  // orders of a pack the shop does not sell
};

// The purchase-failure window (window id 6): its laid-out texts, and OK closes it.
class PayFailWnd : public WndBase {
public:
    static constexpr const char* kTemplate = "UIPrefab/Prefab/PayFailWnd/PayFailWnd";
    void OnBtnAckClick() { Hide(); }

protected:
    void OnInit() override;
    void OnShow(const std::vector<std::any>& wndParams) override;
};

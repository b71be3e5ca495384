#pragma once
// The player's answer to the consent question, kept under "GDPRConfirm" in the SDK's save
// store. Until the player has answered, consent counts as not given: ads are asked for
// non-personalised, and the question comes again at the next start.
#include <nlohmann/json.hpp>

#include "sdk/core/Singleton.h"

namespace KelvaraSDK {

struct GDPRConfirm {
    bool firstShow = true;  // not answered yet on this install
    bool agree = false;     // personalised ads allowed
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(GDPRConfirm, firstShow, agree)
};

class DataGDPRConfirm : public Singleton<DataGDPRConfirm> {
public:
    static constexpr const char* GDPRConfirmName = "GDPRConfirm";

    // Loads the record (a new one when nothing readable is stored) and saves it.
    void Init();
    void Save();
    bool GetGDPRFirstShow() const { return gdprConfirm.firstShow; }
    void SetGDPRFirstShow(bool firstShow);
    bool GetGDPRAgreeState() const { return gdprConfirm.agree; }
    void SetGDPRAgreeState(bool agree);

    GDPRConfirm gdprConfirm;

protected:
    void Awake() override { Init(); }
};

}  // namespace KelvaraSDK

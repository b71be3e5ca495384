#include "sdk/dialogs/DataGDPRConfirm.h"

#include "sdk/core/GameSaveData.h"

namespace KelvaraSDK {

void DataGDPRConfirm::Init() {
    // A damaged text was logged and kept aside by the store; the question is asked again.
    gdprConfirm = GameSaveData::Load<GDPRConfirm>(GDPRConfirmName).value_or(GDPRConfirm{});
    if (gdprConfirm.firstShow) gdprConfirm.agree = false;  // no answer, no consent
    Save();
}

void DataGDPRConfirm::Save() {
    GameSaveData::Save(GDPRConfirmName, gdprConfirm);
}

void DataGDPRConfirm::SetGDPRFirstShow(bool firstShow) {
    gdprConfirm.firstShow = firstShow;
    Save();
}

void DataGDPRConfirm::SetGDPRAgreeState(bool agree) {
    gdprConfirm.agree = agree;
    Save();
}

}  // namespace KelvaraSDK

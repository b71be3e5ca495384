#include "data/DataSetting.h"

namespace SolitaireReefholm {

std::function<void()>& DataSetting::StopMusicHook() {
    static std::function<void()> hook;
    return hook;
}

void DataSetting::InitData() {
    // An unreadable record is kept aside by the store and answered as absent: start afresh.
    if (auto loaded = GameSaveData::Load<DataSettingSave>("DataSettingSave")) {
        save = *loaded;
    } else {
        save = DataSettingSave();
        Save();
    }
}

void DataSetting::Save() {
    GameSaveData::Save("DataSettingSave", save);
}

void DataSetting::SetGameSound(bool isOn) {
    save.sound = isOn;
    Save();
}

void DataSetting::SetMusic(bool isOn) {
    save.music = isOn;
    if (!isOn && StopMusicHook()) StopMusicHook()();
    Save();
}

void DataSetting::SetNotification(bool isOn) {
    save.notification = isOn;
    Save();
}

}  // namespace SolitaireReefholm

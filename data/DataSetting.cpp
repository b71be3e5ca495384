#include "data/DataSetting.h"

#include "framework/GameMusic.h"

namespace SolitaireReefholm {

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
    // Without a legacy player in the scene there is nothing to fade.
    if (!isOn)
        if (auto* music = KelvaraGame::GameMusic::instance) music->StopMusic();
    Save();
}

void DataSetting::SetNotification(bool isOn) {
    save.notification = isOn;
    Save();
}

}  // namespace SolitaireReefholm

#pragma once
// The card game's own three switches (sound, music, notification). Only the music switch
// is read, by the legacy background-music player, which switching music off fades out.
#include "framework/GameSaveData.h"
#include "framework/Singleton.h"

namespace SolitaireReefholm {

class DataSetting : public Singleton<DataSetting> {
public:
    class DataSettingSave {
    public:
        bool sound = true;
        bool music = true;
        bool notification = true;
    };

    void Awake() override { InitData(); }
    void InitData();
    void Save();
    bool GetGameSound() const { return save.sound; }
    bool GetMusic() const { return save.music; }
    bool GetNotification() const { return save.notification; }
    void SetGameSound(bool isOn);
    void SetMusic(bool isOn);
    void SetNotification(bool isOn);

    DataSettingSave save;
};

SAVE_RECORD_FIELDS(DataSetting::DataSettingSave, sound, music, notification)

}  // namespace SolitaireReefholm

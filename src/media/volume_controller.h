#pragma once

// TssVolumeController: the system volume (0 to 100), balance (-100 to 100) and mute over the
// mixer of the default output. Creating it reads the mixer and writes nothing. A written volume
// reads back the same: levels are rounded to nearest both ways.

#include "platform/mixer.h"

#include <memory>

class TssVolumeController {
public:
    explicit TssVolumeController(std::unique_ptr<norva::platform::IMixer> mixer);

    // False with the null mixer: the player's own volume is the only one.
    bool available() const { return m_mixer && m_mixer->available(); }
    int volume();
    // Accepted within 0..100 only.
    bool setVolume(int volume);
    int balance();
    // Accepted within -100..100 only.
    bool setBalance(int balance);
    bool mute();
    bool setMute(bool on);

    // The channel levels of volume and balance, and back.
    static norva::platform::TMixerChannels levelsOf(int volume, int balance);
    static void readLevels(const norva::platform::TMixerChannels &levels, int &volume,
                           int &balance);

private:
    void read();

    std::unique_ptr<norva::platform::IMixer> m_mixer;
    int m_volume = 0;
    int m_balance = 0;
    bool m_mute = false;
};

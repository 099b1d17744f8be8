/*
 * Converts between the mixer's left and right levels and a 0..100 volume with a -100..100 balance,
 * caching the last values read. Each setter reads the mixer first, so the setting it doesn't
 * change is kept.
 */
#include "media/volume_controller.h"

#include <algorithm>

using norva::platform::kMixerMax;
using norva::platform::TMixerChannels;

namespace {

// a * b / c rounded to nearest, for non-negative values.
int mulDiv(long long a, long long b, long long c) {
    // Adding c / 2 before dividing rounds to nearest: 7 * 10 / 4 gives (70 + 2) / 4 = 18.
    return int((a * b + c / 2) / c);
}

} // namespace

TssVolumeController::TssVolumeController(std::unique_ptr<norva::platform::IMixer> mixer)
    : m_mixer(std::move(mixer)) {
    read();
    if (available())
        m_mute = m_mixer->mute().value_or(false);
}

TMixerChannels TssVolumeController::levelsOf(int volume, int balance) {
    const int level = mulDiv(volume, kMixerMax, 100);
    // The louder channel carries the volume and the other is scaled down. Balance -40 keeps left
    // at level and sets right to 60% of it; a positive balance lowers left instead.
    if (balance < 0)
        return {level, mulDiv(100 + balance, level, 100)};
    return {mulDiv(level, 100 - balance, 100), level};
}

void TssVolumeController::readLevels(const TMixerChannels &levels, int &volume, int &balance) {
    const int larger = std::max(levels.left, levels.right);
    volume = mulDiv(larger, 100, kMixerMax);
    // Two silent channels have no balance, so 0 is reported.
    if (larger == 0) {
        balance = 0;
        return;
    }
    const long long diff = levels.right - levels.left;
    const long long rounded =
        diff >= 0 ? (diff * 100 + larger / 2) / larger : -((-diff * 100 + larger / 2) / larger);
    balance = int(rounded);
}

void TssVolumeController::read() {
    if (!available())
        return;
    if (const auto levels = m_mixer->channels())
        readLevels(*levels, m_volume, m_balance);
}

int TssVolumeController::volume() {
    read();
    return m_volume;
}

int TssVolumeController::balance() {
    read();
    return m_balance;
}

bool TssVolumeController::setVolume(int volume) {
    if (volume < 0 || volume > 100 || !available())
        return false;
    // Reading first keeps a balance changed outside this object since the last read.
    read();
    const bool ok = m_mixer->setChannels(levelsOf(volume, m_balance));
    if (ok)
        m_volume = volume;
    return ok;
}

bool TssVolumeController::setBalance(int balance) {
    if (balance < -100 || balance > 100 || !available())
        return false;
    read();
    const bool ok = m_mixer->setChannels(levelsOf(m_volume, balance));
    if (ok)
        m_balance = balance;
    return ok;
}

bool TssVolumeController::mute() {
    // When the mixer gives no answer, the cached value is kept.
    if (available())
        m_mute = m_mixer->mute().value_or(m_mute);
    return m_mute;
}

bool TssVolumeController::setMute(bool on) {
    if (!available() || !m_mixer->setMute(on))
        return false;
    m_mute = on;
    return true;
}

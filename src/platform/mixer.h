#pragma once

// The system mixer: volume, balance and mute of the default output. Channel levels run from 0 to
// kMixerMax; a backend maps them onto its own scale. Calls block for at most a short, bounded
// time; a mixer without a server answers nothing and changes nothing.

#include <memory>
#include <optional>

namespace norva::platform {

inline constexpr int kMixerMax = 65535;

struct TMixerChannels {
    int left = 0;
    int right = 0;
};

class IMixer {
public:
    virtual ~IMixer() = default;
    // False for the null mixer (no sound server).
    virtual bool available() const = 0;
    virtual std::optional<TMixerChannels> channels() = 0;
    virtual bool setChannels(const TMixerChannels &levels) = 0;
    virtual std::optional<bool> mute() = 0;
    virtual bool setMute(bool on) = 0;
};

// A mixer that has nothing to drive.
std::unique_ptr<IMixer> makeNullMixer();
// The session's sound server (PulseAudio, or PipeWire through its Pulse service) on its default
// sink; the null mixer when no server answers.
std::unique_ptr<IMixer> makeSystemMixer();

} // namespace norva::platform

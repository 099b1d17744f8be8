// The mixer over libpulse: a threaded main loop, context "Norva Tools", the default sink.

#include "platform/mixer.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>

namespace norva::platform {

namespace {

// Upper bound on each wait for the server: the connection in start and every operation in wait.
constexpr auto kWait = std::chrono::milliseconds(2000);
// PulseAudio's name for whichever sink is the default at the time of each call.
const char kSink[] = "@DEFAULT_SINK@";

// Mixer used when no server is reached: every query is empty and every change fails.
class TNullMixer final : public IMixer {
public:
    bool available() const override { return false; }
    std::optional<TMixerChannels> channels() override { return std::nullopt; }
    bool setChannels(const TMixerChannels &) override { return false; }
    std::optional<bool> mute() override { return std::nullopt; }
    bool setMute(bool) override { return false; }
};

// Scales 0..kMixerMax linearly to 0..PA_VOLUME_NORM, rounding to nearest, after clamping; if
// kMixerMax is 100, level 50 gives (50*65536+50)/100 = 32768.
pa_volume_t toPulse(int level) {
    level = std::clamp(level, 0, kMixerMax);
    return pa_volume_t((std::uint64_t(level) * PA_VOLUME_NORM + kMixerMax / 2) / kMixerMax);
}

// Inverse of toPulse; volumes above PA_VOLUME_NORM (amplified) are capped, so the result never
// exceeds kMixerMax.
int fromPulse(pa_volume_t volume) {
    const std::uint64_t v = std::min<std::uint64_t>(volume, PA_VOLUME_NORM);
    return int((v * kMixerMax + PA_VOLUME_NORM / 2) / PA_VOLUME_NORM);
}

class TPulseMixer final : public IMixer {
public:
    // Creates the loop and the context, connects without spawning a server, starts the loop
    // thread, then waits at most kWait for the context to be ready; any false return leaves the
    // cleanup to the destructor.
    bool start() {
        m_loop = pa_threaded_mainloop_new();
        if (!m_loop)
            return false;
        m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Norva Tools");
        if (!m_context)
            return false;
        pa_context_set_state_callback(m_context, &TPulseMixer::onState, this);
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return false;
        if (pa_threaded_mainloop_start(m_loop) < 0)
            return false;
        // Tells the destructor that the loop thread runs and has to be stopped.
        m_started = true;
        // pa_threaded_mainloop_wait needs the lock held; onState signals every state change, and a
        // failed or terminated state ends the wait through PA_CONTEXT_IS_GOOD.
        pa_threaded_mainloop_lock(m_loop);
        const auto until = std::chrono::steady_clock::now() + kWait;
        pa_context_state_t state = pa_context_get_state(m_context);
        while (state != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(state) &&
               std::chrono::steady_clock::now() < until) {
            pa_threaded_mainloop_wait(m_loop);
            state = pa_context_get_state(m_context);
        }
        pa_threaded_mainloop_unlock(m_loop);
        return state == PA_CONTEXT_READY;
    }

    // The loop thread is stopped before the disconnect so that no callback runs during teardown;
    // each step is guarded because start may have failed partway.
    ~TPulseMixer() override {
        if (m_started)
            pa_threaded_mainloop_stop(m_loop);
        if (m_context) {
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
        }
        if (m_loop)
            pa_threaded_mainloop_free(m_loop);
    }

    bool available() const override { return true; }

    std::optional<TMixerChannels> channels() override {
        if (!readSink())
            return std::nullopt;
        return m_levels;
    }

    bool setChannels(const TMixerChannels &levels) override {
        if (!readSink())
            return false;
        // Starts from the sink's current volume, which readSink just refreshed together with
        // m_map, so the channel count carries over.
        pa_cvolume volume = m_volume;
        const pa_volume_t left = toPulse(levels.left);
        const pa_volume_t right = toPulse(levels.right);
        // Channels other than left and right get the larger level.
        for (unsigned i = 0; i < m_map.channels; ++i) {
            // Rear and side channels follow their side; e.g. left 30 and right 70 puts center and
            // LFE at 70.
            switch (m_map.map[i]) {
            case PA_CHANNEL_POSITION_FRONT_LEFT:
            case PA_CHANNEL_POSITION_REAR_LEFT:
            case PA_CHANNEL_POSITION_SIDE_LEFT:
                volume.values[i] = left;
                break;
            case PA_CHANNEL_POSITION_FRONT_RIGHT:
            case PA_CHANNEL_POSITION_REAR_RIGHT:
            case PA_CHANNEL_POSITION_SIDE_RIGHT:
                volume.values[i] = right;
                break;
            default:
                volume.values[i] = std::max(left, right);
            }
        }
        return run([&](pa_context_success_cb_t done, void *data) {
            return pa_context_set_sink_volume_by_name(m_context, kSink, &volume, done, data);
        });
    }

    std::optional<bool> mute() override {
        if (!readSink())
            return std::nullopt;
        return m_mute;
    }

    // No read is needed first: mute applies to the sink as a whole.
    bool setMute(bool on) override {
        return run([&](pa_context_success_cb_t done, void *data) {
            return pa_context_set_sink_mute_by_name(m_context, kSink, on ? 1 : 0, done, data);
        });
    }

private:
    static void onState(pa_context *, void *data) {
        pa_threaded_mainloop_signal(static_cast<TPulseMixer *>(data)->m_loop, 0);
    }

    // Runs once for the sink and once more with eol nonzero (negative on error); only eol marks
    // the operation done, and only a real entry sets m_found.
    static void onSink(pa_context *, const pa_sink_info *info, int eol, void *data) {
        auto *self = static_cast<TPulseMixer *>(data);
        if (eol == 0 && info) {
            self->m_volume = info->volume;
            self->m_map = info->channel_map;
            self->m_mute = info->mute != 0;
            int left = 0, right = 0;
            bool sawLeft = false, sawRight = false;
            for (unsigned i = 0; i < info->channel_map.channels; ++i) {
                const int level = fromPulse(info->volume.values[i]);
                const pa_channel_position_t pos = info->channel_map.map[i];
                // A mono channel counts for both sides; several matching channels yield the
                // loudest.
                if (pos == PA_CHANNEL_POSITION_FRONT_LEFT || pos == PA_CHANNEL_POSITION_MONO) {
                    left = sawLeft ? std::max(left, level) : level;
                    sawLeft = true;
                }
                if (pos == PA_CHANNEL_POSITION_FRONT_RIGHT || pos == PA_CHANNEL_POSITION_MONO) {
                    right = sawRight ? std::max(right, level) : level;
                    sawRight = true;
                }
            }
            // A side with no front channel of its own, e.g. a sink with only rear channels, takes
            // the loudest channel of all.
            if (!sawLeft || !sawRight) {
                const int all = fromPulse(pa_cvolume_max(&info->volume));
                left = sawLeft ? left : all;
                right = sawRight ? right : all;
            }
            self->m_levels = {left, right};
            self->m_found = true;
        }
        if (eol != 0)
            self->m_done = true;
        pa_threaded_mainloop_signal(self->m_loop, 0);
    }

    // Records whether the server accepted the change, then wakes the waiting caller.
    static void onSuccess(pa_context *, int success, void *data) {
        auto *self = static_cast<TPulseMixer *>(data);
        self->m_ok = success != 0;
        self->m_done = true;
        pa_threaded_mainloop_signal(self->m_loop, 0);
    }

    // Waits for an operation with the loop locked, bounded.
    bool wait(pa_operation *op) {
        if (!op)
            return false;
        // Waits until the callback has run, the operation ends some other way, or kWait passes;
        // the result only tells whether the callback ran.
        const auto until = std::chrono::steady_clock::now() + kWait;
        while (!m_done && pa_operation_get_state(op) == PA_OPERATION_RUNNING &&
               std::chrono::steady_clock::now() < until)
            pa_threaded_mainloop_wait(m_loop);
        pa_operation_unref(op);
        return m_done;
    }

    // Takes the loop lock itself, so the caller must not hold it; the flags are cleared before the
    // request so that stale values cannot count.
    bool readSink() {
        pa_threaded_mainloop_lock(m_loop);
        m_done = false;
        m_found = false;
        const bool done =
            wait(pa_context_get_sink_info_by_name(m_context, kSink, &TPulseMixer::onSink, this));
        pa_threaded_mainloop_unlock(m_loop);
        return done && m_found;
    }

    // start gets the success callback and this and returns the operation; m_ok then says whether
    // the change was accepted.
    template <class Start> bool run(Start start) {
        pa_threaded_mainloop_lock(m_loop);
        m_done = false;
        m_ok = false;
        const bool done = wait(start(&TPulseMixer::onSuccess, this));
        pa_threaded_mainloop_unlock(m_loop);
        return done && m_ok;
    }

    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    bool m_started = false;
    // Set by callbacks on the loop thread and read while the loop lock is held.
    bool m_done = false;
    bool m_found = false;
    bool m_ok = false;
    bool m_mute = false;
    // Last sink volume and channel map that were read, reused by setChannels.
    pa_cvolume m_volume{};
    pa_channel_map m_map{};
    TMixerChannels m_levels;
};

} // namespace

std::unique_ptr<IMixer> makeNullMixer() {
    return std::make_unique<TNullMixer>();
}

// With no server answering within kWait the null mixer is returned, and the TPulseMixer is
// destroyed here, releasing whatever start created.
std::unique_ptr<IMixer> makeSystemMixer() {
    auto pulse = std::make_unique<TPulseMixer>();
    if (pulse->start())
        return pulse;
    return makeNullMixer();
}

} // namespace norva::platform

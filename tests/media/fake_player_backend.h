#pragma once

// An engine that plays nothing: it records what it was asked and reports the events a test gives.

#include "media/player_types.h"

#include <QSet>
#include <QStringList>

#include <cstdint>

class TFakePlayerBackend final : public IPlayerBackend {
public:
    void setEventSink(TPlayerEventSink sink) override { m_sink = std::move(sink); }
    void setOptions(const TEngineOptions &options) override { optionsSet = options; }
    bool open(const QString &path, std::uint64_t serial) override {
        opened.append(path);
        serial_ = serial;
        ++opens;
        if (failing.contains(path)) {
            error = QStringLiteral("falhou");
            return false;
        }
        return true;
    }
    void pause() override { paused = true; }
    void resume() override { paused = false; }
    void stop() override {
        ++stops;
        serial_ = 0;
    }
    void setTime(qint64 ms) override {
        seeks.append(ms);
        time_ = ms;
    }
    qint64 time() const override { return time_; }
    qint64 length() const override { return length_; }
    void setVolume(int volume) override { this->volume = volume; }
    QString lastError() const override { return error; }

    // The event as the engine would report it for the media it plays now (or for serial).
    void report(TPlayerEventKind kind, qint64 value = 0) { reportFor(serial_, kind, value); }
    void reportFor(std::uint64_t serial, TPlayerEventKind kind, qint64 value = 0) {
        if (m_sink)
            m_sink(TPlayerEvent{kind, serial, value});
    }
    std::uint64_t serial() const { return serial_; }

    QStringList opened;
    QSet<QString> failing;
    QList<qint64> seeks;
    TEngineOptions optionsSet;
    QString error;
    int opens = 0;
    int stops = 0;
    int volume = -1;
    bool paused = false;
    qint64 time_ = 0;
    qint64 length_ = 0;

private:
    TPlayerEventSink m_sink;
    std::uint64_t serial_ = 0;
};

#pragma once

#include <QString>

namespace norva::test {

// A mono 16-bit PCM WAV of a 440 Hz tone lasting durationMs; false when it cannot be written.
bool writeWav(const QString &file, int durationMs, int sampleRate = 8000);

} // namespace norva::test

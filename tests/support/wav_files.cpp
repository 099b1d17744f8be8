/*
 * Builds a WAV file in memory, header then samples, all little-endian, and saves it through
 * writeFile.
 */
#include "support/wav_files.h"

#include "support/test_files.h"

#include <QByteArray>
#include <QtEndian>

#include <cmath>
#include <numbers>

namespace norva::test {

namespace {

void put32(QByteArray &out, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void put16(QByteArray &out, quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

} // namespace

bool writeWav(const QString &file, int durationMs, int sampleRate) {
    // The product is taken in 64 bits so large rates times long durations do not overflow; 8000 Hz
    // for 250 ms gives 2000 samples, 4000 data bytes.
    const quint32 samples = quint32(qint64(sampleRate) * durationMs / 1000);
    const quint32 dataBytes = samples * 2;
    QByteArray out;
    out.reserve(int(44 + dataBytes));
    out.append("RIFF");
    // The RIFF size excludes its first 8 bytes: a 44-byte header plus data, less 8.
    put32(out, 36 + dataBytes);
    out.append("WAVEfmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, quint32(sampleRate));
    put32(out, quint32(sampleRate) * 2);
    put16(out, 2);
    put16(out, 16);
    out.append("data");
    put32(out, dataBytes);
    for (quint32 i = 0; i < samples; ++i) {
        const double t = double(i) / sampleRate;
        // Amplitude 8000 of the 16-bit range; the cast through qint16 keeps negative samples as
        // their two's complement bits.
        put16(out, quint16(qint16(8000 * std::sin(2 * std::numbers::pi * 440 * t))));
    }
    return writeFile(file, out);
}

} // namespace norva::test

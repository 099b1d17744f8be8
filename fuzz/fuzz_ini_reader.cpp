// libFuzzer target: the standard INI reader. Any input must parse without a crash, the lookups
// must work on whatever was read, and the written bytes must read back to the same bytes.

#include "core/ini_file.h"
#include "core/log.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > (64 << 10))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TIniFile ini = TIniFile::fromBytes(bytes);
    for (const QString &section : ini.readSections()) {
        for (const QString &key : ini.readSection(section)) {
            (void)ini.readString(section, key, QString());
            (void)ini.readInteger(section, key, 0);
            (void)ini.readBool(section, key, false);
            (void)ini.readFloat(section, key, 0.0);
        }
    }
    const QByteArray first = ini.toBytes();
    const QByteArray second = TIniFile::fromBytes(first).toBytes();
    if (first != second) {
        std::fprintf(stderr, "INI: written bytes read back differently\nfirst:  %s\nsecond: %s\n",
                     first.toHex().constData(), second.toHex().constData());
        std::abort();
    }
    clearPendingLog();
    return 0;
}

// libFuzzer target: one playlist format's reader (NORVA_PLAYLIST_CLASS, NORVA_PLAYLIST_EXT). Any
// input must read without a crash and give no empty item, and what the same format's writer
// writes of those items must read back to the same items.

#include "media/playlist_m3u.h"
#include "media/playlist_pls.h"
#include "media/playlist_rmp.h"
#include "media/playlist_wpl.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void fail(const char *what, const QStringList &items, const QByteArray &written) {
    std::fprintf(stderr, "%s: %s\nitems:\n", NORVA_PLAYLIST_EXT, what);
    for (const QString &item : items)
        std::fprintf(stderr, "  [%s]\n", item.toUtf8().toHex().constData());
    std::fprintf(stderr, "written: %s\n", written.toHex().constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > (64 << 10))
        return 0;
    const QString path = QStringLiteral("/fuzz/lista" NORVA_PLAYLIST_EXT);
    NORVA_PLAYLIST_CLASS first;
    first.readPLBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), path);
    const QStringList items = first.result();
    for (const QString &item : items)
        if (item.isEmpty())
            fail("an empty item", items, QByteArray());
    const QByteArray written = first.renderPL();
    NORVA_PLAYLIST_CLASS second;
    second.readPLBytes(written, path);
    if (second.result() != items)
        fail("the written items read back differently", second.result(), written);
    return 0;
}

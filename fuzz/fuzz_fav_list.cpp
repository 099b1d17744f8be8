// libFuzzer target: ".fav" lists. Any input reads without a crash, and the links read, written,
// read again to the same links with nothing skipped (text UTF-8 cannot hold, such as a lone
// surrogate from a broken UTF-16 file, is written as UTF-8 writes it).

#include "launcher/fav_list.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > (64 << 10))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const TFavList first = parseFavList(bytes);
    const QByteArray written = renderFavList(first.links);
    const TFavList again = parseFavList(written);
    QList<TFavListLink> expected;
    for (const TFavListLink &l : first.links)
        expected.append({QString::fromUtf8(l.name.toUtf8()), QString::fromUtf8(l.url.toUtf8())});
    if (again.links != expected || again.skipped != 0) {
        std::fprintf(stderr, "fav list: written and read again differ\ninput: %s\nwritten: %s\n",
                     bytes.toHex().constData(), written.toHex().constData());
        std::abort();
    }
    return 0;
}

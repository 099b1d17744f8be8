// libFuzzer target: launchers' ".desktop" files. Any input reads without a crash; an Exec line
// that splits gives a non-empty program.

#include "launcher/link_objects.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > (16 << 10))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto entry = parseDesktopEntry(bytes);
    if (!entry)
        return 0;
    const auto args = desktopExecArguments(*entry, QStringLiteral("/x/app.desktop"));
    if (!args)
        return 0;
    if (args->isEmpty() || args->first().isEmpty()) {
        std::fprintf(stderr, "desktop entry: an empty program from %s\n",
                     bytes.toHex().constData());
        std::abort();
    }
    return 0;
}

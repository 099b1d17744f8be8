// libFuzzer target: the settings reader and writer. Any input must parse without a crash; the
// rendered document must be a fixed point: parsing what was rendered renders the same text.

#include "core/log.h"
#include "core/settings_document.h"
#include "core/text_codec.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Dump(const char *what, const QByteArray &bytes) {
    std::fprintf(stderr, "%s (%lld bytes, hex):\n%s\n", what, qlonglong(bytes.size()),
                 bytes.toHex().constData());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // Longer inputs add time, not new paths.
    if (size > (64 << 10))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString desc = QStringLiteral("Fuzz");

    auto doc = TIniManager::fromBytes(bytes);
    doc->getBody(desc, toNone, toNone);
    const QString first = doc->text();

    // Through bytes in the document's own encoding, as Save writes them.
    TTextEncoding encoding = doc->encoding();
    const QByteArray saved = encodeText(first, encoding);
    auto again = TIniManager::fromBytes(saved);
    again->getBody(desc, toNone, toNone);
    if (again->text() != first) {
        // NORVA_FUZZ_ROUNDTRIP=report keeps going, to look past a known instability.
        static const bool report = qEnvironmentVariable("NORVA_FUZZ_ROUNDTRIP") == u"report";
        static int reported = 0;
        if (!report || ++reported <= 20) {
            Dump("input", bytes);
            Dump("first render (UTF-8)", first.toUtf8());
            Dump("render after re-reading it (UTF-8)", again->text().toUtf8());
            std::fputs("settings document: parse(render(doc)) renders differently\n", stderr);
        }
        // NORVA_FUZZ_ROUNDTRIP_DIR collects every such input for sorting out later.
        static const QString dir = qEnvironmentVariable("NORVA_FUZZ_ROUNDTRIP_DIR");
        if (!dir.isEmpty()) {
            QFile out(dir + QStringLiteral("/roundtrip-") + QString::number(qHash(bytes), 16) +
                      QStringLiteral(".iniEx"));
            if (out.open(QIODevice::WriteOnly))
                out.write(bytes);
        }
        if (!report)
            std::abort();
    }
    clearPendingLog();
    return 0;
}

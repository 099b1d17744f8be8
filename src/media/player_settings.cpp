/*
 * Reads and writes the player options as keys of the FormIni section in an .iniEx file named after
 * the given path, and maps option indices to engine names. Reading leaves options untouched when
 * the file is missing or fails to load. Absent keys fall back to fixed defaults, except the three
 * per-kind advance keys and the hotkeys, which keep the values already in options. Numbers are
 * clamped to their ranges, and writing stores every option and returns the save result.
 */
#include "core/settings_document.h"
#include "media/player_types.h"

#include <QFileInfo>

namespace {

const QString kSection = QStringLiteral("FormIni");

QString boolText(bool value) {
    // Text form of a boolean default, handed to readKey for ktBool keys.
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

QString audioOutModule(int audioOut) {
    // Indices other than the three named constants give an empty module name.
    switch (audioOut) {
    case aoPulseAudio:
        return QStringLiteral("pulse");
    case aoDummy:
        return QStringLiteral("adummy");
    case aoAlsa:
        return QStringLiteral("alsa");
    default:
        return {};
    }
}

QString deinterlaceModeName(int index) {
    // Nine names for deinterlaceMode 0 to 8; any other index gives "discard".
    static const char *const names[] = {"blend",    "discard", "ivtc",  "linear", "mean",
                                        "phosphor", "x",       "yadif", "yadif2x"};
    if (index < 0 || index >= int(std::size(names)))
        return QStringLiteral("discard");
    return QString::fromLatin1(names[index]);
}

bool readPlayerOptions(const QString &file, TPlayerOptions &options) {
    const QFileInfo info(file);
    // A missing file returns false with options unchanged.
    if (!info.isFile())
        return false;
    TIniManager doc(info.absolutePath(), info.completeBaseName(), QStringLiteral(".iniEx"),
                    TDamagedFile::Leave);
    if (doc.loadState() != lsRead)
        return false;
    const QString none = kNoneName;
    // Missing keys read as false.
    auto asBoolZero = [&](const char *key) {
        return doc.readKey(kSection, QString::fromLatin1(key), none, QStringLiteral("0"), ktBool)
            .asBool();
    };
    auto boolOr = [&](const char *key, bool def) {
        return doc.readKey(kSection, QString::fromLatin1(key), none, boolText(def), ktBool)
            .asBool();
    };
    // True only when the section exists and holds the key.
    auto hasKey = [&](const char *key) {
        return doc.getSection(kSection) && doc.section()->getKey(QString::fromLatin1(key), none);
    };
    options.autoPlay = asBoolZero("AutoPlay");
    options.pegarLista = asBoolZero("PegarLista");
    options.subDirs = asBoolZero("SubDirs");
    options.mesmoTipo = asBoolZero("MesmoTipo");
    options.random = asBoolZero("Random");
    options.playAll = asBoolZero("PlayAll");
    // Absent advance keys keep what options already held.
    if (hasKey("APAudio"))
        options.apAudio = asBoolZero("APAudio");
    if (hasKey("APVideo"))
        options.apVideo = asBoolZero("APVideo");
    if (hasKey("APImage"))
        options.apImage = asBoolZero("APImage");
    // Default 0, clamped to 0..360; slideshowTick raises 0 to 1.
    options.interval = std::clamp<int>(
        int(doc.readKey(kSection, u"Interval", none, QStringLiteral("0"), ktInt).asInt()), 0, 360);
    options.imgCenter = boolOr("ImgCenter", false);
    options.imgStretch = boolOr("ImgStretch", false);
    // Hotkeys default to the values options already holds.
    options.hkPlay = doc.readKey(kSection, u"hkPlay", none, options.hkPlay, ktString).asString();
    options.hkPause = doc.readKey(kSection, u"hkPause", none, options.hkPause, ktString).asString();
    options.hkStop = doc.readKey(kSection, u"hkStop", none, options.hkStop, ktString).asString();
    options.hkNext = doc.readKey(kSection, u"hkNext", none, options.hkNext, ktString).asString();
    // ssCtrl alone of the modifier keys defaults to true.
    options.ssCtrl = boolOr("ssCtrl", true);
    options.ssShift = boolOr("ssShift", false);
    options.ssAlt = boolOr("ssAlt", false);
    options.osd = boolOr("OSDON", false);
    options.spu = boolOr("SPUON", false);
    options.deinterlace = boolOr("DeinterlaceON", false);
    // Default 1, clamped to 0..8, the range of deinterlaceModeName's table.
    options.deinterlaceMode = std::clamp<int>(
        int(doc.readKey(kSection, u"DeinterlaceMode", none, QStringLiteral("1"), ktInt).asInt()), 0,
        8);
    // Default 0, clamped to 0..3.
    options.audioOut = std::clamp<int>(
        int(doc.readKey(kSection, u"AudioOut", none, QStringLiteral("0"), ktInt).asInt()), 0, 3);
    return true;
}

bool writePlayerOptions(const QString &file, const TPlayerOptions &options) {
    const QFileInfo info(file);
    TIniManager doc(info.absolutePath(), info.completeBaseName(), QStringLiteral(".iniEx"));
    const QString none = kNoneName;
    // Every key goes into the same section.
    auto put = [&](const char *key, const TKeyValue &value, TKeyType type) {
        doc.writeKey(kSection, QString::fromLatin1(key), value, type, none);
    };
    put("AutoPlay", options.autoPlay, ktBool);
    put("PegarLista", options.pegarLista, ktBool);
    put("SubDirs", options.subDirs, ktBool);
    put("MesmoTipo", options.mesmoTipo, ktBool);
    put("Random", options.random, ktBool);
    put("PlayAll", options.playAll, ktBool);
    put("APAudio", options.apAudio, ktBool);
    put("APVideo", options.apVideo, ktBool);
    put("APImage", options.apImage, ktBool);
    put("Interval", options.interval, ktInt);
    put("ImgCenter", options.imgCenter, ktBool);
    put("ImgStretch", options.imgStretch, ktBool);
    put("hkPlay", options.hkPlay, ktString);
    put("hkPause", options.hkPause, ktString);
    put("hkStop", options.hkStop, ktString);
    put("hkNext", options.hkNext, ktString);
    put("ssCtrl", options.ssCtrl, ktBool);
    put("ssShift", options.ssShift, ktBool);
    put("ssAlt", options.ssAlt, ktBool);
    put("OSDON", options.osd, ktBool);
    put("SPUON", options.spu, ktBool);
    put("DeinterlaceON", options.deinterlace, ktBool);
    put("DeinterlaceMode", options.deinterlaceMode, ktInt);
    put("AudioOut", options.audioOut, ktInt);
    // Returns whatever save reports.
    return doc.save(QStringLiteral("Form ini"));
}

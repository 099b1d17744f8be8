#pragma once

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QWidget;
class TIniManager;
class TRollImage;

// The roll document: "RollImage.iniEx" in the settings folder, section "RoolInfo", keys standing
// directly in the section.
inline const QString kRollFileName = QStringLiteral("RollImage");
inline const QString kRollFileExt = QStringLiteral(".iniEx");
inline const QString kRollSection = QStringLiteral("RoolInfo");
inline const QString kRollDesc = QStringLiteral("Rool fix for user");
inline const QString kVertRollWidth = QStringLiteral("VertRollWidth");
inline const QString kHorizRollHeigth = QStringLiteral("HorizRollHeigth");
// Written by "Definir Monitor": the monitor the window returns to after a roll.
inline const QString kRollMonitor = QStringLiteral("Monitor");

// The main window's strips and their sizes.
inline constexpr int kMainVertWidthMin = 268;
inline constexpr int kMainVertWidthMax = 1185;
inline constexpr int kMainHorizHeightMin = 285;
inline constexpr int kMainHorizHeightMax = 607;
inline constexpr int kMainHorizWidthMin = 236;
inline constexpr int kMainHorizWidthMax = 1185;

// The main window's four strips: the one on its left edge and the ones at the top of the
// navigation pages "Arrastar e soltar matador", "Rudev Iduvir Eror" (the player) and "Norva
// Launcher", in the order "Salvar Formato" walks them.
struct TMainRollStrips {
    TRollImage *Vert = nullptr;
    TRollImage *DragKiller = nullptr;
    TRollImage *Player = nullptr;
    TRollImage *Launcher = nullptr;

    std::array<TRollImage *, 4> all() const { return {Vert, DragKiller, Player, Launcher}; }
    std::array<TRollImage *, 3> horiz() const { return {DragKiller, Player, Launcher}; }
};

// Where the strips go. A site whose layout is a box layout gets its strip first in it; any other
// site gets it docked on the strip's edge.
struct TMainRollSites {
    QWidget *Vert = nullptr;
    QWidget *DragKiller = nullptr;
    QWidget *Player = nullptr;
    QWidget *Launcher = nullptr;
};

// The four strips rolling window, with the main window's settings: left strip 268/1185 wide, page
// strips 285/607 high (236/1185 wide), all mColapse, manual limits, no buttons, dragging on, no
// generated menu. Not yet initialised: call initialize on each once the window is built.
TMainRollStrips createMainRollStrips(QWidget *window, const TMainRollSites &sites);

// The strips' popup: "Salvar Formato" and "Definir Monitor", owned by parent.
QMenu *createRollPopup(QWidget *parent, std::function<void()> salvarFormato,
                       std::function<void()> definirMonitor);

// What the roll document holds.
struct TRollStates {
    int VertRollWidth = 0;
    int HorizRollHeigth = 0;
    // The stored monitor when there is one: a monitor no longer attached reads as the primary.
    std::optional<int> Monitor;
};

class TRollDocument {
public:
    // Opens settingsFolder + "RollImage.iniEx"; a missing file is an empty document.
    explicit TRollDocument(const QString &settingsFolder);
    ~TRollDocument();
    TRollDocument(const TRollDocument &) = delete;
    TRollDocument &operator=(const TRollDocument &) = delete;

    QString fileName() const;
    TIniManager &document() { return *m_doc; }

    // The stored states; a missing or unusable size reads as its default.
    TRollStates read(int defVert, int defHoriz);
    // Reads the document into the strips: the left strip's collapsed width and the page strips'
    // collapsed height (defaults: their own present values). Returns what was read.
    TRollStates apply(const TMainRollStrips &strips);
    // "Salvar Formato": collapsed strips take the window's present size as their collapsed size;
    // only their keys are written; the document is saved and read back. False when the file
    // could not be written (the strips keep their new sizes).
    bool salvarFormato(const TMainRollStrips &strips);
    // "Definir Monitor": stores the monitor number and saves. False when the file could not be
    // written.
    bool writeMonitor(int monitor);

private:
    bool save();

    QString m_folder;
    std::unique_ptr<TIniManager> m_doc;
};

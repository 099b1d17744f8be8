// The callers of the mini explorer "Links" besides the launcher: the mini player's new
// playlist, the screen rest's picture folder and the work groups' links.
#include "shell/main_window.h"

#include "launcher/ui/link_window.h"
#include "media/ui/player_ui.h"
#include "process/ui/work_groups.h"
#include "widgets/form_placement.h"

#include <QCheckBox>
#include <QDir>

void TfrmPrincNew::openLinksForPlayer() {
    TfrmLink *link = frmLink();
    link->inicializar(m_folders.MusicFolder, QStringLiteral("Player"));
    placeForm(link, 1, 0);
    if (link->exec() == QDialog::Accepted)
        m_barPlay->fillFromFolder(link->lastPath(), link->fileTypeX());
}

std::optional<QString> TfrmPrincNew::chooseRestPictureFolder() {
    TfrmLink *link = frmLink();
    link->inicializar(QDir::rootPath(), QStringLiteral("App Config"));
    link->exec();
    if (!link->hasPic())
        return std::nullopt;
    return link->lastPath();
}

void TfrmPrincNew::bindWorkGroupLinks() {
    m_workGroups->createLinksHook = [this] {
        TfrmLink *link = frmLink();
        link->inicializar(QString(), QStringLiteral("GroupManager"));
        placeForm(link, 1, 0);
        link->show();
        link->raise();
    };
    m_workGroups->linkFolderHook = [this](const QString &folder) {
        // Only when the user asked the mini explorer to keep folders by itself.
        if (frmLink()->autoSaveBox()->isChecked())
            frmLink()->registrarAtalho(folder);
    };
}

/*
 * Builds and edits the renamer's table. load lists a folder, and optionally its subfolders, into
 * rows of byte cells; the view edits them through setData; command methods fill "Nome Novo",
 * "Prefix individual", "Pasta Nova" and "Nome Final" from other cells. Columns are found by header
 * text through column(), so a missing column (-1) reads as empty and writes are skipped. setData,
 * toggleCommand, addFolderNamePrefix, atualizar and assignFolder set m_editModified. load and
 * keepRows clear it and m_atualizado, and atualizar sets m_atualizado. Free helpers split
 * extensions, clean final names and format the viewer's size text.
 */
#include "renamer/rename_grid.h"

#include "core/mask_match.h"
#include "platform/folder_reader.h"

#include <algorithm>
#include <functional>

namespace {

// Width given to columns beyond the ten start widths when setRows brings more headers.
constexpr int kDefaultWidth = 64;
// Wide enough for each column's header and usual contents.
constexpr int kStartWidths[] = {90, 200, 150, 180, 150, 110, 110, 90, 90, 180};

// Compared against the lowercased name's end, so "Backup.ZIP" counts as an archive.
const char *const kArchiveExtensions[] = {".zip", ".rar", ".7z",  ".ace", ".arj", ".cab", ".gzip",
                                          ".jar", ".lzh", ".tar", ".z",   ".xz",  ".iso", ".bz2"};

// The cast keeps bytes of 0x80 and above (UTF-8 multibyte parts) from counting as blank, while
// space and every control byte do.
bool isBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

// Strips blank bytes from both ends: "  ab\t" gives "ab"; an empty or all-blank input gives an
// empty array.
QByteArray trimmed(const QByteArray &bytes) {
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && isBlank(bytes[begin]))
        ++begin;
    while (end > begin && isBlank(bytes[end - 1]))
        --end;
    return bytes.mid(begin, end - begin);
}

bool namedLikeArchive(const QByteArray &name) {
    const QByteArray lower = name.toLower();
    return std::any_of(std::begin(kArchiveExtensions), std::end(kArchiveExtensions),
                       [&](const char *ext) { return lower.endsWith(ext); });
}

struct TEntry {
    QByteArray name;
    bool folder;
};

// The entries of folder: folders first, then files, each by name; false when unreadable.
bool listFolder(const QByteArray &folder, bool follow, std::vector<TEntry> &entries) {
    entries.clear();
    const bool read = norva::platform::readFolder(
        folder.toStdString(), follow,
        [&](const char *name, std::size_t length, norva::platform::TFolderEntryKind kind) {
            // A link to a folder is neither entered nor renamed as a file.
            if (kind != norva::platform::TFolderEntryKind::LinkToFolder)
                entries.push_back({QByteArray(name, qsizetype(length)),
                                   kind == norva::platform::TFolderEntryKind::Folder});
            return true;
        });
    // Folders sort before files, and each group sorts by raw byte order of the name, not by
    // locale.
    std::sort(entries.begin(), entries.end(), [](const TEntry &a, const TEntry &b) {
        return a.folder != b.folder ? a.folder : a.name < b.name;
    });
    // entries was cleared first, so an unreadable folder leaves it empty, not holding a previous
    // listing.
    return read;
}

// Avoids a doubled slash: "/m/" + "a" and "/m" + "a" both give "/m/a".
QByteArray joinPath(const QByteArray &folder, const QByteArray &name) {
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

} // namespace

QString viewerSizeText(qint64 bytes, const QLocale &locale) {
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" bytes");
    const char *const units[] = {" Kb", " Mb", " Gb"};
    // Example: 1536 bytes gives 1.5 in unit 0 ("Kb"); 3145728 bytes is divided twice more to 3 in
    // unit 1 ("Mb"). The loop stops at "Gb", so larger sizes stay in Gb.
    double value = double(bytes) / 1024;
    int unit = 0;
    while (unit < 2 && value >= 1024) {
        value /= 1024;
        ++unit;
    }
    // "####0.##": no grouping, at most two decimals, no trailing zeros.
    QString text = QString::number(value, 'f', 2);
    // 'f' with 2 always yields two decimals, so only fraction zeros are chopped: "1.50" to "1.5",
    // "3.00" to "3." then "3"; "100.00" stops at "100." and its dot goes next.
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    // Done last, so the chopping above only ever looks for '.': 1.5 becomes "1,5" in a locale
    // whose decimal point is a comma.
    text.replace(u'.', locale.decimalPoint());
    return text + QLatin1String(units[unit]);
}

QStringList renameGridHeaders() {
    return {kColCmd,    kColOldFolder, kColNewFolder,    kColOldName,      kColNewName,
            kColPrefix, kColSuffix,    kColGlobalPrefix, kColGlobalSuffix, kColFinalName};
}

QByteArray lastExtension(const QByteArray &name) {
    const qsizetype dot = name.lastIndexOf('.');
    // ".mp3" for "a.b.mp3"; a leading-dot name like ".bashrc" is all extension.
    return dot < 0 ? QByteArray() : name.mid(dot);
}

QByteArray withoutLastExtension(const QByteArray &name) {
    const qsizetype dot = name.lastIndexOf('.');
    // Mirror of lastExtension: ".bashrc" gives an empty name.
    return dot < 0 ? name : name.left(dot);
}

QByteArray cleanFinalName(const QByteArray &raw, QChar separator) {
    // Most names hold no separator and no blank at either end: they stay as they are.
    if (separator.unicode() < 0x80 && !raw.isEmpty() && !isBlank(raw.front()) &&
        !isBlank(raw.back()) && !raw.contains(char(separator.unicode())))
        return raw;
    // The separator is handled as UTF-8 bytes, so a non-ASCII separator still splits correctly.
    const QByteArray s = QString(separator).toUtf8();
    const QByteArray joint = ' ' + s + ' ';
    QByteArray text = raw;
    // A trailing separator is dropped before splitting so it does not produce an empty last piece.
    if (text.endsWith(s))
        text.chop(s.size());
    QByteArrayList pieces;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(s, from);
        // mid with -1 takes the rest of text for the last piece. Example with '-': "Best -  - Song
        // - Live - " splits into "Best ", "  ", " Song ", " Live ", " ", and the blank pieces are
        // dropped.
        const QByteArray piece = trimmed(text.mid(from, at < 0 ? -1 : at - from));
        // A piece that reads "None" is a name like any other.
        if (!piece.isEmpty())
            pieces.append(piece);
        if (at < 0)
            break;
        from = at + s.size();
    }
    // The kept pieces are joined with " s ", so the example above gives "Best - Song - Live". An
    // empty raw yields no pieces and an empty result.
    QByteArray out = trimmed(pieces.join(joint));
    // Chopped again after joining, then trimmed, so a separator left at the end of the joined text
    // also goes.
    if (out.endsWith(s))
        out.chop(s.size());
    return trimmed(out);
}

TRenameGridModel::TRenameGridModel(QObject *parent)
    : QAbstractTableModel(parent), m_headers(renameGridHeaders()) {
    // Starts with the default ten headers and their widths; setRows may later change both.
    for (const int width : kStartWidths)
        m_widths.append(width);
}

int TRenameGridModel::rowCount(const QModelIndex &parent) const {
    // A flat table: no index has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TRenameGridModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant TRenameGridModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // Display and edit both show the decoded text; bytes that are not valid UTF-8 show as
    // replacement characters here but stay untouched in the cell.
    return QString::fromUtf8(cellAt(index.row(), index.column()));
}

QVariant TRenameGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return section >= 0 && section < m_headers.size() ? QVariant(m_headers[section]) : QVariant();
}

Qt::ItemFlags TRenameGridModel::flags(const QModelIndex &index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid())
        return f;
    const QString header = m_headers.value(index.column());
    // Matched by header text, so the read-only columns stay read-only wherever setRows places
    // them.
    if (header != kColOldFolder && header != kColOldName && header != kColCmd)
        f |= Qt::ItemIsEditable;
    return f;
}

bool TRenameGridModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // The view's text is stored back as UTF-8. Unlike setCell, an edit here marks the grid
    // modified.
    m_rows[std::size_t(index.row())][std::size_t(index.column())] = value.toString().toUtf8();
    m_editModified = emModified;
    emit dataChanged(index, index);
    return true;
}

void TRenameGridModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= m_headers.size())
        return;
    emit layoutAboutToBeChanged();
    const auto c = std::size_t(column);
    // stable_sort keeps rows with equal cells in their previous order. The comparison is on
    // decoded text and is case-sensitive.
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const auto &a, const auto &b) {
        const int cmp = QString::fromUtf8(a[c]).compare(QString::fromUtf8(b[c]));
        return order == Qt::AscendingOrder ? cmp < 0 : cmp > 0;
    });
    // The group model regroups on this signal.
    emit layoutChanged();
}

int TRenameGridModel::column(const QString &header) const {
    return int(m_headers.indexOf(header));
}

QByteArray TRenameGridModel::cellAt(int row, int column) const {
    if (row < 0 || std::size_t(row) >= m_rows.size() || column < 0)
        return {};
    const auto &cells = m_rows[std::size_t(row)];
    // Rows shorter than column read as empty rather than failing.
    return std::size_t(column) < cells.size() ? cells[std::size_t(column)] : QByteArray();
}

QByteArray TRenameGridModel::cell(int row, const QString &header) const {
    return cellAt(row, column(header));
}

QString TRenameGridModel::text(int row, const QString &header) const {
    return QString::fromUtf8(cell(row, header));
}

void TRenameGridModel::setCell(int row, const QString &header, const QByteArray &bytes) {
    setCellAt(row, column(header), bytes);
}

void TRenameGridModel::setCellAt(int row, int c, const QByteArray &bytes) {
    if (c < 0 || row < 0 || std::size_t(row) >= m_rows.size())
        return;
    auto &cells = m_rows[std::size_t(row)];
    // Grows a short row so the write always lands.
    if (cells.size() <= std::size_t(c))
        cells.resize(std::size_t(c) + 1);
    // An unchanged value emits nothing, so the group model does not regroup for a no-op write.
    // setCellAt leaves m_editModified alone, and callers set it.
    if (cells[std::size_t(c)] == bytes)
        return;
    cells[std::size_t(c)] = bytes;
    emit dataChanged(index(row, c), index(row, c));
}

TRenameRowData TRenameGridModel::rowData(int row) const {
    TRenameRowData d;
    d.oldFolder = cell(row, kColOldFolder);
    d.oldName = cell(row, kColOldName);
    d.newFolder = cell(row, kColNewFolder);
    d.newName = cell(row, kColNewName);
    d.prefix = cell(row, kColPrefix);
    d.suffix = cell(row, kColSuffix);
    d.finalName = cell(row, kColFinalName);
    d.cmd = cell(row, kColCmd);
    return d;
}

std::vector<TRenameRowData> TRenameGridModel::allRowData() const {
    // Columns found once, not per row and cell.
    const int oldFolder = column(kColOldFolder), oldName = column(kColOldName);
    const int newFolder = column(kColNewFolder), newName = column(kColNewName);
    const int prefix = column(kColPrefix), suffix = column(kColSuffix);
    const int finalName = column(kColFinalName), cmd = column(kColCmd);
    std::vector<TRenameRowData> rows;
    rows.reserve(m_rows.size());
    for (int row = 0; row < rowCount(); ++row) {
        TRenameRowData d;
        d.oldFolder = cellAt(row, oldFolder);
        d.oldName = cellAt(row, oldName);
        d.newFolder = cellAt(row, newFolder);
        d.newName = cellAt(row, newName);
        d.prefix = cellAt(row, prefix);
        d.suffix = cellAt(row, suffix);
        d.finalName = cellAt(row, finalName);
        d.cmd = cellAt(row, cmd);
        rows.push_back(std::move(d));
    }
    return rows;
}

void TRenameGridModel::setColumnWidth(int column, int width) {
    // Out-of-range columns are ignored.
    if (column >= 0 && column < m_widths.size())
        m_widths[column] = width;
}

bool TRenameGridModel::load(const QByteArray &folder, const QString &mask, bool subfolders) {
    const TMaskMatcher matcher(mask);
    const auto columns = std::size_t(m_headers.size());
    const int oldFolder = column(kColOldFolder);
    const int oldName = column(kColOldName);
    std::vector<std::vector<QByteArray>> rows;
    // Every new row gets one cell per header; only the old folder and old name are filled.
    auto add = [&](const QByteArray &path, const QByteArray &name) {
        std::vector<QByteArray> cells(columns);
        if (oldFolder >= 0)
            cells[std::size_t(oldFolder)] = path;
        if (oldName >= 0)
            cells[std::size_t(oldName)] = name;
        rows.push_back(std::move(cells));
    };

    std::vector<TEntry> top;
    // The top folder is listed following links; subtrees below are listed without following them.
    const bool read = listFolder(folder, true, top);
    // A file inside a subfolder whose name equals a top-level folder name is skipped below.
    QSet<QByteArray> topFolders;
    for (const TEntry &e : top)
        if (e.folder)
            topFolders.insert(e.name);

    // Each subfolder's files, then its own subfolders; links are never entered.
    std::vector<TEntry> entries;
    // entries is one vector shared by every level, and each call refills it. The subfolder paths
    // are copied into subs before recursing, because the inner calls overwrite entries.
    std::function<void(const QByteArray &)> searchTree = [&](const QByteArray &path) {
        if (!listFolder(path, false, entries))
            return;
        std::vector<QByteArray> subs;
        // Files found in subfolders get a folder cell ending in '/'. Top-level files get folder
        // exactly as passed.
        const QByteArray withSlash = path.endsWith('/') ? path : path + '/';
        for (const TEntry &e : entries) {
            if (e.folder)
                subs.push_back(joinPath(path, e.name));
            else if (!topFolders.contains(e.name) &&
                     matcher.matchesBytes(e.name.constData(), std::size_t(e.name.size())))
                add(withSlash, e.name);
        }
        for (const QByteArray &sub : subs)
            searchTree(sub);
    };

    for (const TEntry &e : top) {
        if (e.folder) {
            // The archive-name test applies only to top-level folders; deeper folders are always
            // searched.
            if (subfolders && !namedLikeArchive(e.name))
                searchTree(joinPath(folder, e.name));
        } else if (matcher.matchesBytes(e.name.constData(), std::size_t(e.name.size()))) {
            add(folder, e.name);
        }
    }

    // One reset replaces all rows. An unreadable top folder still resets, leaving an empty grid
    // and returning false.
    beginResetModel();
    m_rows = std::move(rows);
    m_editModified = emNotModified;
    m_atualizado = false;
    endResetModel();
    return read;
}

void TRenameGridModel::toggleCommand(int row, const QString &command) {
    const QByteArray bytes = command.toUtf8();
    // Example: "Apagar" on an empty cell sets it, and a second "Apagar" clears it. A different
    // command replaces the one already there.
    setCell(row, kColCmd, cell(row, kColCmd) == bytes ? QByteArray() : bytes);
    m_editModified = emModified;
}

void TRenameGridModel::takeOldName(int row) {
    // "x.mp3" gives "x".
    setCell(row, kColNewName, withoutLastExtension(cell(row, kColOldName)));
}

void TRenameGridModel::takeOldNameAll() {
    const int oldName = column(kColOldName), newName = column(kColNewName);
    for (int r = 0; r < rowCount(); ++r)
        setCellAt(r, newName, withoutLastExtension(cellAt(r, oldName)));
}

void TRenameGridModel::addFolderNamePrefix() {
    // Every "Nome Novo" is overwritten from its old name before the prefixes are set.
    takeOldNameAll();
    for (int r = 0; r < rowCount(); ++r) {
        QByteArray folder = cell(r, kColOldFolder);
        // Both slash kinds are handled: "/m/Rock/" gives "Rock", "C:\m\Jazz" gives "Jazz", and a
        // folder without any slash is taken whole.
        while (folder.endsWith('/') || folder.endsWith('\\'))
            folder.chop(1);
        const qsizetype cut = std::max(folder.lastIndexOf('/'), folder.lastIndexOf('\\'));
        setCell(r, kColPrefix, folder.mid(cut + 1));
    }
    m_editModified = emModified;
}

bool TRenameGridModel::atualizar(const TRenameOptions &options, const QSet<int> &selectedRows) {
    // Each of the prefix and suffix pairs needs one option on; otherwise nothing changes and the
    // grid stays unmarked.
    if (!(options.addToPrefix || options.ignorePrefix) ||
        !(options.addToSuffix || options.ignoreSuffix))
        return false;
    m_editModified = emModified;
    const QByteArray s = QString(options.separator).toUtf8();
    // Without useSeparator the pieces are concatenated directly, although cleanFinalName still
    // splits at any separator already inside them.
    const QByteArray joint = options.useSeparator ? ' ' + s + ' ' : QByteArray();
    const QByteArray g = options.globalPrefix.toUtf8();
    const QByteArray h = options.globalSuffix.toUtf8();
    const int newNameColumn = column(kColNewName), prefix = column(kColPrefix);
    const int suffix = column(kColSuffix), finalName = column(kColFinalName);
    for (int r = 0; r < rowCount(); ++r) {
        const QByteArray newName = cellAt(r, newNameColumn);
        // In "Empty" mode, rows that already have a "Nome Novo" keep their "Nome Final" unchanged.
        if (options.assignTo == TAssignTo::Empty && !newName.isEmpty())
            continue;
        QByteArray raw;
        // In "Selected" mode, rows outside selectedRows keep raw empty, so their "Nome Final" is
        // cleared.
        if (options.assignTo != TAssignTo::Selected || selectedRows.contains(r)) {
            // The pieces joined by joint.
            raw = g;
            if (!options.ignorePrefix)
                raw.append(joint).append(cellAt(r, prefix));
            raw.append(joint).append(newName);
            if (!options.ignoreSuffix)
                raw.append(joint).append(cellAt(r, suffix));
            // Example with '-': global prefix "Best", empty prefix, name "Song", suffix "Live" and
            // empty global suffix give "Best -  - Song - Live - ", which is cleaned to "Best -
            // Song - Live".
            raw.append(joint).append(h);
        }
        setCellAt(r, finalName, cleanFinalName(raw, options.separator));
    }
    m_atualizado = true;
    return true;
}

void TRenameGridModel::assignFolder(const QByteArray &folder, TAssignTo assignTo,
                                    const QSet<int> &selectedRows, bool ignoreExisting) {
    for (int r = 0; r < rowCount(); ++r) {
        const bool empty = cell(r, kColNewFolder).isEmpty();
        bool write = false;
        switch (assignTo) {
        case TAssignTo::All:
            // ignoreExisting lets "All" and "Selected" overwrite a filled "Pasta Nova"; "Empty"
            // never does.
            write = empty || ignoreExisting;
            break;
        case TAssignTo::Selected:
            write = selectedRows.contains(r) && (empty || ignoreExisting);
            break;
        case TAssignTo::Empty:
            write = empty;
            break;
        }
        if (write)
            setCell(r, kColNewFolder, folder);
    }
    m_editModified = emModified;
}

int TRenameGridModel::search(const QString &what, const QString &header, bool caseSensitive,
                             int start, int step) const {
    const int c = column(header);
    if (c < 0 || what.isEmpty())
        return -1;
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The scan stops as soon as r leaves the rows, so a start outside the range returns -1 at
    // once.
    for (int r = start; r >= 0 && r < rowCount(); r += step)
        if (QString::fromUtf8(cellAt(r, c)).contains(what, cs))
            return r;
    return -1;
}

void TRenameGridModel::setRows(const QStringList &headers,
                               std::vector<std::vector<QByteArray>> rows) {
    beginResetModel();
    m_headers = headers;
    // Widths are padded with kDefaultWidth and then cut to the header count.
    while (m_widths.size() < m_headers.size())
        m_widths.append(kDefaultWidth);
    m_widths.resize(m_headers.size());
    // Each row is padded or truncated to the header count, so column indexes from the headers are
    // in range for every cell.
    for (auto &cells : rows)
        cells.resize(std::size_t(m_headers.size()));
    m_rows = std::move(rows);
    endResetModel();
}

void TRenameGridModel::keepRows(const QSet<int> &keep) {
    beginResetModel();
    std::vector<std::vector<QByteArray>> kept;
    // keep holds indexes of the current rows; the rows kept stay in their old order.
    for (std::size_t r = 0; r < m_rows.size(); ++r)
        if (keep.contains(int(r)))
            kept.push_back(std::move(m_rows[r]));
    m_rows = std::move(kept);
    m_editModified = emNotModified;
    m_atualizado = false;
    endResetModel();
}

// notes-db: 100,000 notes written in one transaction through the note store, then 1,000
// due-reminder queries, against the sqlite3 shell running the same schema, the same rows as
// INSERTs between BEGIN and COMMIT and the same SELECTs on a fresh file; medians of 5. Printed
// before the last line: the C API floor (one statement prepared once, bound and stepped), the due
// query at 1,000 and at 100,000 notes, and the time to open the 100,000-note file.

#include "bench_timing.h"
#include "notes/note_store.h"
#include "notes/notes_database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// All note start times and the due times of the queries are offsets from this.
constexpr qint64 kBase = 1800000000; // a fixed "now" in UTC seconds

QList<TNote> makeNotes(int count, const QDateTime &now) {
    QList<TNote> notes;
    notes.reserve(count);
    // Note i starts 60 * (i + 1) s after now: the first at kBase + 60, the tenth at kBase + 600.
    for (int i = 0; i < count; ++i) {
        TNote note;
        note.titulo = QStringLiteral("Nota de teste %1").arg(i + 1);
        note.texto = QStringLiteral("Texto da nota de teste %1").arg(i + 1);
        note.tipo = QStringLiteral("Lembrete");
        note.hasRule = true;
        note.rule.start = now.addSecs(60 * (1 + i));
        notes << note;
    }
    return notes;
}

// The due time the queries ask at: ten notes are due.
qint64 dueAt() {
    // With the q % 7 offset the queries ask at kBase + 600 to + 606, which stays below the
    // eleventh note at + 660, so every query meets the same ten notes.
    return kBase + 60 * 10;
}

std::string sqlText(const QString &text) {
    QString quoted = text;
    // Doubles each single quote, so it's becomes 'it''s' as an SQL literal.
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return "'" + quoted.toStdString() + "'";
}

struct TOurs {
    double insertMs, queryMs, openMs, due1kMs;
};

// Ours: a fresh folder, the store's batch insert, then the due queries; the file is reopened
// for the open time.
TOurs runOurs(const std::string &dir, const QList<TNote> &notes, const QDateTime &now,
              int queries) {
    // Value-initialised, so all four times start at 0.
    TOurs result{};
    TdmNVTools::TOptions options;
    options.folder = QString::fromStdString(dir);
    options.limits = TSecretStore::cheapLimits();
    {
        TdmNVTools dm(options);
        dm.open();
        TNoteStore store(&dm, QTimeZone::utc());
        // The 1,000-note due query first, on the first thousand rows.
        const int small = std::min<int>(1000, int(notes.size()));
        store.addMany(notes.mid(0, small), small, {}, now);
        double t = nowMs();
        for (int q = 0; q < queries; ++q)
            store.due(dueAt() + (q % 7), 1000);
        result.due1kMs = nowMs() - t;
        // Deletes the small database, so the next block starts from an empty file in the same
        // folder.
        QFile::remove(dm.fileName());
    }
    {
        TdmNVTools dm(options);
        dm.open();
        TNoteStore store(&dm, QTimeZone::utc());
        double t = nowMs();
        store.addMany(notes, int(notes.size()), {}, now);
        result.insertMs = nowMs() - t;
        t = nowMs();
        std::size_t rows = 0;
        for (int q = 0; q < queries; ++q)
            rows += std::size_t(store.due(dueAt() + (q % 7), 1000).size());
        result.queryMs = nowMs() - t;
        if (rows == 0)
            std::fprintf(stderr, "notes-db: the due queries found nothing\n");
    }
    // The open time covers the construction, open and destruction of a third instance on the full
    // file left by the block above.
    const double t = nowMs();
    {
        TdmNVTools dm(options);
        dm.open();
    }
    result.openMs = nowMs() - t;
    return result;
}

// Shared by the peer's script and the C API floor. The partial index covers only rows whose
// Proximo is not null.
const char *const kSchema =
    "CREATE TABLE nota (codNota INTEGER PRIMARY KEY, Titulo TEXT NOT NULL DEFAULT '', Texto "
    "BLOB, Tipo TEXT NOT NULL DEFAULT 'Anotação', Projeto TEXT NOT NULL DEFAULT 'Nenhum', "
    "Criptografada INTEGER NOT NULL DEFAULT 0, Criada INTEGER NOT NULL, Alterada INTEGER NOT "
    "NULL, Regra TEXT, Inicio TEXT, Fim TEXT, Proximo INTEGER, Avisado INTEGER, Oculta INTEGER "
    "NOT NULL DEFAULT 0, Lixeira INTEGER NOT NULL DEFAULT 0);\n"
    "CREATE INDEX nota_proximo ON nota(Proximo) WHERE Proximo IS NOT NULL;\n";
// Ends in "<= ", so the caller appends the due time and the rest of the clause.
const char *const kDue =
    "SELECT codNota, Titulo, Texto, Tipo, Projeto, Criptografada, Criada, Alterada, Regra, "
    "Inicio, Fim, Proximo, Avisado, Oculta, Lixeira FROM nota WHERE Proximo IS NOT NULL AND "
    "Proximo <= ";

// The peer's two scripts: the rows, then the queries.
void writeScripts(const std::string &dir, const QList<TNote> &notes, int queries) {
    // Fixes journal mode and sync level for the peer, the same as runFloor sets.
    std::string rows = "PRAGMA journal_mode=DELETE;\nPRAGMA synchronous=FULL;\n";
    rows += kSchema;
    rows += "BEGIN;\n";
    for (const TNote &n : notes) {
        // Proximo gets the start in epoch seconds, while Inicio gets it as text.
        const qint64 start = n.rule.start.toSecsSinceEpoch();
        rows += "INSERT INTO nota (Titulo, Texto, Tipo, Projeto, Criada, Alterada, Regra, "
                "Inicio, Proximo) VALUES (" +
                sqlText(n.titulo) + ", " + sqlText(n.texto) + ", 'Lembrete', 'Nenhum', " +
                std::to_string(kBase) + ", " + std::to_string(kBase) + ", 'once', " +
                sqlText(n.rule.start.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))) + ", " +
                std::to_string(start) + ");\n";
    }
    rows += "COMMIT;\n";
    writeWholeFile(dir + "/rows.sql", rows);
    std::string select;
    // The same sequence of due times as runOurs, so both sides answer identical queries.
    for (int q = 0; q < queries; ++q)
        select += std::string(kDue) + std::to_string(dueAt() + (q % 7)) +
                  " ORDER BY Proximo LIMIT 1000;\n";
    writeWholeFile(dir + "/due.sql", select);
}

// The C API floor: the same rows through one statement prepared once.
double runFloor(const std::string &dir, const QList<TNote> &notes) {
    const std::string file = dir + "/floor.sdb";
    // Removed first, so the schema's CREATE statements run on an empty file each time.
    std::remove(file.c_str());
    sqlite3 *db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK)
        return -1;
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", nullptr, nullptr,
                 nullptr);
    sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    // The strings are built before the clock starts, so their conversion is not timed.
    // SQLITE_STATIC is valid because these vectors outlive every step.
    std::vector<std::string> titles, texts, starts;
    for (const TNote &n : notes) {
        titles.push_back(n.titulo.toStdString());
        texts.push_back(n.texto.toStdString());
        starts.push_back(
            n.rule.start.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString());
    }
    // Timed from BEGIN through the prepare and all steps to COMMIT; close is left out.
    const double t = nowMs();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO nota (Titulo, Texto, Tipo, Projeto, Criada, Alterada, Regra, "
                       "Inicio, Proximo) VALUES (?, ?, 'Lembrete', 'Nenhum', ?, ?, 'once', ?, ?)",
                       -1, &stmt, nullptr);
    for (qsizetype i = 0; i < notes.size(); ++i) {
        sqlite3_bind_text(stmt, 1, titles[i].c_str(), int(titles[i].size()), SQLITE_STATIC);
        sqlite3_bind_text(stmt, 2, texts[i].c_str(), int(texts[i].size()), SQLITE_STATIC);
        sqlite3_bind_int64(stmt, 3, kBase);
        sqlite3_bind_int64(stmt, 4, kBase);
        sqlite3_bind_text(stmt, 5, starts[i].c_str(), int(starts[i].size()), SQLITE_STATIC);
        sqlite3_bind_int64(stmt, 6, notes[i].rule.start.toSecsSinceEpoch());
        sqlite3_step(stmt);
        // Reset lets the one prepared statement run again, and the next binds replace these
        // values.
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double ms = nowMs() - t;
    sqlite3_close(db);
    return ms;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const bool smoke = std::getenv("NORVA_BENCH_SMOKE") != nullptr;
    const int count = smoke ? 2000 : 100000;
    const int queries = smoke ? 50 : 1000;
    const int runs = smoke ? 1 : 5;
    // In UTC, matching the zone the store is built with.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(kBase, QTimeZone::utc());
    const QList<TNote> notes = makeNotes(count, now);
    const std::string base = makeTempDir("notes-db");
    // Written once and read by every peer run.
    writeScripts(base, notes, queries);

    std::vector<double> ours, peer, floor, insert, query, open, due1k, peerInsert, peerQuery;
    for (int r = 0; r < runs; ++r) {
        const std::string dir = base + "/ours" + std::to_string(r);
        // Each run gets its own cleared folder, so no run inherits a database.
        removeTree(dir);
        QDir().mkpath(QString::fromStdString(dir));
        const TOurs o = runOurs(dir, notes, now, queries);
        insert.push_back(o.insertMs);
        query.push_back(o.queryMs);
        open.push_back(o.openMs);
        due1k.push_back(o.due1kMs);
        // The total is compared with the peer's total of its two scripts.
        ours.push_back(o.insertMs + o.queryMs);

        const std::string file = base + "/peer.sdb";
        // The peer's file is deleted every run, so rows.sql always creates a fresh table.
        std::remove(file.c_str());
        std::size_t lines = 0;
        const double pi =
            runPeerCountingLines({"sqlite3", file, ".read " + base + "/rows.sql"}, lines);
        const double pq =
            runPeerCountingLines({"sqlite3", file, ".read " + base + "/due.sql"}, lines);
        // A negative time means the shell could not run. The temporary tree is removed before
        // exiting.
        if (pi < 0 || pq < 0) {
            std::fprintf(stderr,
                         "notes-db: the sqlite3 shell could not run (apt-get install sqlite3)\n");
            removeTree(base);
            return 1;
        }
        peerInsert.push_back(pi);
        peerQuery.push_back(pq);
        peer.push_back(pi + pq);
        floor.push_back(runFloor(base, notes));
    }
    std::printf("notes-db: %d notes, %d due queries, median of %d\n", count, queries, runs);
    std::printf(
        "notes-db insert: ours=%.1f ms sqlite3=%.1f ms C-API-floor=%.1f ms (ours/floor=%.2f)\n",
        medianOf(insert), medianOf(peerInsert), medianOf(floor),
        medianOf(insert) / std::max(0.001, medianOf(floor)));
    std::printf("notes-db due queries: ours=%.1f ms sqlite3=%.1f ms\n", medianOf(query),
                medianOf(peerQuery));
    // Per-query times are the totals divided by queries; for example, 40 ms and 50 ms over 1000
    // queries give 0.040 and 0.050 ms, ratio 1.25.
    std::printf("notes-db due query: at 1,000 notes %.3f ms, at %d notes %.3f ms (ratio %.2f)\n",
                medianOf(due1k) / queries, count, medianOf(query) / queries,
                medianOf(query) / std::max(0.001, medianOf(due1k)));
    std::printf("notes-db open of the %d-note file: %.1f ms\n", count, medianOf(open));
    const double o = medianOf(ours), p = medianOf(peer);
    // The ratio is peer over ours, so above 1 means ours took less time.
    std::printf("notes-db: ours=%.0f peer=sqlite3 %.0f ratio=%.2f\n", o, p, p / std::max(0.001, o));
    removeTree(base);
    return 0;
}

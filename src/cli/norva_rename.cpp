// norva-rename: the renamer's batches from the command line: grids, plans, runs, undo.

#include "core/app_folders.h"
#include "renamer/rename_grid.h"
#include "renamer/rename_plan.h"
#include "renamer/rename_run.h"
#include "renamer/work_file.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <optional>

namespace {

// Runs the renamer from the command line. main parses every argument into one TArgs, whose first
// positional value selects grid, plan, apply, undo or report. plan and apply share planOf, which
// builds a TRenamePlan from NUL-separated pairs, from a folder loaded into a TRenameGridModel, or
// from a file read back as a work file or as this program's own plan output. planLines renders a
// plan as escaped tab-separated text or as raw NUL-terminated fields. apply runs the plan through
// TRenameRun with a journal path, which undo and report read back later.
const char kUsage[] =
    "usage:\n"
    "  norva-rename grid DIR [--mask M] [--subfolders] -o WORK.stgWork\n"
    "        load DIR's files into a new work file (\"Carregar dados\")\n"
    "  norva-rename plan INPUT [-o PLAN] [-0]\n"
    "        print the plan, a line per row: op TAB verdict TAB old TAB new\n"
    "        (op: rename, move, copy, trash, mkdir; names escaped as \\\\ \\t \\n \\r \\xHH;\n"
    "        -0: raw bytes, every field followed by a NUL)\n"
    "  norva-rename apply INPUT|PLAN [--log LOG] [--skip-refused]\n"
    "        apply the plan; nothing is touched when a row is refused, unless --skip-refused\n"
    "  norva-rename undo LOG        undo the batch LOG records (a second undo does nothing)\n"
    "  norva-rename report LOG      print what the batch did\n"
    "INPUT is one of:\n"
    "  WORK.stgWork [--prefix P] [--suffix S] [--separator C | --no-separator] [--move]\n"
    "        a work file and the options processing reads (--move: rows with another folder\n"
    "        are moved there, not copied)\n"
    "  --dir DIR [--mask M] [--subfolders] [--prefix P] [--suffix S] [--separator C |\n"
    "        --no-separator] [--move]: load DIR, take the old names, compute the final names\n"
    "  --pairs FILE|-   NUL-separated pairs of OLD path and NEW name, bytes as they are\n"
    "Files are never replaced and never deleted (\"trash\" moves to the trash). LOG defaults to a\n"
    "new journal in the program's data folder (the last 20 are kept).\n"
    "exit codes: 0 done, 1 a step failed (report on stderr), 2 bad usage or input,\n"
    "            3 refused rows (plan: there are some; apply: nothing was done, or with\n"
    "              --skip-refused only the accepted rows were)\n";

// The optional reason is printed in the local 8-bit encoding before the usage text, and 2 is
// returned as the exit code.
int usage(const QString &why = QString()) {
    if (!why.isEmpty())
        std::fprintf(stderr, "norva-rename: %s\n", why.toLocal8Bit().constData());
    std::fputs(kUsage, stderr);
    return 2;
}

void writeOut(const QByteArray &bytes, std::FILE *to = stdout) {
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), to);
}

// Holds every option, from any position on the command line. positional[0] is the command and
// positional[1] its operand; the mask defaults to "*.*" and the separator to '-'.
struct TArgs {
    QStringList positional;
    QString out, log, mask = QStringLiteral("*.*"), dir, pairs, prefix, suffix;
    QChar separator = u'-';
    bool useSeparator = true, subfolders = false, move = false, raw = false, skipRefused = false;
};

// Options may come before or after the command, and a repeated option keeps its last value. "-"
// alone is positional, so it can name stdin as an INPUT.
std::optional<TArgs> parse(const QStringList &args, QString &why) {
    TArgs a;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        // Consumes the next argument even if it starts with '-', so "--prefix -x" sets the prefix
        // to "-x"; advancing i keeps the value from being parsed again.
        auto value = [&](QString &into) {
            if (i + 1 >= args.size()) {
                why = arg + QStringLiteral(" needs a value");
                return false;
            }
            into = args[++i];
            return true;
        };
        bool ok = true;
        if (arg == u"-o")
            ok = value(a.out);
        else if (arg == u"--log")
            ok = value(a.log);
        else if (arg == u"--mask")
            ok = value(a.mask);
        else if (arg == u"--dir")
            ok = value(a.dir);
        else if (arg == u"--pairs")
            ok = value(a.pairs);
        else if (arg == u"--prefix")
            ok = value(a.prefix);
        else if (arg == u"--suffix")
            ok = value(a.suffix);
        else if (arg == u"--separator") {
            QString s;
            ok = value(s);
            // Exactly one UTF-16 unit is accepted, so an empty value, "ab", or a character outside
            // the Basic Multilingual Plane is refused.
            if (ok && s.size() != 1) {
                why = QStringLiteral("--separator takes one character");
                ok = false;
            }
            if (ok)
                a.separator = s[0];
        } else if (arg == u"--no-separator")
            a.useSeparator = false;
        else if (arg == u"--subfolders")
            a.subfolders = true;
        else if (arg == u"--move")
            a.move = true;
        else if (arg == u"-0")
            a.raw = true;
        else if (arg == u"--skip-refused")
            a.skipRefused = true;
        else if (arg.startsWith(u'-') && arg != u"-") {
            why = QStringLiteral("unknown option ") + arg;
            ok = false;
        } else
            a.positional << arg;
        if (!ok)
            return std::nullopt;
    }
    return a;
}

// Only the prefix, suffix, separator and move fields come from the command line; the rest of
// TRenameOptions keeps its defaults.
TRenameOptions optionsOf(const TArgs &a) {
    TRenameOptions o;
    o.globalPrefix = a.prefix;
    o.globalSuffix = a.suffix;
    o.separator = a.separator;
    o.useSeparator = a.useSeparator;
    o.moveToNewFolder = a.move;
    return o;
}

QByteArray readAllOf(const QString &file, bool &ok) {
    QFile f;
    // "-" reads stdin; otherwise the comma expression sets the file name before opening. On
    // failure ok is false and the bytes are empty.
    ok = file == u"-" ? f.open(stdin, QIODevice::ReadOnly)
                      : (f.setFileName(file), f.open(QIODevice::ReadOnly));
    return ok ? f.readAll() : QByteArray();
}

std::vector<TRenameRowData> rowsOf(const TRenameGridModel &grid) {
    return grid.allRowData();
}

// A plan file (this program's "plan" output) read back as wishes, judged anew.
bool wishesOfPlanFile(const QByteArray &bytes, std::vector<TRenameWish> &wishes) {
    // Any NUL byte selects the raw form. In that form the final NUL leaves an empty last field,
    // which is dropped: two rows give 9 split fields, trimmed to 8.
    const bool raw = bytes.contains('\0');
    QByteArrayList fields;
    if (raw) {
        fields = bytes.split('\0');
        if (!fields.isEmpty() && fields.last().isEmpty())
            fields.removeLast();
        if (fields.size() % 4)
            return false;
    } else {
        // Blank lines are skipped. Every other line must have exactly four tab-separated fields,
        // each unescaped, or the whole file is refused.
        for (const QByteArray &line : bytes.split('\n')) {
            if (line.isEmpty())
                continue;
            const QByteArrayList f = line.split('\t');
            if (f.size() != 4)
                return false;
            for (const QByteArray &one : f) {
                QByteArray out;
                if (!unescapeBytes(one, out))
                    return false;
                fields << out;
            }
        }
    }
    int row = 0;
    for (qsizetype i = 0; i + 3 < fields.size(); i += 4) {
        TRenameOp op;
        TRenameVerdict verdict;
        if (!opFromWord(fields[i], op) || !verdictFromWord(fields[i + 1], verdict))
            return false;
        // mkdir lines do not take a row number, so rows are numbered over the other operations
        // only.
        if (op == TRenameOp::CreateFolder)
            continue; // made again when still needed
        // The folder is the text before the last slash, "." when there is none, and "/" for a root
        // path: "/a.txt" gives "/" and "a.txt", and "d/s/x" gives "d/s" and "x".
        auto split = [](const QByteArray &path, QByteArray &folder, QByteArray &name) {
            const qsizetype slash = path.lastIndexOf('/');
            folder = slash < 0 ? QByteArray(".") : path.left(std::max<qsizetype>(slash, 1));
            name = path.mid(slash + 1);
        };
        TRenameWish w;
        w.row = row++;
        w.op = op;
        split(fields[i + 2], w.fromFolder, w.fromName);
        // A trash row has no destination, so its to-fields stay empty.
        if (op != TRenameOp::Trash)
            split(fields[i + 3], w.toFolder, w.toName);
        w.unchanged = verdict == TRenameVerdict::Unchanged;
        // An empty old name, such as a path ending in '/', refuses the whole file.
        if (w.fromName.isEmpty())
            return false;
        wishes.push_back(w);
    }
    return true;
}

// The plan of INPUT; nullopt (after a message) on bad input.
std::optional<TRenamePlan> planOf(const TArgs &a) {
    // --pairs takes precedence over --dir and over a positional INPUT.
    if (!a.pairs.isEmpty()) {
        bool ok = false;
        const QByteArray bytes = readAllOf(a.pairs, ok);
        if (!ok) {
            usage(QStringLiteral("cannot read ") + a.pairs);
            return std::nullopt;
        }
        QByteArrayList parts = bytes.split('\0');
        if (!parts.isEmpty() && parts.last().isEmpty())
            parts.removeLast();
        // An odd number of fields means the last OLD path has no NEW name.
        if (parts.size() % 2) {
            usage(QStringLiteral("--pairs: an OLD path without its NEW name"));
            return std::nullopt;
        }
        std::vector<TRenameWish> wishes;
        for (qsizetype i = 0; i < parts.size(); i += 2) {
            TRenameWish w;
            w.row = int(i / 2);
            const QByteArray from = parts[i];
            const qsizetype slash = from.lastIndexOf('/');
            w.fromFolder = slash < 0 ? QByteArray(".") : from.left(std::max<qsizetype>(slash, 1));
            w.fromName = from.mid(slash + 1);
            // The NEW name stays in OLD's folder, and the row number is the pair's index:
            // "a/b.txt", "c.txt" becomes a rename from "a"/"b.txt" to "a"/"c.txt" in row 0.
            w.toFolder = w.fromFolder;
            w.toName = parts[i + 1];
            wishes.push_back(w);
        }
        return TRenamePlan::build(wishes);
    }
    TRenameGridModel grid;
    if (!a.dir.isEmpty()) {
        if (!grid.load(QFile::encodeName(a.dir), a.mask, a.subfolders)) {
            usage(QStringLiteral("cannot read the folder ") + a.dir);
            return std::nullopt;
        }
        // Old names are taken and final names computed with the same options before the rows are
        // turned into a plan.
        grid.takeOldNameAll();
        grid.atualizar(optionsOf(a));
        return TRenamePlan::fromRows(rowsOf(grid), optionsOf(a));
    }
    // The positional list must be exactly the command and one INPUT.
    if (a.positional.size() != 2) {
        usage(QStringLiteral("give one INPUT"));
        return std::nullopt;
    }
    bool ok = false;
    const QByteArray bytes = readAllOf(a.positional[1], ok);
    if (!ok) {
        usage(QStringLiteral("cannot read ") + a.positional[1]);
        return std::nullopt;
    }
    // A UTF-8 byte order mark or a leading digit marks a work file. Plan output starts with an op
    // word such as rename, so it never starts with a digit.
    if (bytes.startsWith("\xEF\xBB\xBF") ||
        (!bytes.isEmpty() && bytes[0] >= '0' && bytes[0] <= '9')) {
        TWorkFileContent content;
        QString error;
        if (!parseWorkFile(bytes, a.positional[1], content, &error)) {
            usage(error);
            return std::nullopt;
        }
        grid.setRows(content.headers, std::move(content.rows));
        return TRenamePlan::fromRows(rowsOf(grid), optionsOf(a));
    }
    std::vector<TRenameWish> wishes;
    if (!wishesOfPlanFile(bytes, wishes)) {
        usage(a.positional[1] + QStringLiteral(" is neither a work file nor a plan"));
        return std::nullopt;
    }
    return TRenamePlan::build(wishes);
}

QByteArray planLines(const TRenamePlan &plan, bool raw) {
    QByteArray out;
    auto line = [&](TRenameOp op, TRenameVerdict verdict, const QByteArray &from,
                    const QByteArray &to) {
        // Text mode escapes each field, separates fields with tabs and ends each row with a
        // newline. Raw mode writes each field unescaped followed by a NUL, the last one included,
        // which is the layout wishesOfPlanFile reads back.
        const QByteArray fields[] = {opWord(op), verdictWord(verdict), from, to};
        for (int k = 0; k < 4; ++k) {
            out += raw ? fields[k] : escapeBytes(fields[k]);
            out += raw ? '\0' : (k == 3 ? '\n' : '\t');
        }
    };
    // Folder creations come first, with an empty old path and an Ok verdict, and the plan entries
    // follow.
    for (const TRenameStep &s : plan.steps())
        if (s.op == TRenameOp::CreateFolder)
            line(s.op, TRenameVerdict::Ok, QByteArray(), s.to);
    for (const TRenameEntry &e : plan.entries())
        line(e.op, e.verdict, e.from, e.to);
    return out;
}

int grid(const TArgs &a) {
    // grid only loads DIR and saves it as a work file; it builds no plan.
    if (a.positional.size() != 2 || a.out.isEmpty())
        return usage(QStringLiteral("grid needs DIR and -o WORK.stgWork"));
    TRenameGridModel model;
    if (!model.load(QFile::encodeName(a.positional[1]), a.mask, a.subfolders))
        return usage(QStringLiteral("cannot read the folder ") + a.positional[1]);
    QString error;
    if (!saveWorkFile(model, a.out, &error)) {
        std::fprintf(stderr, "norva-rename: cannot write %s: %s\n", qPrintable(a.out),
                     qPrintable(error));
        return 1;
    }
    return 0;
}

int plan(const TArgs &a) {
    const auto p = planOf(a);
    if (!p)
        return 2;
    const QByteArray text = planLines(*p, a.raw);
    if (a.out.isEmpty()) {
        writeOut(text);
    } else {
        QFile f(a.out);
        // The file is truncated first, and a short write counts as a failure (exit 1).
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size()) {
            std::fprintf(stderr, "norva-rename: cannot write %s\n", qPrintable(a.out));
            return 1;
        }
    }
    // The plan is written even when rows are refused; it then exits 3, using the same count(true)
    // that apply treats as refused rows.
    return p->count(true) > 0 ? 3 : 0;
}

int apply(const TArgs &a) {
    auto p = planOf(a);
    if (!p)
        return 2;
    const int refused = p->count(true);
    // Unless --skip-refused is given, refused rows stop everything before any journal is made, and
    // the plan is printed to stderr as text so that each refused row can be seen.
    if (refused > 0 && !a.skipRefused) {
        std::fprintf(stderr, "norva-rename: %d refused rows; nothing was done\n", refused);
        writeOut(planLines(*p, false), stderr);
        return 3;
    }
    QString journal = a.log;
    // Without --log a new journal is made in the data folder for "Norva Tools".
    if (journal.isEmpty())
        journal = newRenameJournal(renameJournalFolder(
            buildAppFolders(systemFolderRoots(), QStringLiteral("Norva Tools")).AppDataFolder));
    TRenameRun run;
    QString error;
    // The plan is moved into the run, and p is not used after this call.
    if (!run.runHere(std::move(*p), journal, &error)) {
        std::fprintf(stderr, "norva-rename: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    const TRenameReport report = run.report();
    if (report.failed > 0) {
        writeOut(report.text().toUtf8(), stderr);
        return 1;
    }
    // With --skip-refused, a run with no failures still exits 3 when rows were refused.
    return refused > 0 ? 3 : 0;
}

int undo(const TArgs &a) {
    if (a.positional.size() != 2)
        return usage(QStringLiteral("undo needs LOG"));
    QString error;
    TRenameJournal check;
    // The journal is read once before undoing, so an unreadable LOG is a usage error (exit 2) and
    // no undo is tried.
    if (!readRenameJournal(a.positional[1], check, &error))
        return usage(a.positional[1] + QStringLiteral(": ") + error);
    const TUndoResult r = undoRenameJournal(a.positional[1], &error);
    // An error from the undo is printed, but only failures decide the exit code.
    if (!error.isEmpty())
        std::fprintf(stderr, "norva-rename: %s\n", error.toLocal8Bit().constData());
    for (const QString &line : r.left)
        writeOut((line + u'\n').toUtf8(), stderr);
    for (const QString &line : r.failures)
        writeOut((line + u'\n').toUtf8(), stderr);
    // The count goes to stdout, while what was left and what failed go to stderr.
    std::printf("%d undone\n", r.reversed);
    return r.failures.isEmpty() ? 0 : 1;
}

int report(const TArgs &a) {
    if (a.positional.size() != 2)
        return usage(QStringLiteral("report needs LOG"));
    TRenameJournal journal;
    QString error;
    if (!readRenameJournal(a.positional[1], journal, &error))
        return usage(a.positional[1] + QStringLiteral(": ") + error);
    writeOut(reportOf(journal).text().toUtf8());
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // --help and --version are looked for anywhere, even as an option's value: "plan --prefix
    // --help" shows the help.
    if (args.contains(QStringLiteral("--help"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.contains(QStringLiteral("--version"))) {
        std::printf("norva-rename %s\n", NORVA_VERSION);
        return 0;
    }
    QString why;
    const auto a = parse(args, why);
    if (!a)
        return usage(why);
    // Only an empty command line, or one with only flags, gets the plain usage. "--dir X" with no
    // command reaches "unknown command" with an empty name.
    if (a->positional.isEmpty() && a->dir.isEmpty() && a->pairs.isEmpty())
        return usage();
    // value(0) gives an empty string when there are no positional arguments.
    const QString command = a->positional.value(0);
    if (command == u"grid")
        return grid(*a);
    if (command == u"plan")
        return plan(*a);
    if (command == u"apply")
        return apply(*a);
    if (command == u"undo")
        return undo(*a);
    if (command == u"report")
        return report(*a);
    return usage(QStringLiteral("unknown command ") + command);
}

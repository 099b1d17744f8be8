#pragma once

// File operations of batch renames on byte paths (a name the system keeps is never decoded):
// none of them replaces an existing file, and a file is never deleted, only moved to the trash.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace norva::platform {

struct TFileOpResult {
    int error = 0;      // errno of the failure, 0 on success
    std::string system; // the system's own text for it
    bool ok() const { return error == 0; }
};

TFileOpResult fileOpFailure(int errnoValue);

// How a rename keeps from replacing: the kernel's flag, a hard link then the old name's removal
// (where the flag is refused), or a last look just before a plain rename (where links are
// missing too). Auto tries them in that order.
enum class TRenameMethod { Auto, NoReplaceFlag, LinkUnlink, CheckThenRename };

// Renames from to to; fails with EEXIST when to exists. Same file system only (EXDEV otherwise).
TFileOpResult renameNoReplace(const std::string &from, const std::string &to,
                              TRenameMethod method = TRenameMethod::Auto);

// Copies the file from to the new name to: the bytes go into a temporary file beside to, made
// only by us, with from's mode and times, synced, then renamed to to without replacing. On any
// failure the temporary is removed and nothing else changes.
TFileOpResult copyNoReplace(const std::string &from, const std::string &to);

// renameNoReplace, or across file systems copyNoReplace followed by the removal of from.
TFileOpResult moveNoReplace(const std::string &from, const std::string &to);

// What tells one file from another: undo removes a copy only while it is still the file we made.
struct TFileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t mtimeNs = 0;
    bool folder = false;
    bool operator==(const TFileIdentity &) const = default;
};
// Without following a final link; nullopt when path does not exist.
std::optional<TFileIdentity> fileIdentity(const std::string &path);

// Removes the file path only while it is still the file identity names (undoing a copy must not
// remove a file someone put there since); ESTALE when it is another one.
TFileOpResult removeFileIfSame(const std::string &path, const TFileIdentity &identity);

// One folder (its parent must exist), and the removal of an empty one.
TFileOpResult createFolder(const std::string &path);
TFileOpResult removeEmptyFolder(const std::string &path);

// Flushes what was written to the open file fd to the disk.
bool syncFile(int fd);

// A file in a trash folder of the freedesktop layout: trash + "/files/" + name and its
// trash + "/info/" + name + ".trashinfo".
struct TTrashedFile {
    std::string trash;
    std::string name;
    std::string originalPath;
    std::string filePath() const { return trash + "/files/" + name; }
    std::string infoPath() const { return trash + "/info/" + name + ".trashinfo"; }
};

// The user's home trash: $XDG_DATA_HOME/Trash, else $HOME/.local/share/Trash.
std::string homeTrash();

// Moves path (absolute) to a trash on its own file system: the home trash, or on another file
// system $topdir/.Trash/$uid (an administrator's sticky folder) or $topdir/.Trash-$uid. The
// ".trashinfo" is made first (created exclusively), then the file is renamed in. When no trash
// can take it, fails (EXDEV) and the file stays.
TFileOpResult moveToTrash(const std::string &path, TTrashedFile *trashed);

// Puts a trashed file back at its original path without replacing, then removes its info file.
TFileOpResult restoreFromTrash(const TTrashedFile &trashed);

// "%XX" for every byte but letters, digits, "-", ".", "_", "~" and "/" (the trash info's Path).
std::string percentEncodePath(std::string_view path);
std::string percentDecode(std::string_view text);

enum class TNameProblem { None, Separator, Invalid };

// What names a folder's file system takes.
struct TNameRules {
    std::size_t maxNameBytes = 255;
    bool caseFolding = false;  // names differing only in case are one file
    bool windowsNames = false; // FAT, exFAT, NTFS: no : * ? " < > | \, control characters,
                               // trailing dot or blank
    // Separator: "/" or "\" (refused everywhere: a "\" from a Windows habit would land elsewhere
    // there). Invalid: empty, ".", "..", too long, or refused by the file system.
    TNameProblem check(std::string_view name) const;
};

// The rules of folder's file system (pathconf, statfs, the case-folding attribute of the
// folder).
TNameRules folderNameRules(const std::string &folder);

} // namespace norva::platform

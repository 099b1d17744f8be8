#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace norva::platform {

enum class TFolderEntryKind { File, Folder, LinkToFolder };

// Called for each entry; returning false stops the reading.
using TFolderVisit =
    std::function<bool(const char *name, std::size_t length, TFolderEntryKind kind)>;

// Reads the entries of the folder path (not "." and ".."), in the order the system keeps them,
// judging each one by the entry's own type: a stat only for links and for file systems that give
// no type. A link is never entered; one that leads to a folder is told apart so that it is not
// taken for a file. follow: path itself may be a link (a folder the user picked); sub-folders
// are opened without following, so one swapped for a link meanwhile is not entered.
// False when the folder cannot be read.
bool readFolder(const std::string &path, bool follow, const TFolderVisit &visit);

// The same, with each entry's inode number as the folder gives it (no stat).
using TFolderVisitInode = std::function<bool(const char *name, std::size_t length,
                                             TFolderEntryKind kind, std::uint64_t inode)>;
bool readFolderWithInodes(const std::string &path, bool follow, const TFolderVisitInode &visit);

} // namespace norva::platform

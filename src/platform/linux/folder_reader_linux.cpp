/*
 * Lists a folder's entries through a visitor, skipping "." and "..", and classifies each entry as
 * a folder, a file or a link to a folder; the walk stops early when the visitor returns false.
 * readEntries does the opening and the iteration, kindOf the classification, and the two public
 * functions pass each entry on as name, length and kind, with the inode number when asked.
 */
#include "platform/folder_reader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace norva::platform {

namespace {

TFolderEntryKind kindOf(int dirFd, const dirent *entry) {
    // d_type spares a stat call where the file system fills it in. DT_UNKNOWN falls back to
    // fstatat without following links, and a link found either way is then followed to see whether
    // it leads to a folder; anything that cannot be read counts as a File.
    switch (entry->d_type) {
    case DT_DIR:
        return TFolderEntryKind::Folder;
    case DT_LNK:
        break;
    case DT_UNKNOWN: {
        struct stat st;
        if (fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return TFolderEntryKind::File;
        if (S_ISDIR(st.st_mode))
            return TFolderEntryKind::Folder;
        if (!S_ISLNK(st.st_mode))
            return TFolderEntryKind::File;
        break;
    }
    default:
        return TFolderEntryKind::File;
    }
    struct stat st;
    return fstatat(dirFd, entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode)
               ? TFolderEntryKind::LinkToFolder
               : TFolderEntryKind::File;
}

bool isDots(const char *name) {
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

template <typename Visit> bool readEntries(const std::string &path, bool follow, Visit visit) {
    // An empty path reads the current folder; without follow, O_NOFOLLOW makes the open fail when
    // the path itself is a link.
    const int fd = ::open(path.empty() ? "." : path.c_str(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return false;
    DIR *dir = fdopendir(fd);
    // Once fdopendir succeeds it owns fd and closedir releases it; when it fails, fd has to be
    // closed here.
    if (!dir) {
        ::close(fd);
        return false;
    }
    while (const dirent *e = readdir(dir)) {
        if (isDots(e->d_name))
            continue;
        if (!visit(e, kindOf(dirfd(dir), e)))
            break;
    }
    closedir(dir);
    // True means the folder was opened, even when the visitor stopped the walk early.
    return true;
}

} // namespace

bool readFolder(const std::string &path, bool follow, const TFolderVisit &visit) {
    return readEntries(path, follow, [&](const dirent *e, TFolderEntryKind kind) {
        return visit(e->d_name, std::strlen(e->d_name), kind);
    });
}

bool readFolderWithInodes(const std::string &path, bool follow, const TFolderVisitInode &visit) {
    return readEntries(path, follow, [&](const dirent *e, TFolderEntryKind kind) {
        return visit(e->d_name, std::strlen(e->d_name), kind, std::uint64_t(e->d_ino));
    });
}

} // namespace norva::platform

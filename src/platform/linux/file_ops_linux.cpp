/*
 * Performs Linux file operations that never overwrite an existing target: renaming, copying
 * through a hidden temporary file, moving across file systems, checked removal, and moving files
 * into and back out of a per-user or per-volume trash. Each public operation returns a
 * TFileOpResult that is empty on success or holds an errno value and its message, built by
 * fileOpFailure. moveNoReplace falls back to copyNoReplace only when renaming reports EXDEV.
 * moveToTrash writes the .trashinfo record before renaming the file into files, and removes the
 * record if that rename fails. folderNameRules asks a folder's file system for name limits,
 * Windows-style name rules and case folding, and TNameRules::check applies them to single names.
 */
#include "platform/file_ops.h"

#include "platform/linux/path_parts.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>

namespace norva::platform {

namespace {

using linux_paths::baseName;
using linux_paths::folderOf;

// Values of statfs f_type that folderNameRules compares against to turn on Windows-style name
// rules.
constexpr unsigned long kExfatMagic = 0x2011BAB0;
constexpr unsigned long kNtfsMagic = 0x5346544e;
constexpr unsigned long kNtfs3Magic = 0x7366746e;
#ifndef FS_CASEFOLD_FL
constexpr int kCasefoldFlag = 0x40000000;
#else
constexpr int kCasefoldFlag = FS_CASEFOLD_FL;
#endif

// Flushes the folder's own entries so a new name in it survives a crash; a folder that cannot be
// opened is skipped silently.
void syncFolder(const std::string &folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// Loops because write may accept fewer bytes than asked; EINTR retries the same chunk, while any
// other error returns false and leaves errno set.
bool writeAll(int fd, const char *data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// One generator per thread, seeded once; it yields a decimal number below 1000000000 for temporary
// names.
std::string randomSuffix() {
    static thread_local std::mt19937 rng(std::random_device{}());
    return std::to_string(rng() % 1000000000u);
}

// Tries copy_file_range in chunks of up to 1 GiB first. Once that reports EXDEV, EINVAL, ENOSYS or
// EOPNOTSUPP, it switches for good to read and write through a 64 KiB buffer. Returns true at end
// of input, or false with errno set.
bool copyBytes(int in, int out) {
    bool plain = false;
    char buffer[1 << 16];
    for (;;) {
        if (!plain) {
            const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
            // A positive count means data moved and both offsets advanced, so the loop asks for
            // the next chunk.
            if (n > 0)
                continue;
            if (n == 0)
                return true;
            if (errno == EINTR)
                continue;
            if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
                return false;
            plain = true; // this pair of file systems copies only through us
        }
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        if (!writeAll(out, buffer, std::size_t(n)))
            return false;
    }
}

// lstat makes a symbolic link to a folder fail the test; mustBeSticky demands the sticky bit and
// mustBeOurs the current uid.
bool isTrashFolder(const std::string &path, bool mustBeSticky, bool mustBeOurs) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if (mustBeSticky && !(st.st_mode & S_ISVTX))
        return false;
    return !mustBeOurs || st.st_uid == ::getuid();
}

// The folder made when missing (mode 0700), without following a link in its place.
bool ensureFolder(const std::string &path) {
    // EEXIST is accepted so an existing folder passes, but it must then be a real folder owned by
    // the current user.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return isTrashFolder(path, false, true);
}

// Creates missing ancestors first by recursion, stopping at an empty path or root. Unlike
// ensureFolder it follows links and does not check ownership; an existing non-folder returns
// false.
bool ensureFolders(const std::string &path) {
    if (path.empty() || path == "/")
        return true;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    if (!ensureFolders(folderOf(path)))
        return false;
    // EEXIST covers another process creating the folder between the stat and the mkdir.
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

bool sameDevice(const std::string &path, dev_t device) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && st.st_dev == device;
}

// The top folder of the file system holding path (its mount point).
std::string topFolder(const std::string &path, dev_t device) {
    // Climbs while the parent is on the same device. For /mnt/usb/a/b.txt on a device mounted at
    // /mnt/usb, top goes from /mnt/usb/a to /mnt/usb and stops there, because /mnt is on another
    // device.
    std::string top = folderOf(path);
    while (top != "/") {
        const std::string up = folderOf(top);
        if (!sameDevice(up, device))
            break;
        top = up;
    }
    return top;
}

// Local time to the second with no zone offset, as written to DeletionDate.
std::string localDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// "name-2.ext" for the second file of a name in one trash.
std::string numberedName(const std::string &name, int counter) {
    // A dot at index 0 marks a hidden name rather than an extension, so ".bashrc" with counter 3
    // gives ".bashrc-3". Only the last dot splits, so "a.tar.gz" gives "a.tar-3.gz".
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return name + '-' + std::to_string(counter);
    return name.substr(0, dot) + '-' + std::to_string(counter) + name.substr(dot);
}

} // namespace

// An errno of zero becomes EIO so a failure never looks like success; system holds strerror's
// text.
TFileOpResult fileOpFailure(int errnoValue) {
    TFileOpResult r;
    r.error = errnoValue ? errnoValue : EIO;
    r.system = std::strerror(r.error);
    return r;
}

// Auto tries renameat2 with RENAME_NOREPLACE, then link plus unlink, then a checked plain rename.
// It moves to the next method only when the previous one reports it is unsupported. Forcing
// NoReplaceFlag or LinkUnlink returns that method's error instead of falling through.
TFileOpResult renameNoReplace(const std::string &from, const std::string &to,
                              TRenameMethod method) {
    if (method == TRenameMethod::Auto || method == TRenameMethod::NoReplaceFlag) {
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return {};
        const int e = errno;
        if (method == TRenameMethod::NoReplaceFlag ||
            (e != EINVAL && e != ENOSYS && e != EOPNOTSUPP))
            return fileOpFailure(e);
    }
    if (method == TRenameMethod::Auto || method == TRenameMethod::LinkUnlink) {
        // link fails with EEXIST when the target exists, which keeps the no-replace rule;
        // unlinking the source then completes the rename.
        if (::link(from.c_str(), to.c_str()) == 0) {
            if (::unlink(from.c_str()) == 0)
                return {};
            const int e = errno;
            ::unlink(to.c_str());
            return fileOpFailure(e);
        }
        const int e = errno;
        // A folder, or a file system without hard links.
        if (method == TRenameMethod::LinkUnlink ||
            (e != EPERM && e != EOPNOTSUPP && e != EMLINK && e != ENOSYS))
            return fileOpFailure(e);
    }
    // Reached only when neither method above applies; any existing target, even a dangling link,
    // yields EEXIST before the plain rename.
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0)
        return fileOpFailure(EEXIST);
    if (::rename(from.c_str(), to.c_str()) != 0)
        return fileOpFailure(errno);
    return {};
}

// Copies into a hidden temporary file in the target's folder and then renames it into place with
// renameNoReplace, so the target is either absent or complete.
TFileOpResult copyNoReplace(const std::string &from, const std::string &to) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return fileOpFailure(errno);
    struct stat st;
    if (::fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
        const int e = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(in);
        return fileOpFailure(e);
    }
    struct stat existing;
    if (::lstat(to.c_str(), &existing) == 0) {
        ::close(in);
        return fileOpFailure(EEXIST);
    }
    const std::string folder = folderOf(to);
    std::string temp;
    int out = -1;
    // Tries up to 100 random names; O_EXCL turns a clash into EEXIST, which tries the next name,
    // while any other error ends the copy.
    for (int attempt = 0; out < 0 && attempt < 100; ++attempt) {
        temp = folder + "/.norva-copy-" + randomSuffix();
        out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (out < 0 && errno != EEXIST) {
            const int e = errno;
            ::close(in);
            return fileOpFailure(e);
        }
    }
    if (out < 0) {
        ::close(in);
        return fileOpFailure(EEXIST);
    }
    // Closes both descriptors and removes the partial temporary file. The caller's errno argument
    // is evaluated before this runs, so these calls cannot change the error that is reported.
    auto fail = [&](int e) {
        ::close(in);
        if (out >= 0)
            ::close(out);
        ::unlink(temp.c_str());
        return fileOpFailure(e);
    };
    if (!copyBytes(in, out))
        return fail(errno);
    // Copies the permission bits, including setuid, setgid and sticky, and then the access and
    // modification times.
    if (::fchmod(out, st.st_mode & 07777) != 0)
        return fail(errno);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (::futimens(out, times) != 0)
        return fail(errno);
    // Data is flushed before the rename so the target name never points at an empty or partial
    // file after a crash.
    if (::fsync(out) != 0)
        return fail(errno);
    const int closed = ::close(out);
    // Marked as closed so fail does not close it a second time.
    out = -1;
    if (closed != 0)
        return fail(errno);
    ::close(in);
    // renameNoReplace refuses a target that appeared after the earlier lstat check.
    const TFileOpResult renamed = renameNoReplace(temp, to);
    if (!renamed.ok()) {
        ::unlink(temp.c_str());
        return renamed;
    }
    // Makes the new name in the folder durable.
    syncFolder(folder);
    return {};
}

// Only EXDEV, a rename across file systems, leads to copying the file and unlinking the source;
// every other rename result is returned unchanged.
TFileOpResult moveNoReplace(const std::string &from, const std::string &to) {
    TFileOpResult r = renameNoReplace(from, to);
    if (r.error != EXDEV)
        return r;
    r = copyNoReplace(from, to);
    if (!r.ok())
        return r;
    if (::unlink(from.c_str()) != 0) {
        const int e = errno;
        ::unlink(to.c_str()); // the original stays; the move did not happen
        return fileOpFailure(e);
    }
    return {};
}

// lstat describes a link itself, not its target. mtimeNs joins seconds and nanoseconds, so 5 s and
// 20 ns give 5000000020.
std::optional<TFileIdentity> fileIdentity(const std::string &path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return std::nullopt;
    TFileIdentity id;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = std::uint64_t(st.st_size);
    id.mtimeNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    id.folder = S_ISDIR(st.st_mode);
    return id;
}

// Returns ENOENT when the path is gone and ESTALE when its current identity no longer equals the
// given one, so a file replaced since it was recorded is not removed.
TFileOpResult removeFileIfSame(const std::string &path, const TFileIdentity &identity) {
    const auto now = fileIdentity(path);
    if (!now)
        return fileOpFailure(ENOENT);
    if (!(*now == identity))
        return fileOpFailure(ESTALE);
    if (::unlink(path.c_str()) != 0)
        return fileOpFailure(errno);
    return {};
}

// The 0777 mode is reduced by the process umask.
TFileOpResult createFolder(const std::string &path) {
    if (::mkdir(path.c_str(), 0777) != 0)
        return fileOpFailure(errno);
    return {};
}

// rmdir fails, for example with ENOTEMPTY, when the folder still has entries.
TFileOpResult removeEmptyFolder(const std::string &path) {
    if (::rmdir(path.c_str()) != 0)
        return fileOpFailure(errno);
    return {};
}

bool syncFile(int fd) {
    return ::fsync(fd) == 0;
}

// XDG_DATA_HOME is used only when it is absolute; otherwise the trash sits under HOME, and an
// unset HOME gives a path starting at root.
std::string homeTrash() {
    const char *data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/')
        return std::string(data) + "/Trash";
    const char *home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.local/share/Trash";
}

// Keeps letters, digits and "-._~/" and writes every other byte as %XX in upper-case hex, so a
// space becomes %20 and byte 0xC3 becomes %C3.
std::string percentEncodePath(std::string_view path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (const char c : path) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
            b == '-' || b == '.' || b == '_' || b == '~' || b == '/') {
            out += c;
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

// Accepts either case of hex digit. A "%" without two hex digits after it is copied literally, so
// "a%2Fb" becomes "a/b" while "%zz" stays as it is.
std::string percentDecode(std::string_view text) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && digit(text[i + 1]) >= 0 &&
            digit(text[i + 2]) >= 0) {
            out += char(digit(text[i + 1]) * 16 + digit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Picks a trash on the file's own device so the move can be a rename: the home trash when it
// shares the device, otherwise a sticky shared .Trash/uid at the mount's top folder, otherwise
// .Trash-uid there. The info file is reserved with O_EXCL before the file moves.
TFileOpResult moveToTrash(const std::string &path, TTrashedFile *trashed) {
    struct stat st;
    // Relative paths are refused because the stored Path must find the file again on restore.
    if (path.empty() || path[0] != '/')
        return fileOpFailure(EINVAL);
    if (::lstat(path.c_str(), &st) != 0)
        return fileOpFailure(errno);

    std::string trash;
    const std::string home = homeTrash();
    // ensureFolders creates the home trash's parents; ensureFolder then requires the trash itself
    // to be a real folder owned by the current user.
    if (ensureFolders(folderOf(home)) && ensureFolder(home) && sameDevice(home, st.st_dev)) {
        trash = home;
    } else {
        const std::string top = topFolder(path, st.st_dev);
        const std::string uid = std::to_string(::getuid());
        const std::string shared = (top == "/" ? "" : top) + "/.Trash";
        // The shared .Trash must be a sticky folder and not a link, and its per-user subfolder
        // must belong to the current user.
        if (isTrashFolder(shared, true, false) && ensureFolder(shared + '/' + uid) &&
            sameDevice(shared + '/' + uid, st.st_dev)) {
            trash = shared + '/' + uid;
        } else {
            const std::string own = (top == "/" ? "" : top) + "/.Trash-" + uid;
            if (ensureFolder(own) && sameDevice(own, st.st_dev))
                trash = own;
        }
        if (trash.empty())
            return fileOpFailure(EXDEV); // no trash on this file system: the file stays
    }
    if (!ensureFolder(trash + "/files") || !ensureFolder(trash + "/info"))
        return fileOpFailure(errno ? errno : EACCES);

    const std::string base = baseName(path);
    std::string name = base;
    int info = -1;
    // Counter 1 tries the plain name, then name-2, name-3 and so on up to 9999. A name is taken
    // when its files entry exists or its info file cannot be created exclusively.
    for (int counter = 1; info < 0 && counter < 10000; ++counter) {
        if (counter > 1)
            name = numberedName(base, counter);
        struct stat existing;
        if (::lstat((trash + "/files/" + name).c_str(), &existing) == 0)
            continue;
        info = ::open((trash + "/info/" + name + ".trashinfo").c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (info < 0 && errno != EEXIST)
            return fileOpFailure(errno);
    }
    if (info < 0)
        return fileOpFailure(EEXIST);
    TTrashedFile entry{trash, name, path};
    // An absolute Path also in a top folder's trash, as Qt writes it.
    const std::string text =
        "[Trash Info]\nPath=" + percentEncodePath(path) + "\nDeletionDate=" + localDate() + "\n";
    const bool written = writeAll(info, text.data(), text.size()) && ::fsync(info) == 0;
    // errno is saved before close, which may change it.
    const int e = errno;
    ::close(info);
    if (!written) {
        ::unlink(entry.infoPath().c_str());
        return fileOpFailure(e);
    }
    // The file is renamed last, after its info record is on disk; if that fails the record is
    // removed so no info is left without a file.
    const TFileOpResult moved = renameNoReplace(path, entry.filePath());
    if (!moved.ok()) {
        ::unlink(entry.infoPath().c_str());
        return moved;
    }
    if (trashed)
        *trashed = entry;
    return {};
}

// The info record is removed only after the file is back in place, and the result of that removal
// is ignored.
TFileOpResult restoreFromTrash(const TTrashedFile &trashed) {
    // moveNoReplace refuses when something now occupies the original path.
    const TFileOpResult moved = moveNoReplace(trashed.filePath(), trashed.originalPath);
    if (!moved.ok())
        return moved;
    ::unlink(trashed.infoPath().c_str());
    return {};
}

// Checks separators first, then empty and dot names, length above maxNameBytes and NUL bytes. With
// windowsNames set it also rejects control characters, the listed punctuation and a trailing dot
// or space, so "a:b" is Invalid only then.
TNameProblem TNameRules::check(std::string_view name) const {
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos)
        return TNameProblem::Separator;
    // size counts bytes, so maxNameBytes limits encoded bytes rather than characters.
    if (name.empty() || name == "." || name == ".." || name.size() > maxNameBytes ||
        name.find('\0') != std::string_view::npos)
        return TNameProblem::Invalid;
    if (windowsNames) {
        for (const char c : name) {
            if (static_cast<unsigned char>(c) < 32 || std::strchr(":*?\"<>|", c))
                return TNameProblem::Invalid;
        }
        if (name.back() == '.' || name.back() == ' ')
            return TNameProblem::Invalid;
    }
    return TNameProblem::None;
}

// Starts from the TNameRules defaults and takes the name length from pathconf when it reports one.
// The listed file system types turn on both Windows name rules and case folding.
TNameRules folderNameRules(const std::string &folder) {
    TNameRules rules;
    const long max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (max > 0)
        rules.maxNameBytes = std::size_t(max);
    struct statfs fs;
    if (::statfs(folder.c_str(), &fs) == 0) {
        const auto type = static_cast<unsigned long>(fs.f_type);
        if (type == MSDOS_SUPER_MAGIC || type == kExfatMagic || type == kNtfsMagic ||
            type == kNtfs3Magic) {
            rules.windowsNames = true;
            rules.caseFolding = true;
        }
    }
    // Otherwise reads the folder's inode flags and turns on case folding when the casefold flag is
    // set; an open or ioctl failure leaves caseFolding false.
    if (!rules.caseFolding) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            int flags = 0;
            if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & kCasefoldFlag))
                rules.caseFolding = true;
            ::close(fd);
        }
    }
    return rules;
}

} // namespace norva::platform

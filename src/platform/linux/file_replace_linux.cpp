/*
 * Replaces a file's contents atomically: the data goes into a new, randomly named file beside the
 * target, is flushed to disk, and is then renamed over the target, so readers see either the old
 * contents or the new ones in full. A path that is a symbolic link is resolved first, so the link
 * survives and the file it leads to is replaced. Each failing system call is turned by failure
 * into a failure kind plus the system message, and any error after the temporary file exists also
 * removes it. replaceFile tries to keep an existing file's permission bits, while
 * replaceFileOwnerOnly creates the new file readable and writable by its owner alone.
 */
#include "platform/file_replace.h"

#include "platform/linux/path_parts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>

namespace norva::platform {

namespace {

using linux_paths::folderOf;

// Maps an errno value to a failure kind; codes not listed, such as the EISDIR and EEXIST passed in
// below, become Other.
TFileReplaceResult failure(int errnoValue) {
    TFileReplaceResult r;
    switch (errnoValue) {
    case ENOSPC:
    case EDQUOT:
        r.failure = TFileFailure::NoSpace;
        break;
    case EACCES:
    case EPERM:
        r.failure = TFileFailure::NoPermission;
        break;
    case EROFS:
        r.failure = TFileFailure::ReadOnly;
        break;
    case EFBIG:
        r.failure = TFileFailure::TooLarge;
        break;
    case ENOENT:
    case ENOTDIR:
        r.failure = TFileFailure::NotFound;
        break;
    default:
        r.failure = TFileFailure::Other;
        break;
    }
    r.system = std::strerror(errnoValue);
    return r;
}

// The file a link leads to, so the link itself stays a link.
std::string resolvedTarget(const std::string &path) {
    // lstat rather than stat, so the check sees the link itself; a path that is missing or is not
    // a link comes back unchanged.
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved))
        return resolved;
    // A dangling link: write where it points.
    char link[PATH_MAX];
    // One byte is held back for the terminating zero, which readlink does not write.
    const ssize_t n = readlink(path.c_str(), link, sizeof link - 1);
    if (n <= 0)
        return path;
    link[n] = 0;
    // A relative link target counts from the link's own folder, e.g. a link /a/b pointing at c
    // gives /a/c.
    return link[0] == '/' ? std::string(link) : folderOf(path) + '/' + link;
}

bool writeAll(int fd, const char *data, std::size_t size) {
    while (size > 0) {
        // write may take fewer bytes than asked, so the loop advances by what was written until
        // nothing is left; an interrupted call is retried.
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

} // namespace

namespace {

TFileReplaceResult replaceWithMode(const std::string &path, const char *data, std::size_t size,
                                   bool ownerOnly) {
    const std::string target = resolvedTarget(path);
    const std::string folder = folderOf(target);

    struct stat old;
    // existed decides below whether the old permission bits are copied onto the new file.
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode))
        return failure(EISDIR);

    // A new name beside the target, created only by us (the mode is narrowed by the umask, as
    // for any new file).
    std::random_device seed;
    std::mt19937 rng(seed());
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        // Up to 100 names are tried: EEXIST means a name clash and draws another number, while any
        // other error ends the attempt at once.
        temp = target + ".tmp-" + std::to_string(rng() % 1000000000u);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, ownerOnly ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            return failure(errno);
    }
    if (fd < 0)
        return failure(EEXIST);

    auto fail = [&](int errnoValue) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.c_str());
        return failure(errnoValue);
    };
    // Copies the old mode bits, setuid, setgid and sticky included; EPERM is tolerated and the
    // replace goes on with the creation mode.
    if (!ownerOnly && existed && fchmod(fd, old.st_mode & 07777) != 0 && errno != EPERM)
        return fail(errno);
    if (!writeAll(fd, data, size))
        return fail(errno);
    // The data must be on disk before the rename, or a crash could leave the target name pointing
    // at an empty or partly written file.
    if (::fsync(fd) != 0)
        return fail(errno);
    const int closed = ::close(fd);
    // Reset before the check so that fail does not close the descriptor a second time.
    fd = -1;
    if (closed != 0)
        return fail(errno);
    // The temporary file sits in the same folder and so on the same file system, which lets rename
    // swap it in atomically.
    if (::rename(temp.c_str(), target.c_str()) != 0)
        return fail(errno);

    // The rename itself reaches the disk with the folder; the new file is in place either way.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

} // namespace

TFileReplaceResult replaceFile(const std::string &path, const char *data, std::size_t size) {
    return replaceWithMode(path, data, size, false);
}

TFileReplaceResult replaceFileOwnerOnly(const std::string &path, const char *data,
                                        std::size_t size) {
    return replaceWithMode(path, data, size, true);
}

} // namespace norva::platform

/*
 * Mounts a size-limited tmpfs on a fresh test folder so a test meets a real full disk, and lowers
 * this process's file size limit. TSmallDisk mounts in its constructor and lazily unmounts in its
 * destructor; fill and unfill add and remove one filler file on that mount. TFileSizeLimit saves
 * the old limit and SIGXFSZ action and puts both back.
 */
#include "support/small_disk.h"

#include "support/test_env.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace norva::test {

namespace {
const char kFiller[] = "/enchimento";
}

TSmallDisk::TSmallDisk(int kiloBytes) : m_path(newTestDir(QStringLiteral("disco"))) {
    // For kiloBytes 64 the options read "size=64k,mode=0755".
    const QByteArray options = "size=" + QByteArray::number(kiloBytes) + "k,mode=0755";
    if (::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) == 0)
        m_mounted = true;
    else
        m_why = QString::fromLocal8Bit(std::strerror(errno));
}

TSmallDisk::~TSmallDisk() {
    if (m_mounted)
        ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
}

bool TSmallDisk::fill() {
    const QByteArray name = QFile::encodeName(m_path + QLatin1String(kFiller));
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    char block[4096];
    std::memset(block, 'x', sizeof block);
    for (size_t size = sizeof block; size > 0;) {
        if (::write(fd, block, size) < 0) {
            if (errno != ENOSPC) {
                ::close(fd);
                return false;
            }
            // On each ENOSPC the block halves, 4096, 2048, and so on down to 1, then 0 ends the
            // loop, so even the last partly free page gets filled.
            size /= 2; // the last pages, down to one byte
        }
    }
    ::close(fd);
    return true;
}

void TSmallDisk::unfill() {
    QFile::remove(m_path + QLatin1String(kFiller));
}

TFileSizeLimit::TFileSizeLimit(rlim_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &m_oldAction);
    getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit limit = m_old;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

TFileSizeLimit::~TFileSizeLimit() {
    // The limit comes back before the old signal action, so that action returns only once the
    // lower limit is gone.
    setrlimit(RLIMIT_FSIZE, &m_old);
    sigaction(SIGXFSZ, &m_oldAction, nullptr);
}

} // namespace norva::test

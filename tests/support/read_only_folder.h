#pragma once

#include <QFile>
#include <QString>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace norva::test {

// Makes an existing folder refuse writes for this process while the object lives. Root passes
// every permission check, so as root the folder becomes a read-only bind mount of itself;
// otherwise its mode drops to r-x. made() is false when neither could be done.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString &folder) : m_path(QFile::encodeName(folder)) {
        if (geteuid() != 0) {
            m_mode = ::chmod(m_path.constData(), 0500) == 0;
            return;
        }
        if (::mount(m_path.constData(), m_path.constData(), nullptr, MS_BIND, nullptr) != 0)
            return;
        if (::mount(nullptr, m_path.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY,
                    nullptr) != 0) {
            ::umount2(m_path.constData(), MNT_DETACH);
            return;
        }
        m_mounted = true;
    }
    ~ReadOnlyFolder() {
        if (m_mounted)
            ::umount2(m_path.constData(), MNT_DETACH);
        if (m_mode)
            ::chmod(m_path.constData(), 0700);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    bool made() const { return m_mounted || m_mode; }

private:
    QByteArray m_path;
    bool m_mounted = false;
    bool m_mode = false;
};

} // namespace norva::test

#pragma once

#include <QFile>
#include <QString>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace norva::test {

// Makes an existing folder refuse writes for this process while the object lives. Root passes
// every permission check, so as root the folder becomes a read-only bind mount of itself;
// otherwise its mode drops to r-x. Made() is false when neither could be done.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString &aFolder) : FPath(QFile::encodeName(aFolder)) {
        if (geteuid() != 0) {
            FMode = ::chmod(FPath.constData(), 0500) == 0;
            return;
        }
        if (::mount(FPath.constData(), FPath.constData(), nullptr, MS_BIND, nullptr) != 0) return;
        if (::mount(nullptr, FPath.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY,
                    nullptr) != 0) {
            ::umount2(FPath.constData(), MNT_DETACH);
            return;
        }
        FMounted = true;
    }
    ~ReadOnlyFolder() {
        if (FMounted) ::umount2(FPath.constData(), MNT_DETACH);
        if (FMode) ::chmod(FPath.constData(), 0700);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    bool Made() const { return FMounted || FMode; }

private:
    QByteArray FPath;
    bool FMounted = false;
    bool FMode = false;
};

} // namespace norva::test

#pragma once

#include <QString>

#include <csignal>
#include <sys/resource.h>

namespace norva::test {

// A small file system of its own (tmpfs) under the test home, for testing a full disk for real.
// Mounting needs root (tests run as root here and in CI); mounted() says whether it worked.
class TSmallDisk {
public:
    explicit TSmallDisk(int kiloBytes);
    ~TSmallDisk();
    TSmallDisk(const TSmallDisk &) = delete;
    TSmallDisk &operator=(const TSmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    QString why() const { return m_why; }
    QString path() const { return m_path; }
    // Fills the free space with one file; true when not one more byte fits.
    bool fill();
    // Removes what Fill wrote.
    void unfill();

private:
    QString m_path;
    QString m_why;
    bool m_mounted = false;
};

// While alive, no file of this process may grow past bytes (writes beyond fail with EFBIG
// instead of raising SIGXFSZ).
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes);
    ~TFileSizeLimit();
    TFileSizeLimit(const TFileSizeLimit &) = delete;
    TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;

private:
    rlimit m_old{};
    struct sigaction m_oldAction {};
};

} // namespace norva::test

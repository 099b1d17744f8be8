#pragma once

#include <QString>

#include <csignal>
#include <sys/resource.h>

namespace norva::test {

// A small file system of its own (tmpfs) under the test home, for testing a full disk for real.
// Mounting needs root (tests run as root here and in CI); Mounted() says whether it worked.
class TSmallDisk {
public:
    explicit TSmallDisk(int aKiloBytes);
    ~TSmallDisk();
    TSmallDisk(const TSmallDisk &) = delete;
    TSmallDisk &operator=(const TSmallDisk &) = delete;

    bool Mounted() const { return FMounted; }
    QString Why() const { return FWhy; }
    QString Path() const { return FPath; }
    // Fills the free space with one file; true when not one more byte fits.
    bool Fill();
    // Removes what Fill wrote.
    void Unfill();

private:
    QString FPath;
    QString FWhy;
    bool FMounted = false;
};

// While alive, no file of this process may grow past aBytes (writes beyond fail with EFBIG
// instead of raising SIGXFSZ).
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t aBytes);
    ~TFileSizeLimit();
    TFileSizeLimit(const TFileSizeLimit &) = delete;
    TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;

private:
    rlimit FOld{};
    struct sigaction FOldAction {};
};

} // namespace norva::test

// rename-plan: planning the rename of 100,000 files in one folder (TRenamePlan from the rows'
// wishes: one listing, every verdict), in-process and warm, against readFolder listing the same
// folder in the same run. The two alternate; the figure is the median.

#include "bench_timing.h"
#include "settings_corpus.h"

#include "platform/folder_reader.h"
#include "renamer/rename_plan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

int main() {
    const bool smoke = benchSmoke();
    const int count = smoke ? 2000 : 100000;
    const int runs = smoke ? 3 : 15;
    const std::string dir = makeTempDir("norva-rename-plan-");
    std::vector<TRenameWish> wishes;
    char name[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "f%06d.dat", i);
        const int fd = ::open((dir + '/' + name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0)
            ::close(fd);
        TRenameWish w;
        w.row = i;
        w.fromFolder = w.toFolder = QByteArray::fromStdString(dir);
        w.fromName = name;
        w.toName = QByteArray("g") + name;
        wishes.push_back(w);
    }
    std::printf("%d files in %s; %d runs each, alternating, warm\n", count, dir.c_str(), runs);

    std::vector<double> ours, peer;
    bool failed = false;
    for (int i = -1; i < runs && !failed; ++i) { // the first round warms up, untimed
        double start = nowMs();
        const TRenamePlan plan = TRenamePlan::build(wishes);
        const double a = nowMs() - start;
        failed = plan.acceptedCount() != count;

        start = nowMs();
        std::size_t listed = 0;
        norva::platform::readFolder(
            dir, true, [&](const char *, std::size_t, norva::platform::TFolderEntryKind) {
                ++listed;
                return true;
            });
        const double b = nowMs() - start;
        failed = failed || listed != std::size_t(count);
        if (i >= 0) {
            ours.push_back(a);
            peer.push_back(b);
        }
    }
    removeTree(dir);
    if (failed) {
        std::fprintf(stderr, "rename-plan: the plan or the listing went wrong\n");
        return 1;
    }
    const double oursMs = medianOf(ours), peerMs = medianOf(peer);
    std::printf("rename-plan: ours=%.1fms peer=readFolder %.1fms ratio=%.2f\n", oursMs, peerMs,
                peerMs / oursMs);
    return 0;
}

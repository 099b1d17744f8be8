// search-one-mask: TFileSearch::MyFileGetList with "*.mp3" and sub-folders over a generated tree
// of 200,000 entries, against `find DIR -name '*.mp3'` on the same tree, alternating in the same
// run with a warm cache. find's output is read through a pipe and counted, so both sides must
// report the same files.

#include "bench_timing.h"
#include "search_tree.h"

#include "core/file_search.h"

#include <QCoreApplication>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

extern char **environ;

namespace {

// Wall time of one find run and the number of lines it printed; negative time on failure.
double RunFind(const std::string &aRoot, std::size_t &aLines) {
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string prog = "find", root = aRoot, opt = "-name", pat = "*.mp3";
    char *argv[] = {prog.data(), root.data(), opt.data(), pat.data(), nullptr};
    const double start = NowMs();
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "find", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return -1;
    }
    aLines = 0;
    char buf[1 << 16];
    for (ssize_t got; (got = ::read(fds[0], buf, sizeof buf)) > 0;)
        for (ssize_t i = 0; i < got; ++i)
            aLines += buf[i] == '\n';
    ::close(fds[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    const double elapsed = NowMs() - start;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? elapsed : -1;
}


} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int runs = SearchBenchSmoke() ? 3 : 15;
    const TSearchTree tree = MakeSearchTree(SearchTreeEntries());
    const QString root = QString::fromStdString(tree.root);
    std::printf("tree: %zu entries, %zu *.mp3 files; %d runs each, warm\n", tree.entries,
                tree.mp3, runs);

    std::vector<double> ours, peer;
    std::size_t lines = 0;
    qsizetype found = 0;
    bool failed = RunFind(tree.root, lines) < 0 || RunSearch(root, QStringLiteral("*.mp3"), false, sftxAny, found) < 0; // warm-up
    for (int i = 0; i < runs && !failed; ++i) {
        const double a = RunSearch(root, QStringLiteral("*.mp3"), false, sftxAny, found);
        const double b = RunFind(tree.root, lines);
        failed = a < 0 || b < 0 || std::size_t(found) != tree.mp3 || lines != tree.mp3;
        ours.push_back(a);
        peer.push_back(b);
    }
    RemoveTree(tree.root);
    if (failed) {
        std::fprintf(stderr, "search-one-mask: a side failed or miscounted (ours %lld, find %zu, "
                             "expected %zu)\n", (long long)found, lines, tree.mp3);
        return 1;
    }
    const double oursMs = MedianOf(ours), peerMs = MedianOf(peer);
    std::printf("ours MyFileGetList: median %.1f ms, %.2f M entries/s\n", oursMs,
                tree.entries / 1e3 / oursMs);
    std::printf("peer find -name: median %.1f ms, %.2f M entries/s\n", peerMs,
                tree.entries / 1e3 / peerMs);
    std::printf("search-one-mask: ours=%.1fms peer=find %.1fms ratio=%.2f\n", oursMs, peerMs,
                peerMs / oursMs);
    return 0;
}

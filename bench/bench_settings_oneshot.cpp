// settings-oneshot: "norva-settings check FILE" on the large settings document against a one-shot
// pugixml program on the XML of the same tree. The two commands run alternately, each N times, in
// the same run; the figure is the median wall time from spawn to exit.

#include "bench_timing.h"
#include "settings_corpus.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

extern char **environ;

namespace {

// Wall time of one run, or a negative value when it did not exit with 0.
double runOnce(const std::string &programArg, const std::string &arg1Arg,
               const std::string &arg2Arg) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char *> argv;
    std::string program = programArg, arg1 = arg1Arg, arg2 = arg2Arg;
    argv.push_back(program.data());
    if (!arg1.empty())
        argv.push_back(arg1.data());
    argv.push_back(arg2.data());
    argv.push_back(nullptr);
    const double start = nowMs();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    const double elapsed = nowMs() - start;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? elapsed : -1;
}

} // namespace

int main() {
    const bool smoke = benchSmoke();
    const int runs = smoke ? 3 : 21;
    const TSettingsCorpus corpus = makeSettingsCorpus(benchCorpusBytes());
    const std::string dir = makeTempDir("norva-oneshot-");
    const std::string docFile = dir + "/Bench.iniEx";
    const std::string xmlFile = dir + "/Bench.xml";
    if (!writeWholeFile(docFile, corpus.document) || !writeWholeFile(xmlFile, corpus.xml)) {
        std::fprintf(stderr, "cannot write the corpus to %s\n", dir.c_str());
        removeTree(dir);
        return 1;
    }
    std::printf("corpus: settings document %.2f MB, XML %.2f MB, %zu keys; %d runs each\n",
                corpus.document.size() / 1e6, corpus.xml.size() / 1e6, corpus.keys, runs);

    std::vector<double> ours, peer;
    bool failed = false;
    // One untimed run each brings both files and programs into the page cache.
    failed |= runOnce(NORVA_SETTINGS_EXE, "check", docFile) < 0;
    failed |= runOnce(PUGIXML_ONESHOT_EXE, "", xmlFile) < 0;
    for (int i = 0; i < runs && !failed; ++i) {
        const double a = runOnce(NORVA_SETTINGS_EXE, "check", docFile);
        const double b = runOnce(PUGIXML_ONESHOT_EXE, "", xmlFile);
        failed = a < 0 || b < 0;
        ours.push_back(a);
        peer.push_back(b);
    }
    removeTree(dir);
    if (failed) {
        std::fprintf(stderr, "settings-oneshot: a command failed (norva-settings check reports "
                             "skipped keys with exit 1)\n");
        return 1;
    }
    const double oursMs = medianOf(ours), peerMs = medianOf(peer);
    std::printf("ours norva-settings check: median %.1f ms, %.0f MB/s\n", oursMs,
                corpus.document.size() / 1e3 / oursMs);
    std::printf("peer pugixml-oneshot: median %.1f ms, %.0f MB/s\n", peerMs,
                corpus.xml.size() / 1e3 / peerMs);
    std::printf("settings-oneshot: ours=%.1fms peer=pugixml-oneshot %.1fms ratio=%.2f\n", oursMs,
                peerMs, peerMs / oursMs);
    return 0;
}

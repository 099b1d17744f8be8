/*
 * Implements the helpers that the benchmark drivers share. It makes temporary folders from a
 * template under TMPDIR, removes trees without failing on errors, and writes whole files. It also
 * times one run of an external command: the command's standard output goes into a pipe and is only
 * counted by newlines. The timing starts just before the spawn and ends once the child has been
 * reaped, so both the pipe reading and the process exit count toward the figure.
 */
#include "bench_timing.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

extern char **environ;

std::string makeTempDir(const char *prefix) {
    const char *base = std::getenv("TMPDIR");
    // mkdtemp fills in the trailing six X characters. With TMPDIR unset or empty, the prefix
    // "norva-startup-" gives the template "/tmp/norva-startup-XXXXXX".
    std::string templ = std::string(base && *base ? base : "/tmp") + "/" + prefix + "XXXXXX";
    if (!mkdtemp(templ.data()))
        throw std::runtime_error("mkdtemp failed for " + templ);
    return templ;
}

void removeTree(const std::string &dir) {
    std::error_code ec;
    // The error_code overload keeps a missing or partly removable tree from throwing, and the
    // error is ignored.
    std::filesystem::remove_all(dir, ec);
}

bool writeWholeFile(const std::string &file, const std::string &bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

double runPeerCountingLines(std::vector<std::string> args, std::size_t &lines) {
    int fds[2];
    if (args.empty() || pipe(fds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const double start = nowMs();
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return -1;
    }
    lines = 0;
    char buf[1 << 16];
    for (ssize_t got; (got = ::read(fds[0], buf, sizeof buf)) > 0;)
        for (ssize_t i = 0; i < got; ++i)
            lines += buf[i] == '\n';
    ::close(fds[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    const double elapsed = nowMs() - start;
    // A nonzero exit or a death by signal gives -1, even though the elapsed time was measured.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? elapsed : -1;
}

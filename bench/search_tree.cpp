/*
 * Builds a music-like folder tree under a new temporary folder for the file search benchmarks, and
 * times one search over it. makeSearchTree creates artist folders. Each artist is filled with
 * files and then gets up to twenty album subfolders, each filled the same way. Creation stops as
 * soon as the count of created files and folders reaches the target, and names ending exactly in
 * .mp3 are tallied along the way. runSearch binds counting handlers to a TFileSearch, runs one
 * listing over a root and reports the elapsed wall time.
 */
#include "search_tree.h"

#include "bench_timing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace {
// Roughly what a music folder holds: half audio (one in seven files an MP3), pictures and side
// files; each folder starts the cycle at a different place so every extension appears.
const char *const kExt[] = {".mp3", ".mp3", ".flac", ".ogg", ".wav", ".m4a",  ".jpg",
                            ".png", ".txt", ".nfo",  ".cue", ".log", ".mp3x", ".wma"};
// A folder takes at most 95 files, so a complete artist holds 1 + 95 + 20 × (1 + 95) = 2016
// entries.
constexpr std::size_t kFilesPerFolder = 95;
constexpr std::size_t kSubFolders = 20;
} // namespace

bool searchBenchSmoke() {
    return std::getenv("NORVA_BENCH_SMOKE") != nullptr;
}

std::size_t searchTreeEntries() {
    return searchBenchSmoke() ? 5000 : 200000;
}

TSearchTree makeSearchTree(std::size_t entries) {
    TSearchTree tree;
    tree.root = makeTempDir("norva-search-");
    std::size_t n = 0;
    // Folders count toward n just as files do. Each call site checks n < entries first, so n never
    // passes the target.
    auto makeDir = [&](const std::string &path) {
        if (::mkdir(path.c_str(), 0755) != 0)
            throw std::runtime_error("mkdir failed: " + path);
        ++n;
    };
    std::size_t folders = 0;
    auto fill = [&](const std::string &dir) {
        // folders is counted before the loop, so the first folder's file 0 gets kExt[1], the next
        // folder's file 0 gets kExt[2], and so on around the 14 extensions.
        ++folders;
        for (std::size_t f = 0; f < kFilesPerFolder && n < entries; ++f) {
            const char *ext = kExt[(f + folders) % (sizeof kExt / sizeof *kExt)];
            const std::string path = dir + "/faixa " + std::to_string(f) + ext;
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0)
                throw std::runtime_error("cannot create " + path);
            ::close(fd);
            // Compares the whole extension, so ".mp3x" names are not counted.
            if (std::string(ext) == ".mp3")
                ++tree.mp3;
            ++n;
        }
    };
    for (std::size_t top = 0; n < entries; ++top) {
        const std::string artist = tree.root + "/artista " + std::to_string(top);
        makeDir(artist);
        fill(artist);
        for (std::size_t s = 0; s < kSubFolders && n < entries; ++s) {
            const std::string album = artist + "/album " + std::to_string(s);
            makeDir(album);
            fill(album);
        }
    }
    // With the checks above, n equals the requested count when the loop ends.
    tree.entries = n;
    return tree;
}

double runSearch(const QString &root, const QString &masks, bool many, TSearchFTypeX classValue,
                 qsizetype &found) {
    // Counts calls of all four handlers. The count only decides whether any fired, which selects
    // the negative return.
    std::size_t events = 0;
    const double start = nowMs();
    TFileSearch search;
    search.searchTypeX(classValue);
    search.doOnSearchbegin([&](const QString &) { ++events; });
    search.doOnSearchEnd([&](const QString &) { ++events; });
    search.doOnSearchDo([&](int, int, const QString &) { ++events; });
    search.doOnSearchFind([&](int, const QString &) { ++events; });
    if (many)
        search.myFileGetListOMask(root, masks, true);
    else
        search.myFileGetList(root, masks, true);
    const double elapsed = nowMs() - start;
    found = search.fileFileList().size();
    return events > 0 ? elapsed : -1;
}

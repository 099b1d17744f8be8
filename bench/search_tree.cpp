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
const char *const kExt[] = {".mp3", ".mp3", ".flac", ".ogg", ".wav", ".m4a", ".jpg",
                            ".png", ".txt", ".nfo", ".cue", ".log", ".mp3x", ".wma"};
constexpr std::size_t kFilesPerFolder = 95;
constexpr std::size_t kSubFolders = 20;
} // namespace

bool SearchBenchSmoke() { return std::getenv("NORVA_BENCH_SMOKE") != nullptr; }

std::size_t SearchTreeEntries() { return SearchBenchSmoke() ? 5000 : 200000; }

TSearchTree MakeSearchTree(std::size_t aEntries) {
    TSearchTree tree;
    tree.root = MakeTempDir("norva-search-");
    std::size_t n = 0;
    auto makeDir = [&](const std::string &aPath) {
        if (::mkdir(aPath.c_str(), 0755) != 0)
            throw std::runtime_error("mkdir failed: " + aPath);
        ++n;
    };
    std::size_t folders = 0;
    auto fill = [&](const std::string &aDir) {
        ++folders;
        for (std::size_t f = 0; f < kFilesPerFolder && n < aEntries; ++f) {
            const char *ext = kExt[(f + folders) % (sizeof kExt / sizeof *kExt)];
            const std::string path = aDir + "/faixa " + std::to_string(f) + ext;
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0)
                throw std::runtime_error("cannot create " + path);
            ::close(fd);
            if (std::string(ext) == ".mp3")
                ++tree.mp3;
            ++n;
        }
    };
    for (std::size_t top = 0; n < aEntries; ++top) {
        const std::string artist = tree.root + "/artista " + std::to_string(top);
        makeDir(artist);
        fill(artist);
        for (std::size_t s = 0; s < kSubFolders && n < aEntries; ++s) {
            const std::string album = artist + "/album " + std::to_string(s);
            makeDir(album);
            fill(album);
        }
    }
    tree.entries = n;
    return tree;
}

double RunSearch(const QString &aRoot, const QString &aMasks, bool aMany, TSearchFTypeX aClass,
                 qsizetype &aFound) {
    std::size_t events = 0;
    const double start = NowMs();
    TFileSearch search;
    search.p_SearchTypeX(aClass);
    search.p_DoOnSearchbegin([&](const QString &) { ++events; });
    search.p_DoOnSearchEnd([&](const QString &) { ++events; });
    search.p_DoOnSearchDo([&](int, int, const QString &) { ++events; });
    search.p_DoOnSearchFind([&](int, const QString &) { ++events; });
    if (aMany)
        search.MyFileGetListOMask(aRoot, aMasks, true);
    else
        search.MyFileGetList(aRoot, aMasks, true);
    const double elapsed = NowMs() - start;
    aFound = search.p_FileFileList().size();
    return events > 0 ? elapsed : -1;
}

#include "bench_timing.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

std::string MakeTempDir(const char *aPrefix) {
    const char *base = std::getenv("TMPDIR");
    std::string templ = std::string(base && *base ? base : "/tmp") + "/" + aPrefix + "XXXXXX";
    if (!mkdtemp(templ.data()))
        throw std::runtime_error("mkdtemp failed for " + templ);
    return templ;
}

void RemoveTree(const std::string &aDir) {
    std::error_code ec;
    std::filesystem::remove_all(aDir, ec);
}

bool WriteWholeFile(const std::string &aFile, const std::string &aBytes) {
    std::ofstream out(aFile, std::ios::binary | std::ios::trunc);
    out.write(aBytes.data(), std::streamsize(aBytes.size()));
    return bool(out);
}

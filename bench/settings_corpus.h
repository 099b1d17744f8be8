#pragma once

// A deterministic large settings document and an XML file of the same tree, for the benchmarks.

#include <cstddef>
#include <string>

struct TSettingsCorpus {
    std::string document; // the settings document (CR LF lines, as the writer renders it)
    std::string xml;      // <Manager><Section><Header><Key>value</Key>... with the same content
    std::size_t keys = 0; // keys in either file (list keys count once)
};

// Builds sections of headers of keys until the settings document reaches targetBytes. The same
// seed gives the same bytes.
TSettingsCorpus makeSettingsCorpus(std::size_t targetBytes, unsigned seed = 1);

// 10 MB normally; 1 MB when NORVA_BENCH_SMOKE is set, so a smoke run stays short.
std::size_t benchCorpusBytes();
bool benchSmoke();

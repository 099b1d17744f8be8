#pragma once

// A generated folder tree for the file search benchmarks: folders of files with a mix of media
// and other extensions, all names lower case, no links.

#include "core/file_search.h"

#include <cstddef>
#include <string>

struct TSearchTree {
    std::string root;
    std::size_t entries = 0; // files and folders below root
    std::size_t mp3 = 0;     // files named *.mp3
};

// About entries entries under a new temporary folder; the caller removes root.
TSearchTree makeSearchTree(std::size_t entries);

// 200,000 entries normally, 5,000 when NORVA_BENCH_SMOKE is set.
std::size_t searchTreeEntries();
bool searchBenchSmoke();

// Wall time in ms of one search (myFileGetListOMask when many) with counting handlers bound, as
// the progress window binds them; found gets the number of files listed. Negative when no event
// fired.
double runSearch(const QString &root, const QString &masks, bool many, TSearchFTypeX classValue,
                 qsizetype &found);

// bookmarks: a Chrome-style bookmark file (50,000 links in 500 folders, about 6.5 MB) from its
// bytes to the import list (readBookmarks), against libxml2's HTML parser building its tree of
// the same bytes (htmlReadMemory, RECOVER | NOERROR | NOWARNING | NONET), warm, alternating, in
// one run. Target: ratio (libxml2 / ours) >= 10.

#include "bench_timing.h"
#include "launcher_corpus.h"
#include "settings_corpus.h"

#include "launcher/bookmarks.h"

#include <libxml/HTMLparser.h>

#include <cstdio>
#include <vector>

int main() {
    const bool smoke = benchSmoke();
    const int links = smoke ? 2000 : 50000;
    const int folders = smoke ? 20 : 500;
    const int runs = smoke ? 2 : 11;
    const QByteArray bytes = makeBookmarkFile(links, folders);
    std::printf("corpus: %d links in %d folders, %.2f MB\n", links, folders, bytes.size() / 1e6);

    std::vector<double> ours, peer;
    for (int r = 0; r <= runs; ++r) { // the first round warms up
        double t = nowMs();
        const TBookmarks read = readBookmarks(bytes, false);
        const double o = nowMs() - t;
        if (static_cast<int>(read.links.size()) != links) {
            std::fprintf(stderr, "bookmarks: read %zu links, not %d\n", read.links.size(), links);
            return 1;
        }
        t = nowMs();
        htmlDocPtr doc = htmlReadMemory(
            bytes.constData(), static_cast<int>(bytes.size()), nullptr, "UTF-8",
            HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
        const double p = nowMs() - t;
        if (!doc) {
            std::fprintf(stderr, "bookmarks: libxml2 built no tree\n");
            return 1;
        }
        xmlFreeDoc(doc);
        if (r > 0) {
            ours.push_back(o);
            peer.push_back(p);
        }
    }
    const double o = medianOf(ours), p = medianOf(peer);
    std::printf("ours readBookmarks: median %.2f ms, %.0f MB/s\n", o, bytes.size() / 1e3 / o);
    std::printf("peer libxml2 htmlReadMemory: median %.2f ms, %.0f MB/s\n", p,
                bytes.size() / 1e3 / p);
    std::printf("bookmarks: ours=%.1fms peer=libxml2 %.1fms ratio=%.2f (target >= 10): %s\n", o, p,
                p / o, p / o >= 10 ? "met" : "NOT met");
    xmlCleanupParser();
    return 0;
}

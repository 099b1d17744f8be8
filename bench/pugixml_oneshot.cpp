// One-shot peer of "norva-settings check": reads an XML settings file, parses it with pugixml,
// walks the tree counting keys and exits (1 when the file does not parse).

#include <pugixml.hpp>

#include <cstdio>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fputs("usage: pugixml-oneshot FILE\n", stderr);
        return 2;
    }
    // pugixml's own reader: one read of the whole file into its buffer.
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(argv[1]);
    if (!result) {
        std::fprintf(stderr, "%s: %s at %td\n", argv[1], result.description(), result.offset);
        return 1;
    }
    std::size_t keys = 0;
    for (pugi::xml_node section : doc.child("Manager").children("Section"))
        for (pugi::xml_node header : section.children("Header"))
            for (pugi::xml_node key : header.children("Key"))
                keys += key.attribute("Tipo") ? 1 : 0;
    std::printf("%zu keys\n", keys);
    return 0;
}

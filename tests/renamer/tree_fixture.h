/*
 * All trees are built, read and deleted through raw POSIX calls on byte strings, so names with
 * newlines, tabs or invalid UTF-8 pass through unchanged. makeTree and snapshot share the TTree
 * shape, keyed by path relative to the root. Because std::map sorts its keys, a snapshot equals an
 * expected tree whatever order readdir returns.
 */
#pragma once

// Small folder trees on the real file system, by byte names: made from a map, read back into one
// (folders end with "/"), and removed (the temp folder's own removal cannot name non-UTF-8 files).

#include "support/test_env.h"

#include <QByteArray>
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>

namespace norva::test {

using TTree = std::map<std::string, std::string>;

inline std::string newTreeDir(const char *name) {
    return QFile::encodeName(newTestDir(QString::fromLatin1(name))).toStdString();
}

inline void makeTree(const std::string &root, const TTree &tree) {
    for (const auto &[name, content] : tree) {
        const std::string path = root + '/' + name;
        // Makes each parent under root in turn, searching for '/' only past the root's own. For
        // "pasta/sub/f" it makes root/pasta and then root/pasta/sub; mkdir failing on an existing
        // folder is ignored.
        for (std::size_t at = path.find('/', root.size() + 1); at != std::string::npos;
             at = path.find('/', at + 1))
            ::mkdir(path.substr(0, at).c_str(), 0755);
        if (name.back() != '/')
            std::ofstream(path, std::ios::binary) << content;
    }
}

inline void readTree(const std::string &root, const std::string &prefix, TTree &out) {
    DIR *d = ::opendir((root + '/' + prefix).c_str());
    if (!d)
        return;
    while (const dirent *e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n == "." || n == "..")
            continue;
        const std::string rel = prefix + n;
        // lstat does not follow links, so a link to a folder is not walked into.
        struct stat st;
        ::lstat((root + '/' + rel).c_str(), &st);
        if (S_ISDIR(st.st_mode)) {
            out[rel + '/'] = "";
            readTree(root, rel + '/', out);
        } else {
            std::ifstream in(root + '/' + rel, std::ios::binary);
            out[rel] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    ::closedir(d);
}

inline TTree snapshot(const std::string &root) {
    TTree out;
    readTree(root, "", out);
    return out;
}

inline void removeTree(const std::string &path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return;
    if (S_ISDIR(st.st_mode)) {
        TTree inside;
        // Names are gathered and the directory is closed before recursing, so no level holds an
        // open handle while its children are removed.
        if (DIR *d = ::opendir(path.c_str())) {
            while (const dirent *e = ::readdir(d)) {
                const std::string n = e->d_name;
                if (n != "." && n != "..")
                    inside[n] = "";
            }
            ::closedir(d);
        }
        for (const auto &entry : inside)
            removeTree(path + '/' + entry.first);
        ::rmdir(path.c_str());
    } else {
        ::unlink(path.c_str());
    }
}

} // namespace norva::test

#pragma once

#include <string>

namespace norva::platform::linux_paths {

// The folder part of a byte path: "." when it has none, "/" for a name at the root.
inline std::string folderOf(const std::string &path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The last component of a byte path.
inline std::string baseName(const std::string &path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace norva::platform::linux_paths

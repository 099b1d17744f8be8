#pragma once

#include <cstddef>
#include <string>

namespace norva::platform {

// Why replacing a file failed, for the message the user reads.
enum class TFileFailure { None, NoSpace, NoPermission, ReadOnly, TooLarge, NotFound, Other };

struct TFileReplaceResult {
    TFileFailure failure = TFileFailure::None;
    std::string system; // the system's own text for the error
    bool ok() const { return failure == TFileFailure::None; }
};

// Replaces path (a link is followed to its file) by size bytes at data: they go to a new file
// beside it, every write checked, flushed to the disk, and only then renamed over path. On any
// failure the new file is removed and path is left exactly as it was. An existing file's
// permissions are kept.
TFileReplaceResult replaceFile(const std::string &path, const char *data, std::size_t size);

// The same for a secret: the new file is readable and writable by its owner only (0600) from
// its first byte, whatever the old file's permissions were.
TFileReplaceResult replaceFileOwnerOnly(const std::string &path, const char *data,
                                        std::size_t size);

} // namespace norva::platform

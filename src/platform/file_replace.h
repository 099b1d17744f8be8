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

// Replaces aPath (a link is followed to its file) by aSize bytes at aData: they go to a new file
// beside it, every write checked, flushed to the disk, and only then renamed over aPath. On any
// failure the new file is removed and aPath is left exactly as it was. An existing file's
// permissions are kept.
TFileReplaceResult ReplaceFile(const std::string &aPath, const char *aData, std::size_t aSize);

} // namespace norva::platform

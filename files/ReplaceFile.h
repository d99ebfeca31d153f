#pragma once
#include <sys/types.h>

#include <string>
#include <string_view>

namespace tavelo {

// Writes the content to path through a temporary file of the same folder, synced and then
// renamed over the target, so that a failed write never leaves a half-written file; the new
// file gets the permission bits `mode`. Returns false, with errno's text in *error, on failure.
bool ReplaceFile(const std::string& path, std::string_view content, mode_t mode, std::string* error);

}  // namespace tavelo

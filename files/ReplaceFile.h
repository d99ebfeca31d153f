#pragma once
#include <sys/types.h>

#include <string>
#include <string_view>

namespace tavelo {

// What a save does with the permission bits of a file it replaces.
enum class ModePolicy {
  KeepExisting,  // an existing file keeps its mode (and owner where allowed); a new one gets `mode`
  Force,         // the file gets `mode` in every case (private files)
  // The program's own file (its saved game): `mode` in every case, and the name itself is
  // replaced. A symbolic link there is replaced by the file, never followed, and a file with
  // other hard links is not written in place: no other file can be written through the name.
  OwnFile,
};

// Writes the content to path so that a failed or interrupted write never leaves a half-written
// file. Except for ModePolicy::OwnFile, a symbolic link is followed and the file it points to is saved (the link stays a link);
// the new content goes into a temporary file of that file's folder, synced and then renamed
// over it. A file with several hard links is written in place once the temporary copy is
// safely on disk, so that its links stay one file. The temporary file has a short name of its
// own (".tavelo-XXXXXX.part", see IsSaveLeftoverName) and is removed on every failure path.
// Returns false, with errno's text in *error, on failure.
bool ReplaceFile(const std::string& path, std::string_view content, mode_t mode, ModePolicy policy,
                 std::string* error);

// True for the name (last component) of a temporary file of ReplaceFile: what a save killed in
// the middle leaves behind, never to be taken for a grid or settings.
bool IsSaveLeftoverName(std::string_view name);
// The same for a path.
bool LooksLikeSaveLeftover(std::string_view path);

// The steps of a save, and a hook the tests use to make one of them fail as a full disk or a
// kill would: called before each step, a non-zero errno value makes that step fail with it.
enum class SaveStep { Create, Write, Permissions, Sync, Close, Replace };
using SaveFaultHook = int (*)(SaveStep step);
void SetSaveFaultHook(SaveFaultHook hook);

}  // namespace tavelo

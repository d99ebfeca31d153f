#pragma once
#include <sys/stat.h>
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
// Returns false, with the error's French text in *error, on failure.
bool ReplaceFile(const std::string& path, std::string_view content, mode_t mode, ModePolicy policy,
                 std::string* error);

// The same replacement for a content written in pieces (a booklet of any length, never held
// whole): open() makes the temporary file beside the target, the caller writes to descriptor(),
// and commit() syncs it and puts it in place. Dropped without a commit, or when a step fails,
// the temporary file is removed and the target is left as it was. Unlike ReplaceFile, a target
// with several hard links is replaced by the rename too (its other names keep the old content):
// a write in place could fail half-way for want of room, and the old content must survive.
class ReplacingFile {
 public:
  ReplacingFile() = default;
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  bool open(const std::string& path, mode_t mode, ModePolicy policy, std::string* error);
  int descriptor() const { return fd_; }
  // `writeError`: an errno value the caller met while writing (0 when none): the replacement
  // is then abandoned with that reason.
  bool commit(int writeError, std::string* error);

 private:
  void abandon();
  std::string target_, temp_;
  int fd_ = -1;
  bool exists_ = false;
  struct stat old_ {};
  mode_t mode_ = 0;
  ModePolicy policy_ = ModePolicy::KeepExisting;
};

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

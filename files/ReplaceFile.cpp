#include "ReplaceFile.h"
#include "SystemError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace tavelo {

namespace {

constexpr std::string_view kTempPrefix = ".tavelo-";
constexpr std::string_view kTempSuffix = ".part";

SaveFaultHook gFaultHook = nullptr;

int Fault(SaveStep step) { return gFaultHook ? gFaultHook(step) : 0; }

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a save must write: the path itself, or what its chain of symbolic links ends on
// (which may not exist yet). An empty string, errno set, on failure (a loop of links).
std::string ResolveLinks(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    char target[PATH_MAX];
    const ssize_t n = ::readlink(current.c_str(), target, sizeof target - 1);
    if (n < 0) return std::string();
    const std::string next(target, static_cast<std::size_t>(n));
    current = next.front() == '/' ? next : FolderOf(current) + "/" + next;
  }
  errno = ELOOP;
  return std::string();
}

// Why no temporary file could be made in `folder`. A folder that exists but takes no new name
// (the system's /proc) answers that the name is not found, which would send the user looking
// for a missing folder.
std::string CreateError(int err, const std::string& folder) {
  struct stat st {};
  if (err == ENOENT && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    return "son dossier n'accepte pas de nouveau fichier";
  return SystemErrorText(err);
}

bool WriteAll(int fd, std::string_view content) {
  std::size_t written = 0;
  while (written < content.size()) {
    const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  return true;
}

// Sets errno from the hook (when it asks for a failure) and says whether the step may run.
bool StepAllowed(SaveStep step) {
  if (const int err = Fault(step)) {
    errno = err;
    return false;
  }
  return true;
}

// Writes the content over a file with several links, in place: the links stay one file.
bool WriteInPlace(const std::string& target, std::string_view content) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, content) &&
            ::ftruncate(fd, static_cast<off_t>(content.size())) == 0 && ::fsync(fd) == 0;
  const int err = errno;
  ok = ::close(fd) == 0 && ok;
  if (!ok && errno == 0) errno = err;
  return ok;
}

}  // namespace

void SetSaveFaultHook(SaveFaultHook hook) { gFaultHook = hook; }

bool IsSaveLeftoverName(std::string_view name) {
  return name.size() == kTempPrefix.size() + 6 + kTempSuffix.size() &&
         name.substr(0, kTempPrefix.size()) == kTempPrefix &&
         name.substr(name.size() - kTempSuffix.size()) == kTempSuffix;
}

bool LooksLikeSaveLeftover(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return IsSaveLeftoverName(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool ReplaceFile(const std::string& path, std::string_view content, mode_t mode, ModePolicy policy,
                 std::string* error) {
  auto fail = [&](int err) {
    if (error) *error = SystemErrorText(err);
    return false;
  };
  errno = 0;
  const bool own = policy == ModePolicy::OwnFile;
  const std::string target = own ? path : ResolveLinks(path);
  if (target.empty()) return fail(errno ? errno : ENOENT);

  struct stat old {};
  // The program's own name is looked at itself: what a link there points to is none of its
  // business, and the rename below replaces the link.
  const bool exists = (own ? ::lstat(target.c_str(), &old) : ::stat(target.c_str(), &old)) == 0;
  if (exists && !S_ISREG(old.st_mode) && !(own && S_ISLNK(old.st_mode)))
    return fail(S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
  const mode_t newMode =
      policy == ModePolicy::KeepExisting && exists ? (old.st_mode & 07777) : (mode & 07777);

  std::string temp = FolderOf(target) + "/" + std::string(kTempPrefix) + "XXXXXX" +
                     std::string(kTempSuffix);
  if (!StepAllowed(SaveStep::Create)) return fail(errno);
  const int fd = ::mkostemps(temp.data(), static_cast<int>(kTempSuffix.size()), O_CLOEXEC);
  if (fd < 0) {  // created with mode 0600: nobody else reads it meanwhile
    if (error) *error = CreateError(errno, FolderOf(target));
    return false;
  }
  auto abandon = [&](int err, bool open) {
    if (open) ::close(fd);
    ::unlink(temp.c_str());
    return fail(err);
  };

  if (!StepAllowed(SaveStep::Write) || !WriteAll(fd, content)) return abandon(errno, true);
  if (!StepAllowed(SaveStep::Permissions)) return abandon(errno, true);
  // The owner and group of the file replaced, where the system lets us (the group when we
  // belong to it; both only for root); otherwise the new file is ours, as any new file.
  if (policy == ModePolicy::KeepExisting && exists &&
      (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  if (::fchmod(fd, newMode) != 0) return abandon(errno, true);
  if (!StepAllowed(SaveStep::Sync) || ::fsync(fd) != 0) return abandon(errno, true);
  if (!StepAllowed(SaveStep::Close)) return abandon(errno, true);
  if (::close(fd) != 0) return abandon(errno, false);
  if (!StepAllowed(SaveStep::Replace)) return abandon(errno, false);

  if (exists && old.st_nlink > 1 && !own) {
    // The whole content went to disk once already, so the write in place needs no new room
    // (a grid file is always the same size): the links stay one file.
    if (!WriteInPlace(target, content)) return abandon(errno ? errno : EIO, false);
    ::unlink(temp.c_str());
    return true;
  }
  if (std::rename(temp.c_str(), target.c_str()) != 0) return abandon(errno, false);
  // The rename is durable once the folder is.
  if (const int dir = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
  return true;
}

ReplacingFile::~ReplacingFile() { abandon(); }

void ReplacingFile::abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

bool ReplacingFile::open(const std::string& path, mode_t mode, ModePolicy policy,
                         std::string* error) {
  abandon();
  auto fail = [&](int err) {
    if (error) *error = SystemErrorText(err);
    return false;
  };
  errno = 0;
  target_ = ResolveLinks(path);
  if (target_.empty()) return fail(errno ? errno : ENOENT);
  exists_ = ::stat(target_.c_str(), &old_) == 0;
  if (exists_ && !S_ISREG(old_.st_mode)) return fail(S_ISDIR(old_.st_mode) ? EISDIR : EINVAL);
  mode_ = policy == ModePolicy::KeepExisting && exists_ ? (old_.st_mode & 07777) : (mode & 07777);
  policy_ = policy;
  std::string temp = FolderOf(target_) + "/" + std::string(kTempPrefix) + "XXXXXX" +
                     std::string(kTempSuffix);
  if (!StepAllowed(SaveStep::Create)) return fail(errno);
  fd_ = ::mkostemps(temp.data(), static_cast<int>(kTempSuffix.size()), O_CLOEXEC);
  if (fd_ < 0) {
    if (error) *error = CreateError(errno, FolderOf(target_));
    return false;
  }
  temp_ = temp;
  return true;
}

bool ReplacingFile::commit(int writeError, std::string* error) {
  auto fail = [&](int err) {
    abandon();
    if (error) *error = SystemErrorText(err);
    return false;
  };
  if (fd_ < 0) return fail(EBADF);
  if (writeError) return fail(writeError);
  if (!StepAllowed(SaveStep::Write)) return fail(errno);
  if (!StepAllowed(SaveStep::Permissions)) return fail(errno);
  if (policy_ == ModePolicy::KeepExisting && exists_ &&
      (old_.st_uid != ::geteuid() || old_.st_gid != ::getegid())) {
    if (::fchown(fd_, old_.st_uid, old_.st_gid) != 0) (void)::fchown(fd_, static_cast<uid_t>(-1), old_.st_gid);
  }
  if (::fchmod(fd_, mode_) != 0) return fail(errno);
  if (!StepAllowed(SaveStep::Sync) || ::fsync(fd_) != 0) return fail(errno);
  if (!StepAllowed(SaveStep::Close)) return fail(errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return fail(errno);
  if (!StepAllowed(SaveStep::Replace)) return fail(errno);

  if (std::rename(temp_.c_str(), target_.c_str()) != 0) return fail(errno);
  temp_.clear();
  if (const int dir = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace tavelo

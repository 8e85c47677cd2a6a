/*
 * Reads a file into a string, or replaces one through a temporary file, with failed system calls
 * turned into KvError by a shared check. Replacing goes in a fixed order: test the old file,
 * resolve links, write and sync the temporary, then rename it.
 */
#include "filing/containers/whole_file.h"

#include <cerrno>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/error.h"
#include "base/scope_guard.h"

namespace filing {

namespace {

constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kPermissionBits = 0777;

// The result of a system call that worked.
template <class Result>
Result checked(Result result) {
  if (result < 0) throw KvError(Kvsys::eFileAccessFailed, std::generic_category().message(errno));
  return result;
}

void requireRegular(const struct stat& status) {
  if (!S_ISREG(status.st_mode)) throw KvError(Kvsys::eFileAccessFailed, "it is not a regular file");
}

}  // namespace

std::string readWholeFile(const std::filesystem::path& path) {
  // Opening a pipe would otherwise wait for a writer.
  const int file = checked(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  const KvScopeExit closeFile([&] { close(file); });
  struct stat status {};
  checked(fstat(file, &status));
  requireRegular(status);

  // The size is fixed here: reading stops when the buffer is full or the file ends, and the resize
  // drops what a shrunken file left unfilled.
  std::string bytes(status.st_size, '\0');
  std::size_t size = 0;
  while (const ssize_t count = checked(read(file, bytes.data() + size, bytes.size() - size))) size += count;
  bytes.resize(size);
  return bytes;
}

void replaceWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  struct stat old {};
  const bool exists = stat(path.c_str(), &old) == 0;
  if (exists) {
    requireRegular(old);
    // Renaming needs write permission on the directory only, so without this test a read-only file
    // would be replaced.
    checked(access(path.c_str(), W_OK));
  }
  std::error_code error;
  const std::filesystem::path target = exists ? std::filesystem::canonical(path, error) : path;
  if (error) throw KvError(Kvsys::eFileAccessFailed, error.message());
  // It shares the target's directory because rename cannot cross file systems.
  const auto temporary = target.parent_path() / (".saving-" + std::to_string(std::random_device()()));

  const mode_t mode = exists ? old.st_mode & kPermissionBits : kNewFileMode;
  const int file = checked(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
  // Set up only after O_EXCL has proved the file to be ours. After a successful rename the unlink
  // finds no such name.
  const KvScopeExit tidyUp([&] {
    close(file);
    unlink(temporary.c_str());
  });
  // The umask may have cleared bits at creation: 0666 under 022 becomes 0644.
  if (exists) checked(fchmod(file, mode));
  while (!bytes.empty()) bytes.remove_prefix(checked(write(file, bytes.data(), bytes.size())));
  checked(fsync(file));
  checked(rename(temporary.c_str(), target.c_str()));
}

}  // namespace filing

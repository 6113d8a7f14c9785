/*
 * Wraps std::filesystem calls in their error_code forms, so file system errors come back as
 * results and not as exceptions. The functions share no state; they differ in whether a link is
 * followed.
 */
#include "platform/file_system.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

// A link whose target is gone still counts as present.
bool name_present(const std::string& name) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(name, ec));
}

bool is_own_directory(const std::string& name) {
  std::error_code ec;
  return fs::is_directory(fs::symlink_status(name, ec));
}

bool is_regular_file(const std::string& name) {
  std::error_code ec;
  return fs::is_regular_file(name, ec);
}

// A name that does not exist gives true.
bool remove_name(const std::string& name) {
  std::error_code ec;
  fs::remove(name, ec);
  return !ec;
}

bool make_directory(const std::string& name) {
  std::error_code ec;
  fs::create_directory(name, ec);
  // Decides the result alone, so an existing directory also counts as success.
  return fs::is_directory(name, ec);
}

bool copy_file_replacing(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  return !ec;
}

bool remove_files_in(const std::string& dir) {
  std::error_code ec;
  bool ok = true;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e2;
    // Links to directories are skipped too, since this test follows them.
    if (it->is_directory(e2)) continue;
    fs::remove(it->path(), e2);
    // One failed removal does not stop the others.
    if (e2) ok = false;
  }
  return ok && !ec;
}

NameKind name_kind(const std::string& name) {
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(name, ec);
  if (ec || !fs::exists(st)) return NameKind::none;
  if (fs::is_symlink(st)) return NameKind::link;
  return fs::is_regular_file(st) ? NameKind::regular : NameKind::other;
}

}  // namespace platform

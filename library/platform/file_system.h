// Files and directories by name, handled by the file system itself (nothing is ever passed to a
// command interpreter): name_present, is_own_directory, is_regular_file, remove_name,
// make_directory, copy_file_replacing, remove_files_in, name_kind.
#pragma once

#include <string>

namespace platform {

// Something is there under the name; a link counts as itself, whether or not it leads anywhere.
bool name_present(const std::string& name);
// The name itself is a directory (a link to one is not).
bool is_own_directory(const std::string& name);
// The name leads to a regular file (links followed).
bool is_regular_file(const std::string& name);
// Removes the file (or empty directory) of that name; true when nothing failed, also when there
// was nothing to remove.
bool remove_name(const std::string& name);
// Makes the directory; true when a directory is there afterwards, made now or before.
bool make_directory(const std::string& name);
// Copies a regular file over whatever the target holds; true when the copy is complete.
bool copy_file_replacing(const std::string& from, const std::string& to);
// Removes every entry of the directory that is not itself a directory; true when all went.
bool remove_files_in(const std::string& dir);

// What stands under a name, the name itself not followed when it is a link: nothing, a regular
// file, a symbolic link, or anything else (a directory, a device, a pipe, a socket).
enum class NameKind { none, regular, link, other };
NameKind name_kind(const std::string& name);

}  // namespace platform

// Whether two paths name one file on disk: platform::same_file.
#pragma once

#include <string>

namespace platform {
// True when both paths exist and lead to the same file (device and inode), so that "a.har",
// "./a.har" and a link to it count as one file. False when either does not exist.
bool same_file(const std::string& a, const std::string& b);
}  // namespace platform

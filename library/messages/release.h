// Which release of the library this build is: the newer one, or the older one that quilma links
// (set by the build, ORVANTA_OLDER_RELEASE). Routines whose older form differs test older_release.
#pragma once

#ifndef ORVANTA_OLDER_RELEASE
#define ORVANTA_OLDER_RELEASE 0
#endif

namespace ovrelease {
inline constexpr bool older_release = ORVANTA_OLDER_RELEASE != 0;
}  // namespace ovrelease

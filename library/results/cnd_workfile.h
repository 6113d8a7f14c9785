// The CND Work file: the cumulatively-retained ("CMND") and XAC-retained ("SLXR") component
// lists carried from the top of the Solution file to the result writers.
#pragma once

#include <string>

namespace kgmemwf {
inline std::string cndwkfil = std::string(512, ' ');
inline bool iscndwkfil = false;
inline bool slxoncndwk = false;
}  // namespace kgmemwf

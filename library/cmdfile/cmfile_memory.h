// Module ovcm: the Command file held in memory, its lines and the characters and bounds of its
// statements. Routines: ovcm::ovalcmfl, ovcm::ovalcm.
// Statement k (1-based) is cmch(cmst[k-1] .. cmen[k-1]), positions from 1; a negative start
// marks a statement already taken.
#pragma once

#include "messages/release.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ovcm {
// The lines of the Command file (512 characters each, parameters translated), line k at [k-1].
inline std::vector<std::string> cmflines;
inline bool cmflinesallocated = false;
inline std::int32_t dimcmflines = 0;
inline std::int32_t numcmflines = 0;

inline std::int32_t mmcmch = 0;
inline std::string cmch;
inline std::int32_t mmcm = 0;
inline std::vector<std::int32_t> cmst;
inline std::vector<std::int32_t> cmen;
inline std::int32_t ncm = 0;
inline bool cmallocated = false;

// The older release's reader (quilma) takes its statements straight from the Command file's
// unit; the older build starts with it set, and its main program sets the unit at start-up.
inline std::int32_t olderrelease = ovrelease::older_release ? 1 : 0;
inline std::int32_t cmfunit = 0;

void ovalcmfl(std::int32_t n, std::string& errmes);
// action "p" allocates, "d" releases and allocates again, to nst statements of nch characters.
void ovalcm(std::string_view action, std::int32_t nst, std::int32_t nch, std::string& errmes);
}  // namespace ovcm

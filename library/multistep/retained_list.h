// The XAC-retained components read back from the CND Work file's "SLXR" list:
// read_xac_retained.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// counts: one per results-vector variable; list: the component numbers of the variables listed
// in part, as many as the file holds. A file that cannot be opened fails under the caller's name.
void read_xac_retained(std::string_view caller, std::int32_t numbvc,
                       std::span<const std::int32_t> bvcncp, std::int32_t tsxlst,
                       std::vector<std::int32_t>& counts, std::vector<std::int32_t>& list,
                       std::string& errmes);

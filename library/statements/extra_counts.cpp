#include "statements/extra_counts.h"

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "cmdfile/cmfile_memory.h"

void kgcexs(std::int32_t cmfinuse, ExtraCounts& counts, std::span<const std::int32_t> /*debg*/,
            std::string& /*errmes*/) {
  counts = ExtraCounts{};
  if (cmfinuse == 0) return;
  for (std::int32_t k = 0; k < ovcm::ncm && static_cast<std::size_t>(k) < ovcm::cmst.size() &&
                           static_cast<std::size_t>(k) < ovcm::cmen.size();
       ++k) {
    // A statement already taken has a negative start; it is still one of the file's statements.
    const std::int32_t s = std::abs(ovcm::cmst[static_cast<std::size_t>(k)]);
    const std::int32_t e = ovcm::cmen[static_cast<std::size_t>(k)];
    if (s < 1 || e < s || static_cast<std::size_t>(e) > ovcm::cmch.size()) continue;
    std::string text = ovcm::cmch.substr(static_cast<std::size_t>(s - 1), static_cast<std::size_t>(e - s + 1));
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::istringstream words(text);
    std::string first;
    words >> first;
    if (first == "xfile") ++counts.nexfl;
    else if (first == "xsubset") ++counts.nexss;
    else if (first == "xwrite") ++counts.nexwr;
    else if (first == "xdisplay") ++counts.nexds;
    else if (first == "xtransfer") ++counts.nextr;
    else if (first == "xset") {
      ++counts.nexst;
      for (std::string w; words >> w;) {
        if (w == "-") counts.nexss += 1;
        if (w == "union" || w == "intersect") counts.nexss += 2;
      }
    } else {
      continue;
    }
    ++counts.nexig;
  }
}

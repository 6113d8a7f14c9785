// Sets one of the 17 program flags in a copy of a model's Auxiliary Statement file.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

// The flags are the 4-byte logicals of the record after the marker "BPNF", after the record's
// leading 4-character field; k runs from 1 to 17.
inline void set_program_flag(const std::filesystem::path& axs, int k, bool on) {
  std::string b;
  {
    std::ifstream in(axs, std::ios::binary);
    b.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool next = false;
  for (std::size_t at = 0; at + 4 <= b.size();) {
    std::int32_t n = 0;
    std::memcpy(&n, b.data() + at, 4);
    ASSERT_GE(n, 0);
    if (next) {
      ASSERT_EQ(n, 4 + 17 * 4) << axs;
      const std::int32_t v = on ? 1 : 0;
      std::memcpy(b.data() + at + 4 + 4 + 4 * (k - 1), &v, 4);
      std::ofstream(axs, std::ios::binary | std::ios::trunc) << b;
      return;
    }
    next = b.compare(at + 4, 4, "BPNF") == 0;
    at += 8 + static_cast<std::size_t>(n);
  }
  FAIL() << axs << ": no program flags";
}

// The top of the Solution file: model description, closure, shocks, verbal description and
// the retained components, with the CND Work file; the argument tables of the condensed and
// backsolved variables. Routines: kgssim, kgbvc1.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// What a chooser of components is asked: the eligible components of m variables.
struct ComponentChoice {
  std::string_view domain, purpose, dflt, answers;
  std::int32_t m = 0;
  std::span<const std::string> names;
  std::span<const std::int32_t> ncp, eligcounts;
  std::int32_t eliglen = 0;
  std::span<const std::int32_t> eliglist;
  std::int32_t caplist = 0;
};

namespace kgssim_settings {
// "base analyse-closure file = ... ;" of a policy-closure-analyse run.
inline bool base_given = false;
inline std::string base_name;
// The top of the Solution file is written once per run: whether it has been.
inline bool wrtpsl = false;
}  // namespace kgssim_settings

// action "all", "notstss" or "juststss"; ssl "n" when no step solutions are saved.
void kgssim(std::string_view action, std::int32_t fmrhsc, std::string_view ssl, std::int32_t unused,
            bool autoacc, std::string& errmes);
void kgbvc1(std::string& errmes);

// Run-wide settings and shared records that the result-file writers read, by word number (from
// 1), with the model identification and the retained-component list lengths.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "closure/closure_records.h"
#include "cmdfile/options_menu.h"  // kglg1, kgun1: the run files' flags and units
#include "cmdfile/result_files.h"   // dvinc1::model, vers, modid
#include "cmdfile/solution_method.h"  // dvinc5::mstsl
#include "tables/table_array.h"

// Words of a shared record; every word starts at 0.
template <std::size_t N>
struct ResultWords {
  std::array<std::int32_t, N> w{};
  std::int32_t& operator()(std::size_t k) { return w[k - 1]; }
  std::int32_t operator()(std::size_t k) const { return w[k - 1]; }
};

// cplog1, cplog2 (the complementarity run) and cpch1 (the method) are the closure's records.
// Word 1 the number of multi-step calculations, words 2 to 4 their step numbers.
inline ResultWords<4> cpin1;
inline std::int32_t& cpin1_nmstsl() { return cpin1(1); }  // word 1: the multi-step calculations
inline std::int32_t& cpin1_step1() { return cpin1(2); }   // word 2: steps of the first
inline std::int32_t& cpin1_step2() { return cpin1(3); }   // word 3: steps of the second
inline std::int32_t& cpin1_step3() { return cpin1(4); }   // word 4: steps of the third
// Words 2 to 4 together.
inline std::span<std::int32_t, 3> cpin1_steps() { return std::span(cpin1.w).subspan<1, 3>(); }
// Word 1: automatic accuracy, kept at set-up.
inline ResultWords<1> cplog4;
inline std::int32_t& AUTAC0() { return cplog4(1); }  // word 1
// Word 1: subtotals are done when at least 1.
inline ResultWords<1> kgsubt1;
// Word 1: the number of subtotal columns asked for, kept for the accurate run.
inline std::int32_t& NSUBTOAC() { return kgsubt1(1); }
// "simulation = analyse-closure ;" and "simulation = policy-closure-analyse ;".
inline std::int32_t kgclospluszeros = 0;
inline std::int32_t kganalpolclosure = 0;

namespace dvinc1 {
inline std::string METHOD = std::string(6, ' ');
inline std::int32_t SCSHM = 0;
inline std::int32_t TCNDR = 0;
}  // namespace dvinc1

namespace dvinc5 {
inline std::int32_t TCNLST = 0, TSXLST = 0;
}  // namespace dvinc5

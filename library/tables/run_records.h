// Shared run records the model tables read and write, by word number: the initial coefficient
// value (`kgincf`), the used lengths of the value pools (`kgtpri`), of the subset-map pool
// (`kgtpsi`) and of the element-name pool (`kgtpei`), the preliminary-pass words (`kgprei`) and
// the post-simulation pass words (`kgraveraz1`). Words count from 1.
#pragma once

#include <array>
#include <cstdint>

namespace kgincf {
// Word 1: initialise new coefficients; word 2: the value (a 4-byte real).
inline std::int32_t init_flag = 0;
inline float init_value = 0.0f;
}  // namespace kgincf

// Integer records addressed by word number; every word starts at 0.
template <std::size_t N>
struct WordRecord {
  std::array<std::int32_t, N> w{};
  std::int32_t& operator()(std::size_t k) { return w[k - 1]; }
  std::int32_t operator()(std::size_t k) const { return w[k - 1]; }
};

// Word 1 used length of RCMEM, word 2 of ICMEM.
inline WordRecord<2> kgtpri;
inline std::int32_t& kgtpri_rcmem_used() { return kgtpri(1); }  // word 1
inline std::int32_t& kgtpri_icmem_used() { return kgtpri(2); }  // word 2
// Word 1 used length of SSMP; word 2 set when the run has a preliminary pass.
inline WordRecord<2> kgtpsi;
inline std::int32_t& kgtpsi_ssmp_used() { return kgtpsi(1); }  // word 1
inline std::int32_t& kgtpsi_prelim() { return kgtpsi(2); }     // word 2
// Word 1 names used in STEL; words 2 and 3 preliminary-pass flags of the set code.
inline WordRecord<3> kgtpei;
inline std::int32_t& kgtpei_stel_used() { return kgtpei(1); }  // word 1
inline std::int32_t& kgtpei_prelim_positions() { return kgtpei(2); }  // word 2: for positions
inline std::int32_t& kgtpei_prelim_sizes() { return kgtpei(3); }      // word 3: for set sizes
// Word 1 the run has a preliminary pass, word 2 it is running, word 3 pool positions assigned.
inline WordRecord<3> kgprei;
inline std::int32_t& kgprei_has_prelim() { return kgprei(1); }    // word 1
inline std::int32_t& PRELIM() { return kgprei(2); }               // word 2
inline std::int32_t& kgprei_pools_placed() { return kgprei(3); }  // word 3
// Word 1: the post-simulation job is running; words 2, 3 and 4: it is in its pass 1, 2 or 3.
inline WordRecord<4> kgraveraz1;
inline std::int32_t& RAVERAZ() { return kgraveraz1(1); }  // word 1
inline std::int32_t& kgraveraz1_pass1() { return kgraveraz1(2); }  // word 2
inline std::int32_t& kgraveraz1_pass2() { return kgraveraz1(3); }  // word 3
inline std::int32_t& kgraveraz1_pass3() { return kgraveraz1(4); }  // word 4

// The MA48 entry points as link-time symbols, for benchmarks that pass the library's calls
// through wrappers of their own (GNU ld's --wrap; the names are the mangled C++ names, and the
// same strings stand in bench/CMakeLists.txt).
#pragma once

#include <cstdint>
#include <span>
#include <string>

// Encodes the parameter list of MA48AG_ARGS: "iiii" for the four leading integers, "Ri" for an
// integer by reference, and 18446744073709551615 as the extent of a span of run-time length. The
// __cxx11 string ties it to libstdc++. A changed parameter type changes the symbol. It is a quoted
// literal so that a prefix such as "__wrap_" can be joined on in an asm label.
#define MA48AG_SYMBOL "_Z6MA48AGiiiiSt4spanIiLm18446744073709551615EES_IKfLm18446744073709551615EES_IKiLm18446744073709551615EES0_S0_S_IfLm18446744073709551615EEiS4_RiS6_S6_S6_S6_RNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE"
// Here JOB is a reference, hence "iiiRi" where MA48AG has "iiii".
#define MA48BG_SYMBOL "_Z6MA48BGiiiRiSt4spanIKiLm18446744073709551615EES0_IiLm18446744073709551615EES0_IKfLm18446744073709551615EES2_S0_IfLm18446744073709551615EES3_S3_S6_iS2_RNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE"
// The "b" in "iibii" is the bool TRANS.
#define MA48C_SYMBOL "_Z5MA48CiibiiSt4spanIKfLm18446744073709551615EES_IKiLm18446744073709551615EES3_S1_S3_S_IfLm18446744073709551615EES4_S4_S4_S_IiLm18446744073709551615EES5_"
// Serves both to declare and to define a wrapper, so the parameter names can be used in its body.
// Types and order must stay in step with the symbol above, because an asm label bypasses the
// compiler's own check.
#define MA48AG_ARGS                                                                                              \
  std::int32_t M, std::int32_t N, std::int32_t NE, std::int32_t JOB, std::span<std::int32_t> KEEP,                 \
      std::span<const float> CNTL, std::span<const std::int32_t> ICNTL, std::span<std::int32_t> IW,                \
      std::span<std::int32_t> INFO, std::span<float> RINFO, std::int32_t NDEBG, std::span<const std::int32_t> DEBG, \
      std::int32_t &stat1, std::int32_t &stat2, std::int32_t &stat3, std::int32_t &stat4, std::int32_t &stat5,       \
      std::string &errmes
#define MA48BG_ARGS                                                                                               \
  std::int32_t M, std::int32_t N, std::int32_t NE, std::int32_t &JOB, std::span<const std::int32_t> JCN,            \
      std::span<std::int32_t> KEEP, std::span<const float> CNTL, std::span<const std::int32_t> ICNTL,               \
      std::span<float> W, std::span<std::int32_t> IW, std::span<std::int32_t> INFO, std::span<float> RINFO,         \
      std::int32_t NDEBG, std::span<const std::int32_t> DEBG, std::string &errmes
#define MA48C_ARGS                                                                                                \
  std::int32_t M, std::int32_t N, bool TRANS, std::int32_t JOB, std::int32_t LA, std::span<const float> A,          \
      std::span<const std::int32_t> IRN, std::span<const std::int32_t> KEEP, std::span<const float> CNTL,           \
      std::span<const std::int32_t> ICNTL, std::span<float> RHS, std::span<float> X, std::span<float> ERROR,        \
      std::span<float> W, std::span<std::int32_t> IW, std::span<std::int32_t> INFO

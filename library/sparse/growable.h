// MA50AG, MA50BG, MA48AG, MA48BG: the growable forms of the MA50 and MA48 routines.
//
// The growable forms of the MA50 and MA48 routines: they work in a store given to them (the
// step solve gives the left-hand-side store of module kgmnz, solve/growable_store.h), stop when
// its room is short, have the store grown and resume where they stopped, instead of failing for
// lack of room. They share the algorithms of the plain forms (sparse/factor_core.h) and differ
// only in their growth policy.
//
// Arrays are spans indexed from 1 inside, as in sparse/sparse.h. DEBG is the debug-option array
// (kgdebg::DEBG, 400 words); NDEBG its length.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The largest length MA50AG may ask its store to grow to: what a 4-byte integer holds. Only the
// tests lower it, to reach the overflow path without a store of that size.
inline std::int64_t ma50ag_largest_length = 2147483647;

// The store the growable MA48 routines work in, in place of the A, IRN and JCN of the plain
// forms: its three arrays, its growth keeping their contents, and the settings and run totals that
// go with it.
class GrowableStore {
 public:
  virtual ~GrowableStore() = default;
  // The values (A), row numbers (IRN) and column numbers (JCN) at their allocated lengths; taken
  // again after every growth.
  virtual std::span<float> values() = 0;
  virtual std::span<std::int32_t> rows() = 0;
  virtual std::span<std::int32_t> columns() = 0;
  // Grows the arrays to at least need entries keeping their contents: dowhich "3" all three,
  // "fr" the values and rows only; withfactors 0 asks for exactly need; calledby names the
  // routine. compressnow returns 1 when compression in the analyse was turned on instead.
  virtual void grow(std::string_view calledby, std::string_view dowhich, std::int32_t withfactors,
                    std::int32_t need, std::int32_t& compressnow, std::string& errmes) = 0;
  // The compression setting of the analyse ("no ", "yes" or "few"), which a growth may change.
  virtual std::string_view compression() = 0;
  // The run totals of the CPU seconds spent growing the store and compressing in the analyse.
  virtual void add_growth_cpu(float seconds) = 0;
  virtual void add_compression_cpu(float seconds) = 0;
};

// Pivot choice of one block. HoldInt50A (58 words, word 1 the resume point) and HoldReal50A (11)
// keep the state across a stop for room (INFO(1) = 11, INFO(3) the length needed).
void MA50AG(std::int32_t M, std::int32_t N, std::int32_t NE, std::int32_t LA,
            std::span<float> AVAL, std::span<std::int32_t> IRN, std::span<std::int32_t> JCN,
            std::span<std::int32_t> IQ, std::span<const float> CNTL,
            std::span<const std::int32_t> ICNTL, std::span<std::int32_t> IP, std::int32_t& NP,
            std::span<std::int32_t> JFIRST, std::span<std::int32_t> LENR,
            std::span<std::int32_t> LASTR, std::span<std::int32_t> NEXTR,
            std::span<std::int32_t> IW, std::span<std::int32_t> IFIRST,
            std::span<std::int32_t> LENC, std::span<std::int32_t> LASTC,
            std::span<std::int32_t> NEXTC, std::span<std::int32_t> INFO, float& RINFO,
            std::int32_t unused24, std::span<const std::int32_t> DEBG,
            std::span<std::int32_t> HoldInt50A, std::span<float> HoldReal50A,
            std::string_view COMPRESSMA48A, std::int32_t NOGROW, float& CPUCOMPRESS,
            std::string& errmes);

// Factorisation of one block with a given pivot sequence. HoldInt50B (34 words: 1 resume flag,
// 33 the factor length needed, 34 the LFACT of the stopped call) and HoldReal50B (5).
void MA50BG(std::int32_t M, std::int32_t N, std::int32_t NE, std::int32_t JOB,
            std::span<const float> AVAL, std::span<const std::int32_t> IRNM,
            std::span<const std::int32_t> IPTRM, std::span<const float> CNTL,
            std::span<const std::int32_t> ICNTL, std::span<std::int32_t> IP,
            std::span<const std::int32_t> IQ, std::int32_t NP, std::int32_t LFACT,
            std::span<float> FVAL, std::span<std::int32_t> IRNF, std::span<std::int32_t> IPTRL,
            std::span<std::int32_t> IPTRU, std::span<float> W, std::span<std::int32_t> IWK,
            std::span<std::int32_t> INFO, float& RINFO, std::int32_t NDEBG,
            std::span<const std::int32_t> DEBG, std::span<std::int32_t> HoldInt50B,
            std::span<float> HoldReal50B, std::string& ERRMES);

// MA48 analyse on the store (A its values, IRN its rows, JCN its columns). The five statistics
// words receive words 1-3 of kgma48a1 and words 1-2 of kgma48a2.
void MA48AG(GrowableStore& store, std::int32_t M, std::int32_t N, std::int32_t NE,
            std::int32_t JOB, std::span<std::int32_t> KEEP, std::span<const float> CNTL,
            std::span<const std::int32_t> ICNTL, std::span<std::int32_t> IW,
            std::span<std::int32_t> INFO, std::span<float> RINFO, std::int32_t NDEBG,
            std::span<const std::int32_t> DEBG, std::int32_t& stat1, std::int32_t& stat2,
            std::int32_t& stat3, std::int32_t& stat4, std::int32_t& stat5, std::string& errmes);

// MA48 factorise on the store (values and rows in the store; JCN is the map of the analysis,
// normally the store's columns, never grown here). JOB 81 asks for JOB 1 that gives up instead of
// growing the store; the caller's JOB holds 1 afterwards.
void MA48BG(GrowableStore& store, std::int32_t M, std::int32_t N, std::int32_t NE,
            std::int32_t& JOB, std::span<const std::int32_t> JCN, std::span<std::int32_t> KEEP,
            std::span<const float> CNTL, std::span<const std::int32_t> ICNTL, std::span<float> W,
            std::span<std::int32_t> IW, std::span<std::int32_t> INFO, std::span<float> RINFO,
            std::int32_t NDEBG, std::span<const std::int32_t> DEBG, std::string& errmes);

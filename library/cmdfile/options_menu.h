// The file flags of the run and the options menu of a model program: every program option gets
// its default, the user (or the Stored-input file) switches three-letter options on and off,
// and the Command file is taken. Routines: kgipfl, kgcop.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "utilities/array.h"

// Run-wide records that the menu starts and the whole run reads. Each is declared here only.

// kgpf1: the run counters and step-solve switches, 18 four-byte words numbered from 1
// (1 KSINT, 2 NSUBINT, 3 KSTEP, 4 NSTEP, 5 NPASS, 6 KMSTSL, 7 NMSTSL, 11 CPU reports,
// 12 select variables, 13 CLOSONLY, 14 reuse pivots, 15 iterative refinement, 16 warn how well
// equations are solved, 17 USOEBC, 18 the pivot threshold U, a real kept in its 4-byte word).
// The menu sets words 2, 11, 12, 14, 15 and 16.
struct Kgpf1Record {
  std::array<std::int32_t, 18> word{};
  std::int32_t& operator()(int k) { return word[static_cast<std::size_t>(k - 1)]; }
  std::int32_t operator()(int k) const { return word[static_cast<std::size_t>(k - 1)]; }
};
inline Kgpf1Record kgpf1;
// The words of kgpf1 by name (word k is kgpf1(k)).
inline std::int32_t& KSINT() { return kgpf1(1); }     // word 1: the current subinterval
inline std::int32_t& NSUBINT() { return kgpf1(2); }   // word 2: the number of subintervals
inline std::int32_t& KSTEP() { return kgpf1(3); }     // word 3: the current step (0 preliminary)
inline std::int32_t& NSTEP() { return kgpf1(4); }     // word 4: the number of steps
inline std::int32_t& NPASS() { return kgpf1(5); }     // word 5: the number of passes
inline std::int32_t& KMSTSL() { return kgpf1(6); }    // word 6: current multi-step calculation
inline std::int32_t& NMSTSL() { return kgpf1(7); }    // word 7: multi-step calculations
inline std::int32_t& MMRLI() { return kgpf1(8); }     // word 8: record length of integer arrays
inline std::int32_t& MMRLR() { return kgpf1(9); }     // word 9: record length of real arrays
inline std::int32_t& MMRLCH() { return kgpf1(10); }   // word 10: record length of texts
inline std::int32_t& CPUREP() { return kgpf1(11); }   // word 11: report CPU times (CPU)
inline std::int32_t& SELVARS() { return kgpf1(12); }  // word 12: select XAC variables (SVX)
inline std::int32_t& CLOSONLY() { return kgpf1(13); } // word 13: no closure chosen: stop early
inline std::int32_t& REUSEPIV() { return kgpf1(14); } // word 14: reuse pivots (0 under NRP)
inline std::int32_t& ITREFINE() { return kgpf1(15); } // word 15: iterative refinement (0 under NIR)
inline std::int32_t& WARNEQS() { return kgpf1(16); }  // word 16: warn how well equations are solved
inline std::int32_t& USOEBC() { return kgpf1(17); }   // word 17: an old Equations file is reused
// The pivot threshold U of the step solve, the real held in word 18.
inline float pivot_threshold() { return std::bit_cast<float>(kgpf1(18)); }
inline void set_pivot_threshold(float u) { kgpf1(18) = std::bit_cast<std::int32_t>(u); }
// kgdspi: the Display file's page width, page length and figures after the decimal point
// (words 1 to 3 at [0] to [2]).
inline std::array<std::int32_t, 3> kgdspi{132, 58, 6};
inline std::int32_t& kgdspi_width() { return kgdspi[0]; }     // word 1: page width (characters)
inline std::int32_t& kgdspi_length() { return kgdspi[1]; }    // word 2: page length (lines)
inline std::int32_t& kgdspi_decimals() { return kgdspi[2]; }  // word 3: figures after the point
// kgdspl: the Display file's switches, words 1 to 3 at [0] to [2]: each coefficient on a new
// page (the opposite of DPN), "identical" row messages suppressed (DOI), one-dimensional arrays
// as rows (the opposite of D1C).
inline std::array<std::int32_t, 3> kgdspl{0, 0, 1};
inline std::int32_t& kgdspl_newpage() { return kgdspl[0]; }    // word 1: each on a new page
inline std::int32_t& kgdspl_allvalues() { return kgdspl[1]; }  // word 2: "identical" not said
inline std::int32_t& kgdspl_onedrow() { return kgdspl[2]; }    // word 3: 1-dimensional as rows
// kgchel: the check-on-read choices, one letter each for sets, elements, coefficients and exact
// matches ("wynn" by default).
inline std::string kgchel = "wynn";
inline char& kgchel_sets() { return kgchel[0]; }          // letter 1: sets
inline char& kgchel_elements() { return kgchel[1]; }      // letter 2: elements
inline char& kgchel_coefficients() { return kgchel[2]; }  // letter 3: coefficients
inline char& kgchel_exact() { return kgchel[3]; }         // letter 4: exact matches (y or n)

// Fields of the model's run-time module that the menu owns: the figures of accuracy asked for
// (RQF, 0 = the default test) and the two settings it puts to 1 and 0 on entry.
namespace dvinc1 {
inline std::int32_t reqf = 0;
inline std::int32_t ascpv = 1;
inline std::int32_t scpvoc = 0;
}  // namespace dvinc1

// The program options that belong to the main program and are passed to the menu.
struct KgProgramOptions {
  std::int32_t keepzero1 = 0;
  std::int32_t keepzero2 = 0;
  std::int32_t iscmdf = 0;
  std::int32_t cmfunit = 0;
  std::int32_t noeltlab = 0;
  std::int32_t dwsdisp = 0;
  std::int32_t dwsterm = 0;
  std::string twcorder = "row";
  std::int32_t neweqfile = 0;
  std::int32_t noeqns = 0;
  std::int32_t nodisp = 0;
  std::int32_t nowrite = 0;
  std::int32_t noupdate = 0;
  std::int32_t nosim = 0;
  char eaach = ' ';
  std::int32_t usema48 = 1;
  std::int32_t templog = 1;
  std::int32_t keeptemplog = 0;
  std::int32_t noassert = 0;
  std::int32_t newton = 0;
  std::int32_t saveupdinit = 0;
};

// The 29 unit numbers of the run's result and work files and their 29 flags (open flags, and
// words 20 to 22 the completion flags of the new Equations, Solution and Extrapolation Accuracy
// files); word k at [k-1].
inline std::array<std::int32_t, 29> kgun1{};
inline std::array<std::int32_t, 29> kglg1{};
// The words of kgun1 by the description each unit is taken with.
inline std::int32_t& kgun1_eqsun() { return kgun1[0]; } // word 1: the Equations file
inline std::int32_t& kgun1_nofile2() { return kgun1[1]; } // word 2: no file (-1)
inline std::int32_t& kgun1_dspun() { return kgun1[2]; } // word 3: the Display file
inline std::int32_t& kgun1_nofile4() { return kgun1[3]; } // word 4: no file (-1)
inline std::int32_t& kgun1_bcvun() { return kgun1[4]; } // word 5: the existing SLC file
inline std::int32_t& kgun1_rdun() { return kgun1[5]; } // word 6: data files are read on it
inline std::int32_t& kgun1_wrun() { return kgun1[6]; } // word 7: data files are written on it
inline std::int32_t& kgun1_axsun() { return kgun1[7]; } // word 8: the Auxiliary Statement file
inline std::int32_t& kgun1_axtun() { return kgun1[8]; } // word 9: the Auxiliary Table file
inline std::int32_t& kgun1_cwkun() { return kgun1[9]; } // word 10: the CWK work file
inline std::int32_t& kgun1_swkun() { return kgun1[10]; } // word 11: the SWK (shock) work file
inline std::int32_t& kgun1_slnun() { return kgun1[11]; } // word 12: the Solution file
inline std::int32_t& kgun1_ewkun() { return kgun1[12]; } // word 13: the EWK work file
inline std::int32_t& kgun1_envun() { return kgun1[13]; } // word 14: the Environment file
inline std::int32_t& kgun1_shun() { return kgun1[14]; } // word 15: the shock file
inline std::int32_t& kgun1_uwun() { return kgun1[15]; } // word 16: the UWK work file
inline std::int32_t& kgun1_dwkun() { return kgun1[16]; } // word 17: the Data Work file
inline std::int32_t& kgun1_slxun() { return kgun1[17]; } // word 18: the Extrapolation Accuracy file
inline std::int32_t& kgun1_uxun1() { return kgun1[18]; } // word 19: version 5 of the data files
inline std::int32_t& kgun1_uxun2() { return kgun1[19]; } // word 20: version 6 of the data files
inline std::int32_t& kgun1_uxun3() { return kgun1[20]; } // word 21: version 7 of the data files
inline std::int32_t& kgun1_uxun4() { return kgun1[21]; } // word 22: other data-file versions
inline std::int32_t& kgun1_iwkun() { return kgun1[22]; } // word 23: the IWK (interval) work file
inline std::int32_t& kgun1_luun() { return kgun1[23]; } // word 24: the LU file
inline std::int32_t& kgun1_pwkun() { return kgun1[24]; } // word 25: the PWK (pivot) work file
inline std::int32_t& kgun1_exsun() { return kgun1[25]; } // word 26: the extra-statement work file
inline std::int32_t& kgun1_sbtun() { return kgun1[26]; } // word 27: the SBT (subtotals) file
inline std::int32_t& kgun1_pnsun() { return kgun1[27]; } // word 28: the PNS work file
inline std::int32_t& kgun1_ensun() { return kgun1[28]; } // word 29: the ENS work file
// The words of kglg1 by what they record (words 12, 13, 23 and 24 are not used).
inline std::int32_t& kglg1_axs_open() { return kglg1[0]; } // word 1: Auxiliary Statement file open
inline std::int32_t& kglg1_axt_open() { return kglg1[1]; } // word 2: Auxiliary Table file open
inline std::int32_t& kglg1_bcv_open() { return kglg1[2]; } // word 3: existing SLC file open
inline std::int32_t& kglg1_cwk_open() { return kglg1[3]; } // word 4: CWK work file open
inline std::int32_t& kglg1_dsp_open() { return kglg1[4]; } // word 5: Display file open
inline std::int32_t& kglg1_dwk_open() { return kglg1[5]; } // word 6: Data Work file open
inline std::int32_t& kglg1_eqs_open() { return kglg1[6]; } // word 7: Equations file open
inline std::int32_t& kglg1_ewk_open() { return kglg1[7]; } // word 8: EWK work file open
inline std::int32_t& kglg1_iwk_open() { return kglg1[8]; } // word 9: IWK work file open
inline std::int32_t& kglg1_sln_open() { return kglg1[9]; } // word 10: Solution file open
inline std::int32_t& kglg1_slx_open() { return kglg1[10]; } // word 11: XAC file open
inline std::int32_t& kglg1_swk_open() { return kglg1[13]; } // word 14: SWK work file open
inline std::int32_t& kglg1_uwk_open() { return kglg1[14]; } // word 15: UWK work file open
inline std::int32_t& kglg1_env_open() { return kglg1[15]; } // word 16: Environment file open
inline std::int32_t& kglg1_lu_open() { return kglg1[16]; } // word 17: new LU file open
inline std::int32_t& kglg1_iwk_values() { return kglg1[17]; } // word 18: base values on IWK file
inline std::int32_t& kglg1_dsp_headed() { return kglg1[18]; } // word 19: Display file headed
inline std::int32_t& kglg1_eqs_done() { return kglg1[19]; } // word 20: Equations file complete
inline std::int32_t& kglg1_sln_done() { return kglg1[20]; } // word 21: Solution file complete
inline std::int32_t& kglg1_slx_done() { return kglg1[21]; } // word 22: XAC file complete
inline std::int32_t& kglg1_pwk_open() { return kglg1[24]; } // word 25: PWK work file open
inline std::int32_t& kglg1_exs_open() { return kglg1[25]; } // word 26: extra-statement file open
inline std::int32_t& kglg1_sbt_open() { return kglg1[26]; } // word 27: SBT file open
inline std::int32_t& kglg1_pns_open() { return kglg1[27]; } // word 28: PNS work file open
inline std::int32_t& kglg1_ens_open() { return kglg1[28]; } // word 29: ENS work file open
// Marks every result and work file as neither open nor completed.
void kgipfl();

void kgcop(std::string_view caller, KgProgramOptions& opts, std::string_view identification,
           std::int32_t ndebg, OvArray<std::int32_t, 1>& debg, std::string& errmes);

// The other stacks of the expression machinery, beside the value- and operator-element stacks of
// klstack.h: klstack::klaopk, klavtk, klamok, klaink, klanck and kldvik::klafsk, klafskklrwof;
// and the stacks that the model programs never allocate: klstack::klaxvk, klavnk, klalbk and
// kldvik::klafxk, kladvk, klagic, klagrc, klagin, klagop.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace klstack {
// Operators: name (6 characters) and the number of operator elements that belong to it.
inline std::vector<std::string> opsk;
inline std::vector<std::int32_t> oelsk;
inline std::int32_t mmopsk = 0, tpopsk = 0;
// Kept with the operators for the code generator; the model programs never read them: a
// 1-character and an integer array, and an integer array of two entries per operator.
inline std::vector<std::string> opskch;
inline std::vector<std::int32_t> opskin, opskpr;
// Value types: type letter, elements spanned, and the rewriter's two codes (1 and 4 characters).
inline std::vector<std::string> vtsk, ecsk, eisk;
inline std::vector<std::int32_t> velsk;
inline std::int32_t mmvtsk = 0, tpvtsk = 0;
inline std::vector<std::int32_t> vtskin;  // kept for the code generator, never read here
// Modes of the open constructs (1 character).
inline std::vector<std::string> mosk;
inline std::int32_t mmmosk = 0, tpmosk = 0;
// Indices in scope and their sets.
inline std::vector<std::int32_t> stnisk, innisk;
inline std::int32_t mminsk = 0;
// Kept with the indices for the code generator, never read here (12-character texts).
inline std::vector<std::int32_t> inskin;
inline std::vector<std::string> inskn1, inskn2;
// Saved set numbers, pushed in pairs.
inline std::vector<std::int32_t> ncsk;
inline std::int32_t mmncsk = 0, tpncsk = 0;

// "p" allocates (refused when allocated already); "d" grows keeping entries 1..old size, at
// `fallback` entries when `size` cannot be had. A failed growth leaves the stack as it was.
void klaopk(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes);
void klavtk(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes);
void klamok(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes);
void klaink(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes);
void klanck(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes);
bool mosk_allocated();

// Stacks with the same protocol that the model programs never allocate.
inline std::vector<std::string> xvesk;  // 4 characters
inline std::int32_t mxvesk = 0;
inline std::vector<std::int32_t> vnsk;
inline std::int32_t mmvnsk = 0;
inline std::vector<std::int32_t> xlbsk, xlbsklgno;
inline std::int32_t mmlbsk = 0;
void klaxvk(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes);
void klavnk(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes);
void klalbk(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes);
}  // namespace klstack

namespace kldvik {
inline std::vector<std::string> fnsk;  // 12 characters
inline std::int32_t mmfsk = 0, tpfsk = 0;
inline std::vector<std::int32_t> fnskin;  // kept for the code generator, never read here
inline std::vector<std::string> fnskklrwof, fnvtskklrwof;  // 12 and 1 characters
inline std::vector<std::int32_t> fnnaskklrwof;
inline std::int32_t mmfskklrwof = 0, tpfskklrwof = 0;
inline bool doingcode = false;

void klafsk(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes);
void klafskklrwof(std::string_view action, std::int32_t size, std::int32_t fallback,
                  std::string& errmes);

// Stacks with the same protocol that the model programs never allocate. dvic, dvrc, dvint and
// dvop are these stacks' own, not the interpreter's code arrays of the same names (dvinc1b).
inline std::vector<std::string> fnvtsk;  // 1 character
inline std::vector<std::int32_t> fnrssk, fnlnsk;
inline std::int32_t mmfxsk = 0;
inline std::vector<std::string> dvvtsk;  // 1 character
inline std::vector<std::int32_t> dvrssk, dvlnsk;
inline std::int32_t mmdvsk = 0;
inline std::vector<std::string> dvic, dvrc;  // 20 characters
inline std::int32_t mmdvic = 0, mmdvrc = 0;
inline std::vector<std::int32_t> dvint;
inline std::int32_t mmdvin = 0;
inline std::vector<std::string> dvop;  // 2 characters
inline std::int32_t mmdvop = 0;
void klafxk(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes);
void kladvk(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes);
void klagic(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes);
void klagrc(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes);
void klagin(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes);
void klagop(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes);
}  // namespace kldvik

namespace parser_stacks {
// Test hook: allocations of more entries than this fail (0: no limit).
inline std::int64_t entry_limit = 0;
// Whether each stack has been allocated ("p"), for the refusal of a second allocation.
inline bool opsk_present = false, vtsk_present = false, mosk_present = false, insk_present = false,
            ncsk_present = false, fnsk_present = false, fnklrwof_present = false;
inline bool xvesk_present = false, vnsk_present = false, lbsk_present = false,
            fxsk_present = false, dvsk_present = false, dvic_present = false,
            dvrc_present = false, dvin_present = false, dvop_present = false;
}  // namespace parser_stacks

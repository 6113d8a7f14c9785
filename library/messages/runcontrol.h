// The run-control string and integers: one character per run-wide setting in `ovrun::OVRCON`, 50
// integers (units, counters, version and date) in `ovruni`, and the accessors through which every
// other routine reads and changes them. Start-up fills both before anything else runs.
//
// Flags are 4-byte integers: zero is false, anything else true; getters answer 1 for true.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ovrun {
// 128 characters, position k is OVRCON[k - 1]. "?" everywhere until start-up sets the positions.
inline std::string OVRCON = std::string(128, '?');
}  // namespace ovrun

// The 50 integers, numbered from 1; -1 until start-up has set them.
struct OvruniRecord {
  std::array<std::int32_t, 50> word = [] {
    std::array<std::int32_t, 50> w{};
    w.fill(-1);
    return w;
  }();
  std::int32_t& operator()(int k) { return word[static_cast<std::size_t>(k - 1)]; }
  std::int32_t operator()(int k) const { return word[static_cast<std::size_t>(k - 1)]; }
};
inline OvruniRecord ovruni;

// Word numbers of `ovruni` that have a meaning.
namespace ovruniw {
inline constexpr int sti_unit = 1;           // Stored-input file (position 9 "u" or "a")
inline constexpr int sif_unit = 2;           // file on which answers are stored (position 11)
inline constexpr int log_unit = 3;           // LOG file (position 19 "b" or "l")
inline constexpr int warnings = 4;           // warnings issued in the run
inline constexpr int report_unit = 5;        // report file (position 23)
inline constexpr int delete_ok_unit = 6;     // file to delete at an end without error; -1000 none
inline constexpr int delete_error_unit = 7;  // file to delete at an end with error; -1000 none
inline constexpr int release = 14;           // release integer of the library
inline constexpr int program_version = 15;   // program version integer
inline constexpr int start_day = 49;         // day number of the run's start date
inline constexpr int start_year = 50;        // year of the run's start date
}  // namespace ovruniw

// Position 1: "r" recovery, "n" non-recovery.
void ovsrec(std::int32_t l, std::string& errmes);
void ovrec(std::int32_t& l, std::string& errmes);
// Position 2: a one-character mark.
void ovsapn(std::string_view c);
void ovapn(std::string& c);
// Position 3: "c" / "n"; nothing reads it.
void ovsscc(std::int32_t l, std::string& errmes);
// Position 5: "f" full prompts, "b" brief prompts.
void ovsfpr(std::int32_t l, std::string& errmes);
void ovfprt(std::int32_t& l, std::string& errmes);
// Position 7: input from a Command file.
void ovscmf(std::int32_t l, std::string& errmes);
void ovcmdf(std::int32_t& l, std::string& errmes);
// Position 8: "s" silent terminal to the end, "n" not.
void ovssil(std::int32_t l, std::string& errmes);
void ovsil(std::int32_t& l, std::string& errmes);
// Position 9 and word 1: Stored-input state "u", "a" or "n" (getter: `ovtlf` of the conversion
// routines reads position 10; `ovclf` position 12).
void ovssti(char c, std::int32_t u, std::string& errmes);
void ovsti(char& c, std::int32_t& u, std::string& errmes);
// Position 10: translate sequential binary files of the other record layout.
void ovstlf(std::int32_t l, std::string& errmes);
// Position 11 and word 2: answers being stored on a file.
void ovssif(std::int32_t l, std::int32_t u, std::string& errmes);
void ovsif(std::int32_t& l, std::int32_t& u, std::string& errmes);
// Position 12: "y" convert, "Y" convert and report, "n" no conversion.
void ovsclf(std::int32_t l1, std::int32_t l2, std::string& errmes);
// Position 13: echo of header-array reads and writes, "on", "off" or "local". The text given to
// `ovseha` must be shorter than 6 characters; `oveha` needs a text of exactly 5.
void ovseha(std::string_view eha, std::string& errmes);
void oveha(std::string& eha, std::string& errmes);
// Position 15: echo each file opening.
void ovsefo(std::int32_t l, std::string& errmes);
void ovefo(std::int32_t& l, std::string& errmes);
// Position 17: echo creation information of opened header-array files.
void ovseci(std::int32_t l, std::string& errmes);
void oveci(std::int32_t& l, std::string& errmes);
// Position 19 and word 3: log routing "b", "l" or "n".
void ovslog(std::int32_t l, std::int32_t u, char outch, std::string& errmes);
void ovlog(char& outch, std::int32_t& u, std::string& errmes);
// Positions 20/22, words 6/7: files to delete at the end of the run. ACTION "so", "se" set
// (L true names the file, L false clears it); "?o", "?e" ask.
void ovdfro(std::string_view action, std::int32_t& l, std::int32_t& u, std::string& name,
            std::string& errmes);
void ovdfro(std::string_view action, std::int32_t l, std::int32_t u, std::string_view name,
            std::string& errmes);
// Position 21: the stop routine is running.
void ovsstp(std::int32_t l);
void ovistp(std::int32_t& l);
// Position 23 and word 5: a report file is open.
void ovsrpt(std::int32_t l, std::int32_t u, std::string& errmes);
void ovrpt(std::int32_t& l, std::int32_t& u, std::string& errmes);
// Position 25: a write error has been reported; nothing reads it.
void ovswer(std::int32_t l, std::string& errmes);
// Positions 31-38: program name, upper case.
void ovsprn(std::string_view name, std::string& errmes);
void ovprn(std::string& name);
// Word 15: program version (1 while it is negative).
void ovspvi(std::int32_t n);
void ovpvi(std::int32_t& n, std::string& errmes);
// Word 4: warning counter. ACTION "st" sets, "in" adds, "hm" answers the count in N.
void ovwrn(std::string_view action, std::int32_t& n);
void ovwrn(std::string_view action, const std::int32_t& n);
// Input-line slots: KIND "n" the terminal, any other letter the Stored-input file. ACTION "s"
// remembers CH's first character with LINE and POS, "i" counts a line and answers the count, "?"
// answers everything, "L" the count only, "b" clears both slots.
void ovstil(char action, char kind, std::string& ch, std::int32_t& line, std::int32_t& pos,
            std::int32_t& count, std::string& errmes);
// Takes one integer and does nothing.
void ovclog(std::int32_t n);

// The parser state the statement parsers share (klsdec, pflgl, units1), the statement context
// every parser routine passes on, and the recorders of the position and of errors: klssrp,
// klsse2, klsme2, klsmcv, klsay, syntax_error, semantic_error, command_statement.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace klsdec {
// Reader position: rdcpos is the last character handed out (an index of ovcm::cmch for extra
// statements); rdlno, rdlin and rdlen serve the generator's line reader only.
inline std::int32_t rdlno = 0;
inline std::string rdlin(255, ' ');
inline std::int32_t rdlen = 0;
inline std::int32_t rdcpos = 0;
// The saved restart position.
inline bool stok = false;
inline std::int32_t stlno = 0;
inline std::string stlin(255, ' ');
inline std::int32_t stlen = 0;
inline std::int32_t stcpos = 0;
inline std::int32_t nsyer = 0, nsmer = 0;
inline bool ovok = true;    // the current statement is free of errors so far
inline bool ovsyok = true;  // ... of syntax errors
inline std::int32_t rqszub = 0;
inline std::string dfraveraz = "n";
inline std::string currentraveraz = "n";
}  // namespace klsdec

// Parser flags, word k at [k-1].
inline std::array<std::int32_t, 20> pflgl{};
inline constexpr std::size_t pflgl_semchk = 3;    // semantic checks on
inline constexpr std::size_t pflgl_record = 8;    // token records are written while on
inline constexpr std::size_t pflgl_lineunit = 12; // the generator's line-reader unit

// Word 1: the subset relations the subset-chain searches of the code records cover.
inline std::array<std::int32_t, 1> nssbfi{};
// Word 1 set and word 2 clear for the extra statements.
inline std::array<std::int32_t, 2> dvl1{};

// Parser units, word k at [k-1].
inline std::array<std::int32_t, 12> units1{};
inline constexpr std::size_t units1_message = 2;  // explanations besides the terminal
inline constexpr std::size_t units1_token = 3;    // 0: token records kept in memory
inline constexpr std::size_t units1_element = 10; // direct-access element-name file

inline bool semchk_on() { return pflgl[pflgl_semchk] != 0; }
inline std::int32_t parser_message_unit() { return units1[units1_message]; }

// The statement being parsed: the Command file's statement table and character store (ovcm),
// the statement's number and the index of its last character, and the extra-statement flag.
struct StatementContext {
  std::int32_t mmcm = 0;
  const std::vector<std::int32_t>* cmst = nullptr;
  const std::vector<std::int32_t>* cmen = nullptr;
  std::int32_t stno = 0;
  std::int32_t mmcmch = 0;
  std::string_view cmch;
  std::int32_t last = 0;
  bool extra = true;
};

// Statement stno of the Command file held in memory (ovcm), ending at its ";".
StatementContext command_statement(std::int32_t stno);

void klssrp(std::string& errmes);
// A syntax (klsse2) or semantic (klsme2) error of the statement near character pos of cmch: the
// statement is shown, the count raised and the statement marked as failed.
void klsse2(std::int32_t lineno, std::int32_t pos, const StatementContext& ctx,
            std::string& errmes);
void klsme2(std::int32_t lineno, std::int32_t pos, const StatementContext& ctx,
            std::string& errmes);

// Looks a name up (case ignored) among the coefficients, then the variables: kind "c" with the
// coefficient's number and RaveRaz flag, "v" with the variable's number, or found 0, kind blank.
void klsmcv(std::string_view name, std::int32_t& found, std::string& kind, std::int32_t& number,
            std::int32_t mmncs, std::int32_t numcs, std::span<const std::string> csnam,
            std::int32_t mmnvc, std::int32_t numvc, std::span<const std::string> vcnam,
            std::string& raveraz, std::string& errmes);

// A parser's explanation of an error, to the terminal, the log and the message unit; the
// character values fill "%s"/"%t" and the integers "%i" in order.
void klsay(std::string_view s1, std::string_view s2, std::string_view c1, std::string_view c2,
           std::int32_t i1, std::int32_t i2, std::string& errmes);
// An error recorded at pos and explained (klsse2 or klsme2, then klsay).
void syntax_error(std::int32_t pos, const StatementContext& ctx, std::string_view s1,
                  std::string_view s2, std::string_view c1, std::string_view c2, std::int32_t i1,
                  std::int32_t i2, std::string& errmes);
void semantic_error(std::int32_t pos, const StatementContext& ctx, std::string_view s1,
                    std::string_view s2, std::string_view c1, std::string_view c2,
                    std::int32_t i1, std::int32_t i2, std::string& errmes);
// The significant part of a token's text (length characters of the buffer).
inline std::string_view token_text(const std::string& text, std::int32_t length) {
  return std::string_view(text).substr(0, static_cast<std::size_t>(length));
}

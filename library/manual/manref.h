// Manual references after messages: manreftt, manrefr2l, ovimanrefs, ovfindmanrefid,
// ovwhichmanref; and the variables of module ovmanref.
#pragma once

#if ORVANTA_OLDER_RELEASE
// The older release has no manual tables: its references are the callers' older-form texts.
#include "older/plain_references.h"
#else

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "utilities/array.h"

namespace ovmanref {

namespace detail {
// A column of 2000 texts of the given width holding NUL bytes, as at program start.
inline OvArray<std::string, 1> nul_column(std::size_t width) {
  OvArray<std::string, 1> a(2000);
  a.fill(std::string(width, '\0'));
  return a;
}
}  // namespace detail

inline constexpr std::int32_t maxmanref = 2000;
inline constexpr std::int32_t defaultmaxll = 79;
inline constexpr std::int32_t mmlenpstring = 17;

// References in the new form; off, the caller's older-form text is printed instead.
inline bool use_ovmanref = true;
// The reference ends with "[TopicID:<identifier>]".
inline bool ovmanref_writetopicid = true;
// The tables have been loaded (never reset).
inline bool ovrefinitialised = false;

// The built-in table, rows 1..nmanref.
inline std::int32_t nmanref = 0;
inline OvArray<std::string, 1> manref_id = detail::nul_column(20);
inline OvArray<std::string, 1> manref_sectionno = detail::nul_column(12);
inline OvArray<std::string, 1> manref_text = detail::nul_column(70);
inline std::int32_t manref_creation_date = 0;
inline std::string mr_cd_pstring = std::string(17, '\0');
inline std::int32_t len_mr_cd_pstring = 0;

// The local manual index, when one was found and read.
inline bool havehtmmanrefs = false;
inline std::int32_t htm_nmanref = 0;
inline OvArray<std::string, 1> htm_manref_id = detail::nul_column(20);
inline OvArray<std::string, 1> htm_manref_sectionno = detail::nul_column(12);
inline OvArray<std::string, 1> htm_manref_text = detail::nul_column(70);
inline std::int32_t htm_manref_creation_date = 0;
inline std::string htm_mr_cd_pstring = std::string(17, '\0');
inline std::int32_t len_htm_mr_cd_pstring = 0;
inline std::string fullnameovhtmmanfile = std::string(260, '\0');
inline std::int32_t lenfullnameovhtm = 0;
// Field widths named in the index's header line; the rows' columns do not depend on them.
inline std::int32_t htm_manref_id_fwidth = 0;
inline std::int32_t htm_manref_sectionno_fwidth = 0;
inline std::int32_t htm_manref_text_fwidth = 0;

// Prints the reference of TopicID after the caller's message (OldManRef when references are off).
void manreftt(std::string_view topicid, std::string_view oldmanref, std::string& errmes);

// The reference as two lines of at most reqmaxll (0: 79) characters, without version notes.
// The two texts keep their length on entry as their declared length (empty: 79).
void manrefr2l(std::string_view topicid, std::string_view oldmanref, std::int32_t reqmaxll,
               std::int32_t indent1, std::string& manrefmess1, std::int32_t& lenmanrefmess1,
               std::int32_t indent2, std::string& manrefmess2, std::int32_t& lenmanrefmess2,
               std::string& errmes);

// Loads the built-in table and looks once for the local manual index.
void ovimanrefs(std::string& errmes);

// The first row of the built-in table holding TopicID.
void ovfindmanrefid(std::string_view topicid, std::int32_t& row, std::string& errmes);

// The section number (12) and title (70) to print for TopicID, and the note lines (each of
// the length of notes[0]) when the reference may not match the user's copy of the manual.
void ovwhichmanref(std::string_view topicid, std::string& sectionno, std::string& title,
                   std::int32_t& warnnotes, std::int32_t nnotes, std::span<std::string> notes,
                   std::string& errmes);

}  // namespace ovmanref

#endif  // ORVANTA_OLDER_RELEASE

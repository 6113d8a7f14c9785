// Manual references after messages: loading the tables, looking up a topic, choosing between
// the built-in table and the local manual index with their version notes, and the two entry
// points that print the reference or hand it back as two lines.
#include "manual/manref.h"

#include <algorithm>

#include "manual/local_index.h"
#include "manual/ovref1.h"
#include "manual/ref_layout.h"
#include "messages/messages.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"
#include "utilities/strings.h"


namespace ovmanref {

namespace {

// Both entry points, manreftt and manrefr2l, first test use_ovmanref; when it is false they pass
// on the caller's old reference string and touch no table. Otherwise initialise has ovimanrefs
// fill the shared columns, dates and printable dates, ovwhichmanref picks section, title and notes
// from them, and ovfmtmrtts lays out one or two lines. The tables must be loaded before a lookup,
// because the searches run over the shared counts and columns. Errors travel in errmes, which is
// tested after a call that can set it, so that no later step works on half-set values.
std::string digits_of(std::int32_t value, std::string& errmes) {
  std::string text;
  std::int32_t count = 0;
  ovpitc(value, text, count, errmes);
  return text.substr(0, static_cast<std::size_t>(std::max(count, 0)));
}

// The tables are loaded once, on the first reference of the run; a failed load is tried again
// at the next one.
bool initialise(std::string_view name, std::string& errmes) {
  if (ovrefinitialised) return true;
  ovimanrefs(errmes);
  // The failure is passed to peret here under the entry point's own name, so a caller that gets
  // false just returns.
  if (failed(errmes)) {
    peret(name, errmes);
    return false;
  }
  ovrefinitialised = true;
  return true;
}

// Cuts a blank-filled buffer to the length kept beside it. A negative n gives an empty string, and
// an n beyond the end gives the whole text.
std::string used(std::string_view s, std::int32_t n) {
  return std::string(s.substr(0, std::min<std::size_t>(s.size(), static_cast<std::size_t>(std::max(n, 0)))));
}

}  // namespace

// The order matters: the count is checked before it serves as an index into the columns, and the
// built-in table is complete before the local index is looked for.
void ovimanrefs(std::string& errmes) {
  getnhelpid(nmanref);
  if (nmanref < 1 || nmanref > maxmanref) {
    const std::string n = digits_of(nmanref, errmes);
    if (failed(errmes)) return peret("OVIOVMANREFS", errmes);
    return raise_internal("OVIOVMANREFS", "E-Bad NManRef value: " + n, errmes);
  }
  gethelpdate(manref_creation_date);
  // Adding 1000000 to a yyyymmdd number moves it on by 100 years, so the range is 20110101 to
  // 21110101.
  if (manref_creation_date < 20110101 || manref_creation_date > 20110101 + 1000000) {
    const std::string d = digits_of(manref_creation_date, errmes);
    if (failed(errmes)) return peret("OVIOVMANREFS", errmes);
    return raise_internal("OVIOVMANREFS", "E-Bad ManRef_Creation_Date value: " + d, errmes);
  }
  // Made once, ahead of the fills, for use in the three messages below.
  const std::string n = digits_of(nmanref, errmes);
  if (failed(errmes)) return peret("OVIOVMANREFS", errmes);
  // The columns start as NUL bytes, so a fill that wrote fewer rows than counted shows here.
  auto filled = [&](const OvArray<std::string, 1>& column) {
    // Blanks pass this test; an element that is empty or starts with a NUL does not.
    const std::string& last = column(nmanref);
    return !last.empty() && last[0] != '\0';
  };
  setmanref_id(manref_id, nmanref);
  if (!filled(manref_id))
    return raise_internal("OVIOVMANREFS", "E-ManRef_ID(" + n + ") is NULL", errmes);
  setmanref_sectionno(manref_sectionno, nmanref);
  if (!filled(manref_sectionno))
    return raise_internal("OVIOVMANREFS", "E-ManRef_SectionNo(" + n + ") is NULL", errmes);
  setmanref_text(manref_text, nmanref);
  if (!filled(manref_text))
    return raise_internal("OVIOVMANREFS", "E-ManRef_Text(" + n + ") is NULL", errmes);
  mr_cd_pstring.assign(static_cast<std::size_t>(mmlenpstring), ' ');
  ovmrcdps(manref_creation_date, mr_cd_pstring, len_mr_cd_pstring, errmes);
  if (failed(errmes)) return peret("OVIOVMANREFS", errmes);

  // Cleared before the search, so that a load that fails or finds no index never leaves the flag
  // set from before.
  havehtmmanrefs = false;
  std::int32_t found = 0;
  ovreadhtmmanrefs(found, errmes);
  if (failed(errmes)) return peret("OVIOVMANREFS", errmes);
  // A found of 0 is no error: the index is absent or was reported as damaged, and references then
  // come from the built-in table alone.
  if (found == 1) {
    havehtmmanrefs = true;
    htm_mr_cd_pstring.assign(static_cast<std::size_t>(mmlenpstring), ' ');
    ovmrcdps(htm_manref_creation_date, htm_mr_cd_pstring, len_htm_mr_cd_pstring, errmes);
    if (failed(errmes)) return peret("OVIOVMANREFS", errmes);
  }
}

// Both sides are trimmed because the column's values are blank-padded to 20. The first match wins,
// and row keeps its old value when the search fails.
void ovfindmanrefid(std::string_view topicid, std::int32_t& row, std::string& errmes) {
  const std::string want = trim(topicid);
  for (std::int32_t k = 1; k <= nmanref; ++k) {
    if (trim(manref_id(k)) == want) {
      row = k;
      return;
    }
  }
  raise_internal("OVFindManRefID", "E-ManRef identifier not found:" + want, errmes);
}

// Chooses among the built-in table, an index of the same date and an index of another date.
// sectionno and title come back padded to 12 and 70; warnnotes is 1 only when the caller has
// version notes to show.
void ovwhichmanref(std::string_view topicid, std::string& sectionno, std::string& title,
                   std::int32_t& warnnotes, std::int32_t nnotes, std::span<std::string> notes,
                   std::string& errmes) {
  if (!use_ovmanref) return raise_internal("OVWhichManRef", "E-USE_OVMANREF is FALSE", errmes);
  warnnotes = 0;
  // The smaller of the span's size and nnotes, with a negative nnotes taken as 0, bounds each
  // write to notes.
  const std::size_t nlines = std::min(notes.size(), static_cast<std::size_t>(std::max(nnotes, 0)));
  // The first element sets the width for all lines; without one, or with an empty one, it is 80.
  const std::size_t width = notes.empty() || notes[0].empty() ? 80 : notes[0].size();
  for (std::size_t k = 0; k < nlines; ++k) notes[k] = std::string(width, ' ');
  // Lines count from 1, and a line beyond nlines is dropped without an error, so a short array
  // gets the beginning of the note.
  auto note = [&](std::size_t line, const std::string& text) {
    if (line <= nlines) notes[line - 1] = pad(text, width);
  };

  std::int32_t b = 0;
  // The topic must be in the built-in table even when the local index ends up supplying the text,
  // since row b is also needed for the title comparison and as the fallback.
  ovfindmanrefid(topicid, b, errmes);
  if (failed(errmes)) return peret("OVWhichManRef", errmes);
  const std::string builtdate = used(mr_cd_pstring, len_mr_cd_pstring);
  const std::string archive = manual_url(true);
  auto from_builtin = [&] {
    sectionno = pad(manref_sectionno(b), 12);
    title = pad(manref_text(b), 70);
  };

  // Without a local index the built-in reference is still given, with a note naming the date it
  // belongs to.
  if (!havehtmmanrefs) {
    from_builtin();
    warnnotes = 1;
    note(1, "  The reference given above is for the version of OVMANUAL.HTM dated");
    note(2, "  " + builtdate + ". A local copy of OVMANUAL.HTM was not found. Download");
    note(3, "  the appropriate version at:");
    note(4, "    " + archive + ".");
    return;
  }
  // With equal dates the reference holds for the local manual, so this branch leaves warnnotes at
  // 0.
  if (htm_manref_creation_date == manref_creation_date) {
    // Looked up by identifier, so that a reordered or shorter index never names a wrong section.
    const std::int32_t h = htm_row_of(topicid);
    // A topic absent from the index is no failure here, because the built-in entry has the same
    // date.
    if (h == 0) {
      from_builtin();
    } else {
      sectionno = pad(htm_manref_sectionno(h), 12);
      title = pad(htm_manref_text(h), 70);
    }
    return;
  }
  // An index of another date must hold the identifier.
  std::int32_t h = 0;
  // Unlike htm_row_of above, this search raises an error when the topic is absent.
  ovfindhtmmanrefid(topicid, h, errmes);
  if (failed(errmes)) return peret("OVWhichManRef", errmes);
  bool same = false;
  // An unchanged title is taken to mean the topic has only moved. If the built-in table has it at
  // 26.5 and the local index at 27.1, the reader gets 27.1, the number in the local manual, and no
  // note.
  icceq2(manref_text(b), htm_manref_text(h), same, errmes);
  if (failed(errmes)) return peret("OVWhichManRef", errmes);
  if (same) {
    sectionno = pad(htm_manref_sectionno(h), 12);
    title = pad(manref_text(b), 70);
    return;
  }
  // The titles differ, so the local section may cover something else. The built-in entry is given,
  // and the note names both dates and the local file.
  from_builtin();
  warnnotes = 1;
  note(1, "  The reference given above is for the version of OVMANUAL.HTM dated");
  note(2, "  " + builtdate + ". The local file");
  note(3, "    " + used(fullnameovhtmmanfile, lenfullnameovhtm));
  note(4, "  is dated " + used(htm_mr_cd_pstring, len_htm_mr_cd_pstring) +
              " and may be significantly different at the");
  note(5, "  given reference. Download the appropriate version at:");
  note(6, "    " + archive + ".");
}

// Prints the reference through ovto1, one call for each line: the reference, its second line if
// there is one, then the notes.
void manreftt(std::string_view topicid, std::string_view oldmanref, std::string& errmes) {
  if (!use_ovmanref) {
    const std::int32_t n = klsll(oldmanref);
    if (n > 79)
      return raise_internal("MANREFTT", "E-Old manual reference string too long", errmes);
    ovto1("%t", "  " + used(oldmanref, n), 0, errmes);
    if (failed(errmes)) return peret("MANREFTT", errmes);
    return;
  }
  if (!initialise("MANREFTT", errmes)) return;
  std::string sectionno(12, ' '), title(70, ' ');
  std::int32_t warnnotes = 0;
  // Ten lines leave room for the longest note, which has six; those not written stay blank and are
  // skipped when printing.
  std::vector<std::string> notes(10, std::string(80, ' '));
  ovwhichmanref(topicid, sectionno, title, warnnotes, 10, notes, errmes);
  if (failed(errmes)) return peret("MANREFTT", errmes);
  std::string mess1(99, ' '), mess2(99, ' ');
  std::int32_t len1 = 0, len2 = 0, twolines = 0;
  // The line limit is 79 and the indents are 2 and 3, in the places where manrefr2l passes
  // reqmaxll, indent1 and indent2.
  ovfmtmrtts(topicid, sectionno, title, ovmanref_writetopicid, 79, 2, mess1, len1, 3, mess2, len2,
             twolines, errmes);
  if (failed(errmes)) return peret("MANREFTT", errmes);
  ovto1("%t", used(mess1, len1), 0, errmes);
  if (failed(errmes)) return peret("MANREFTT", errmes);
  // mess2 holds text to print only when the formatter had to split the reference.
  if (twolines == 1) {
    ovto1("%t", used(mess2, len2), 0, errmes);
    if (failed(errmes)) return peret("MANREFTT", errmes);
  }
  if (warnnotes != 1) return;
  // Each note line goes whole; the formatter's %t drops its trailing blanks.
  for (const std::string& line : notes) {
    if (trim(line).empty()) continue;
    ovto1("%t", line, 0, errmes);
    if (failed(errmes)) return peret("MANREFTT", errmes);
  }
}

// Hands the reference back in the caller's buffers and prints nothing itself. The version notes
// are fetched, as ovwhichmanref requires the arguments, but are not returned.
void manrefr2l(std::string_view topicid, std::string_view oldmanref, std::int32_t reqmaxll,
               std::int32_t indent1, std::string& manrefmess1, std::int32_t& lenmanrefmess1,
               std::int32_t indent2, std::string& manrefmess2, std::int32_t& lenmanrefmess2,
               std::string& errmes) {
  // An empty buffer is given the default size, while any other keeps the size the caller chose.
  // Sizing comes first, because the blanking below works on the current size.
  if (manrefmess1.empty()) manrefmess1.assign(static_cast<std::size_t>(defaultmaxll), ' ');
  if (manrefmess2.empty()) manrefmess2.assign(static_cast<std::size_t>(defaultmaxll), ' ');
  manrefmess1.assign(manrefmess1.size(), ' ');
  manrefmess2.assign(manrefmess2.size(), ' ');
  // Zeroed before any step that can fail, so an early return leaves blank lines of length 0.
  lenmanrefmess1 = lenmanrefmess2 = 0;
  if (use_ovmanref) {
    if (!initialise("MANREFR2L", errmes)) return;
    std::string sectionno(12, ' '), title(70, ' ');
    std::int32_t warnnotes = 0, twolines = 0;
    std::vector<std::string> notes(10, std::string(80, ' '));
    ovwhichmanref(topicid, sectionno, title, warnnotes, 10, notes, errmes);
    if (failed(errmes)) return peret("MANREFR2L", errmes);
    ovfmtmrtts(topicid, sectionno, title, ovmanref_writetopicid, reqmaxll, indent1, manrefmess1,
               lenmanrefmess1, indent2, manrefmess2, lenmanrefmess2, twolines, errmes);
    if (failed(errmes)) return peret("MANREFR2L", errmes);
    return;
  }
  const std::int32_t n = klsll(oldmanref);
  // A negative indent counts as none. reqmaxll and indent2 play no part in this branch, and the
  // second line stays blank.
  const std::int32_t ind = std::max(indent1, 0);
  // Indent and text together may take 79 characters: an indent of 4 leaves room for 75, and 76 is
  // refused.
  if (ind + n >= 80)
    return raise_internal("MANREFR2L", "E-Old manual ref string longer than defaultMaxLL", errmes);
  manrefmess1 = pad(std::string(static_cast<std::size_t>(ind), ' ') + used(oldmanref, n),
                    manrefmess1.size());
  // Measured on the finished line, so the length includes the indent.
  lenmanrefmess1 = klsll(manrefmess1);
}

}  // namespace ovmanref

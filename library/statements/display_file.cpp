/*
 * Prints one real or integer array, or a chosen part of it, under headings that give its sets and
 * size. The set names and sizes are first turned into title lines, which go either into a page
 * heading and footer or into a running heading plus an array heading. Those lines and the values
 * then go to wr7dmt, but when a shown dimension has size zero a short note is written here
 * instead. In a running display, pageno and used carry the place on the page from one call to the
 * next.
 */
#include "statements/display_file.h"

#include <algorithm>
#include <vector>

#include "messages/messages.h"
#include "messages/status.h"
#include "text/lists_ranges.h"
#include "text/printed_pages.h"
#include "utilities/components.h"
#include "utilities/constants.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"
#include "utilities/strings.h"

// The tests for a whole array and for an empty one look at all seven positions, not just the first
// nind. Unused positions must therefore hold a nonzero psizes not below fsizes, a start of at most
// 1, a zero in pels and equal entries in psets and dsets.
void kgdsp(std::string_view caller, std::int32_t iunit, std::string_view dattp,
           std::span<const float> rvals, std::span<const std::int32_t> ivals,
           std::string_view name, std::int32_t nind, const Sizes7& rdims, const Sizes7& idims,
           const Sizes7& starts, const Sizes7& psizes, const Sizes7& fsizes, const Sizes7& dsets,
           const Sizes7& psets, const Sizes7& pels, std::int32_t mmnst,
           const TableArray<std::string>& stnm, const TableArray<std::string>& stelst,
           const TableArray<std::int32_t>& elad, std::int32_t mmel,
           const TableArray<std::string>& stel, std::int32_t nlabel,
           std::span<const std::string> labels, bool newpage, bool allvalues, bool onedrow,
           std::int32_t& pageno, std::int32_t& used, std::int32_t width, std::int32_t length,
           std::int32_t& decimals, std::int32_t usewk, std::int32_t rwkcap,
           std::string_view rwkname, std::span<float> rwk, std::int32_t iwkcap,
           std::string_view iwkname, std::span<std::int32_t> iwk, std::string& errmes) {
  constexpr std::string_view me = "KGDSP";
  // The lower bound on width also keeps the count of dashes, width - 4, positive. The upper bound
  // matches the 200 characters to which the heading lines are padded.
  if (width < 70 || width > 200 || length < 20)
    return raise_internal(me, "E-DSPWID or DSPLPG not as expected", errmes);
  decimals = std::clamp(decimals, 0, 10);
  // A running display resumes from the caller's pageno and used, while a new page starts both at
  // 0. They sit in elements 2 and 4, which are read back after wr7dmt.
  ovtext::PageRecord page = newpage ? ovtext::PageRecord{length, width, 0, 3, 0, 9}
                                    : ovtext::PageRecord{length, width, pageno, 0, used, 9};
  ovtext::NumberFormat numfmt{9, decimals, 1, allvalues ? 0 : 1, 1};
  ovtext::LayoutRecord layout{1, 1, 1, 1};

  bool whole = true;
  // One difference in any position makes this a part. With fsizes 3,4 and psizes 3,1 the second
  // position fails the test, so the titles speak of a part and of size 3 by 1.
  for (int k = 0; k < 7; ++k)
    if (starts[k] > 1 || psizes[k] < fsizes[k] || pels[k] != 0 || psets[k] != dsets[k]) whole = false;
  const std::string nm = trim(name.substr(0, static_cast<std::size_t>(klsll(name))));

  // Set texts: the declared sets, and the part with any fixed elements shown.
  std::string declared, part;
  if (nind > 0) {
    const Sizes7 none{};
    std::string t(128, ' ');
    std::int32_t len = 0;
    ovsesz(nind, dsets, none, mmnst, NamesIn{stnm.span(), 12}, stelst.span(), elad.span(), mmel,
           NamesIn{stel.span(), 12}, t, len, errmes);
    if (failed(errmes)) return peret(me, errmes);
    declared = t.substr(0, static_cast<std::size_t>(len));
    if (!whole) {
      t.assign(128, ' ');
      ovsesz(nind, psets, pels, mmnst, NamesIn{stnm.span(), 12}, stelst.span(), elad.span(),
             mmel, NamesIn{stel.span(), 12}, t, len, errmes);
      if (failed(errmes)) return peret(me, errmes);
      part = t.substr(0, static_cast<std::size_t>(len));
    }
  }
  // For a part, the title and the size line make one sentence over two lines: the title ends in
  // "part of" and the size line goes on with the full name and its declared sets.
  std::string title = whole ? "Display of (all of) '" + nm + declared + "'."
                            : "Display of the " + nm + part + " part of";
  if (newpage) title = "Page %1 of " + title;
  std::string size = "1";
  if (nind > 0) {
    std::int32_t slen = 0;
    size.clear();
    ovcxsz(nind, psizes, size, slen, errmes);
    if (failed(errmes)) return peret(me, errmes);
    size = size.substr(0, static_cast<std::size_t>(slen));
  }
  const std::string sizeline = whole ? " This coefficient is of size " + size + "."
                                     : " '" + nm + declared + "'. This part is of size " + size + ".";
  std::vector<std::string> labs;
  // Blank labels are dropped so they take up no heading line, and the test on labels.size() covers
  // an nlabel larger than the span.
  for (std::int32_t k = 0; k < nlabel && static_cast<std::size_t>(k) < labels.size(); ++k)
    if (!trim(labels[static_cast<std::size_t>(k)]).empty()) labs.push_back(labels[static_cast<std::size_t>(k)]);
  const std::string dashes(static_cast<std::size_t>(width - 4), '-');

  std::vector<std::string> ph, pf, dh;
  auto line = [](std::string s) { return pad(s, 200); };
  // With newpage the title opens and closes the page and dh stays empty. Otherwise the page
  // heading is general and the title goes into dh, since the page may already hold other output.
  // Only this second form looks at caller, so an unknown caller fails only there.
  if (newpage) {
    ph.push_back(line(title));
    ph.push_back(line(sizeline));
    for (const auto& l : labs) ph.push_back(line(l));
    ph.push_back(line(dashes));
    pf.push_back(line(dashes));
    pf.push_back(line(title));
  } else {
    std::string running;
    if (caller == "kg")
      running = "Page %1 of this Display file";
    else if (caller == "lx")
      running = "Page %1 of this LIRDEX output";
    else
      return raise_internal(me, "E-Unexpected CALLER", errmes);
    ph.push_back(line(running));
    ph.push_back(line(dashes));
    dh.push_back(std::string(200, '+'));
    dh.push_back(line(title));
    dh.push_back(line(sizeline));
    for (const auto& l : labs) dh.push_back(line(l));
    dh.push_back(line(" "));
  }

  bool empty = false;
  for (int k = 0; k < 7; ++k) empty = empty || psizes[k] == 0;
  if (!empty) {
    // The writer adds the headings of each submatrix after the array heading.
    const std::int32_t ndhead = static_cast<std::int32_t>(dh.size());
    // ndhead was taken before this resize, so wr7dmt gets both the lines in use and the room
    // available. A running display with one label has 5 lines in use and room for 45.
    dh.resize(dh.size() + 40, std::string(200, ' '));
    std::int32_t nph = static_cast<std::int32_t>(ph.size()), npf = static_cast<std::int32_t>(pf.size()),
                 ndh = ndhead, hasdata = 0, pause = 0;
    char answer = ' ';
    std::string note(70, ' ');
    // npf has already been set, so a running display still passes 0 footer lines in use although
    // the vector now holds one blank line.
    if (pf.empty()) pf.push_back(std::string(200, ' '));
    // One character is kept for each set, so position k of the string belongs to set k.
    const std::string kinds = [&] {
      std::string s;
      for (std::int64_t k = 1; k <= stelst.size(); ++k) s += pad(stelst(k), 1);
      return s;
    }();
    wr7dmt(dattp.empty() ? 'r' : dattp[0], rvals, ivals, rdims, idims, psizes, starts, nind, usewk,
           rwkcap, rwkname, rwk, iwkcap, iwkname, iwk, hasdata, page, layout, numfmt,
           static_cast<std::int32_t>(ph.size()), static_cast<std::int32_t>(pf.size()),
           static_cast<std::int32_t>(dh.size()), nph, npf, ndh, ph, pf, dh, iunit, note, pause,
           answer, 1, 1, 1, nm, psets, pels, NamesIn{stnm.span(), 12}, kinds, elad.span(),
           NamesIn{stel.span(), 12}, onedrow ? 1 : 0, errmes);
    if (failed(errmes)) return peret(me, errmes);
    // wr7dmt can report a problem through note while errmes stays clear. The first character is
    // replaced by "E" to turn the note into an error message.
    if (!trim(note).empty()) {
      errmes = "E" + note.substr(1);
      return peretm(me, errmes);
    }
    if (!newpage) {
      pageno = page[2];
      used = page[4];
    }
    return;
  }

  // One of the sets shown is empty: a note in place of the values.
  std::string pagetext;
  std::int32_t count = 0;
  // The lambda captures pagetext and count by reference, so ovpitc must fill them before the first
  // call for %1 to show the page number. A failure lands in errmes, which has to be tested after
  // each use.
  auto print = [&](const std::vector<std::string>& lines) {
    const std::vector<std::string> texts{pagetext};
    const std::vector<std::int32_t> lens{count};
    wrparl(iunit, 0, lines, 1, static_cast<std::int32_t>(lines.size()), texts, 1, lens, width, errmes);
  };
  if (newpage) {
    std::int32_t ff = 12;
    ovbnf1("ff", ff, errmes);
    if (failed(errmes)) return peret(me, errmes);
    ovtog('u', iunit, "%s", R"(\x)", R"(\x)", std::string(1, static_cast<char>(ff)), "", "", 0, 0,
          0.0f, 0.0f, errmes);
    if (failed(errmes)) return peret(me, errmes);
    used = 0;
    pageno = 1;
  }
  pagetext.assign(12, ' ');
  ovpitc(pageno, pagetext, count, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (newpage) {
    print(ph);
    if (failed(errmes)) return peret(me, errmes);
    used += static_cast<std::int32_t>(ph.size());
  } else {
    // The three line feeds set the array heading off from what is already on the page, and are the
    // 3 added to used below.
    ovtog('u', iunit, R"(\n\n\n )", R"(\x)", R"(\x)", "", "", "", 0, 0, 0.0f, 0.0f, errmes);
    if (failed(errmes)) return peret(me, errmes);
    print(dh);
    if (failed(errmes)) return peret(me, errmes);
    used += static_cast<std::int32_t>(dh.size()) + 3;
  }
  const std::int32_t before = used;
  ovtog('u', iunit, R"(\n\n  (There is no data to show since one of the %s.)\n\n)", R"(\x)", R"(\x)",
        "sets is empty", "", "", 0, 0, 0.0f, 0.0f, errmes);
  if (failed(errmes)) return peret(me, errmes);
  used += 5;
  if (!newpage) return;
  // Blank writes push the footer towards the bottom of the page. With length 60 and a 3-line
  // heading, before is 3 and the loop runs 49 times; a heading that leaves no room makes the bound
  // negative and the loop is skipped. Unit 0 gets the footer straight after the note.
  if (iunit != 0)
    for (std::int32_t k = 0; k < length - before - 8; ++k) {
      ovtog('u', iunit, " ", R"(\x)", R"(\x)", "", "", "", 0, 0, 0.0f, 0.0f, errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
  print(pf);
  if (failed(errmes)) return peret(me, errmes);
}

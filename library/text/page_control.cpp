// Page control of printed matrices: page breaks, page heads and feet, form feeds or pauses, and
// the header of each block of columns.
#include "text/page_control.h"

#include <string>
#include <vector>

#include "messages/input.h"
#include "messages/messages.h"
#include "text/lists_ranges.h"
#include "text/printed_pages.h"
#include "text/text_common.h"
#include "utilities/format_edit.h"

using ovtext::detail::itos;

namespace ovtext::detail {
// Writes one line to the terminal for unit 0, otherwise to the unit, and returns the status of the
// unit write, which put turns into an error message. The terminal branch returns 0. A blank line
// is sent as a single blank.
int page_line(std::int32_t iunit, std::string_view line) {
  std::string t = trim(line);
  if (t.empty()) t = " ";
  if (iunit == 0) {
    ovtowe('t', 0, 'a', t);
    return 0;
  }
  std::string iomsg;
  return platform::unit_write_line(iunit, t, iomsg);
}
}  // namespace ovtext::detail

namespace {

// Callers stop when this returns false; errmes is then already complete, with CHKNPG added.
bool put(std::int32_t iunit, std::string_view line, std::string& errmes) {
  const int ios = ovtext::detail::page_line(iunit, line);
  if (ios == 0) return true;
  ovwerr(iunit, ios, errmes);
  peretm("CHKNPG", errmes);
  return false;
}

std::string number4(std::int64_t n) { return edit_i(n, 4); }

}  // namespace

// Waits for a line of input and takes its first character, a blank for an empty line. answer is
// not changed on failure.
void ovpaus(char& answer, std::string& errmes) {
  std::string line;
  ovincs(line, errmes);
  if (failed(errmes)) return peret("OVPAUS", errmes);
  answer = line.empty() ? ' ' : line[0];
}

// Call before printing a row. The steps follow the order on paper: decide on a break, finish the
// old page with its foot, open the new one, then write the column headings. mode 0 decides by the
// space left, 1 forces a break and 2 writes the foot alone. used, pageno, pageopen, mode and
// firsttime carry the state from call to call.
void chknpg(std::int32_t iunit, std::int32_t row, std::int32_t firstrow, std::int32_t lastrow,
            std::int32_t& pageopen, std::int32_t avail, std::int32_t width,
            std::int32_t together, std::int32_t& pageno, char ff, std::int32_t /*mph*/,
            std::int32_t nph, std::span<const std::string> ph, std::int32_t /*mdh*/,
            std::int32_t ndh, std::span<const std::string> dh, std::int32_t /*mpf*/,
            std::int32_t& npf, std::span<const std::string> pf, std::int32_t layoutcode,
            std::int32_t totals, std::int32_t rowoff, std::int32_t coloff,
            std::int32_t firstcol, std::int32_t lastcol, std::int32_t rem, std::int32_t w,
            std::int32_t totalsonly, std::int32_t& mode, std::int32_t& used,
            std::int32_t& pause, char& answer, std::int32_t& firsttime, std::int32_t kfirst,
            std::string_view labelline, std::string& errmes) {
  answer = 'c';
  // The first block shows all dh lines; once firsttime is 0, the first kfirst of them are left
  // out.
  const std::int32_t skip = firsttime == 0 ? kfirst : 0;
  // Values for the marks %1 to %5 in the head and foot lines: page, row, an empty text, first and
  // last column.
  std::vector<std::string> texts{itos(pageno), itos(static_cast<std::int64_t>(row) + rowoff), "",
                                 itos(static_cast<std::int64_t>(firstcol) + coloff),
                                 itos(static_cast<std::int64_t>(lastcol) + coloff)};
  auto lengths = [&]() {
    std::vector<std::int32_t> l;
    for (const auto& t : texts) l.push_back(static_cast<std::int32_t>(t.size()));
    return l;
  };
  auto heading_lines = [&](std::span<const std::string> lines, std::int32_t first, std::int32_t last) -> bool {
    if (last < first) return true;
    const std::vector<std::int32_t> l = lengths();
    wrparl(iunit, 0, lines, first, last, texts, 5, l, width, errmes);
    if (failed(errmes)) {
      peret("CHKNPG", errmes);
      return false;
    }
    return true;
  };
  const bool labels = !trim(labelline).empty();
  bool newpage = false;
  if (mode == 0) {
    if (row == firstrow) {
      // The first row needs room for its headings as well: with avail 60 and together 5, a need of
      // 53 stays on the page and 54 starts a new one.
      const std::int64_t need = static_cast<std::int64_t>(used) + ndh - skip + (labels ? 1 : 0);
      newpage = !(avail - together - 1 > need);
    } else {
      const std::int64_t f = static_cast<std::int64_t>(avail) - used;
      const std::int64_t r = static_cast<std::int64_t>(lastrow) - row;
      // f is the free space and r the rows after this one. With f = 3, r = 5 and together = 4,
      // going on would leave just 2 rows for the next page, so it breaks now; with r = 20 it goes
      // on until no space is left.
      if (f > r || f > together)
        newpage = false;
      else if (together > r - f)
        newpage = true;
      else
        newpage = f <= 0;
    }
    if (newpage) mode = 1;
  } else if (mode == 1) {
    newpage = true;
  }
  if (mode == 1 || mode == 2) {
    if (pageopen != 0 && npf > 0) {
      std::int64_t blanks = 1;
      // Fills a unit's page so that the foot starts at the same depth: avail 60 and used 57 give 5
      // blank lines. The terminal gets one.
      if (iunit != 0 && static_cast<std::int64_t>(avail) - used + 1 > 0) blanks = static_cast<std::int64_t>(avail) - used + 2;
      for (std::int64_t k = 0; k < blanks; ++k)
        if (!put(iunit, " ", errmes)) return;
      if (!heading_lines(pf, 1, npf)) return;
    }
    if (mode == 2) {
      used = avail;
      return;
    }
  }
  if (newpage) {
    ++pageno;
    // Refreshed after the foot, which thus still carried the old page number.
    texts[0] = itos(pageno);
    if (iunit != 0) {
      if (!put(iunit, std::string(1, ff), errmes)) return;
    } else if (pause == 0) {
      if (!put(iunit, " ", errmes)) return;
    } else {
      char a = ' ';
      ovpaus(a, errmes);
      if (failed(errmes)) return peret("CHKNPG", errmes);
      if (a == 'f' || a == 'F') {
        // Returns before the page is opened, though pageno has already been raised.
        answer = 'f';
        return;
      }
      if (a == 'n' || a == 'N') {
        answer = 'n';
        // Both changes reach the caller, so later pages come without pauses and without feet.
        pause = 0;
        npf = 0;
      }
    }
    pageopen = 1;
    if (nph > 0 && !heading_lines(ph, 1, nph)) return;
    // Counting restarts with the head lines; the form feed or pause line is not counted.
    used = nph;
  }
  if (!(newpage && mode == 1) && row != firstrow) return;
  if (skip < ndh) {
    if (!put(iunit, " ", errmes)) return;
    if (!heading_lines(dh, skip + 1, ndh)) return;
    // The extra 1 is the blank line above the headings.
    used += ndh - skip + 1;
    firsttime = 0;
  }
  const std::int32_t lpad = (w - 3) / 2;
  // With the four-character number a column is w + 1 wide: w = 10 gives 3 + 4 + 4 = 11, the width
  // the TOTALS line below assumes.
  const std::int32_t rpad = std::max<std::int32_t>(0, w - 3 - lpad);
  auto columns = [&](std::int32_t from, std::int32_t to) {
    std::string l = "  COLUMN" + std::string(9, ' ');
    for (std::int32_t c = from; c <= to; ++c)
      l += std::string(static_cast<std::size_t>(lpad), ' ') + number4(static_cast<std::int64_t>(c) + coloff) +
           std::string(static_cast<std::size_t>(rpad), ' ');
    return l;
  };
  std::string h1, h2;
  const bool flagged = totals != 0 && rem > 0;
  // The last rem columns share the block with the row totals. Layouts 1 and 5 head the totals as a
  // further column; 2 and 4 keep the plain column heading.
  if (flagged && (layoutcode == 1 || layoutcode == 5)) {
    h1 = columns(firstcol, firstcol + rem - 1) + std::string(static_cast<std::size_t>(lpad), ' ') + "ROW";
    // "  ROW" and 12 blanks are 17 characters, as is the start of the COLUMN line, so TOTALS
    // stands under ROW.
    h2 = "  ROW" + std::string(12, ' ') + std::string(static_cast<std::size_t>(rem) * static_cast<std::size_t>(w + 1), ' ') +
         std::string(static_cast<std::size_t>(lpad), ' ') + "TOTALS";
  } else if (flagged && (layoutcode == 2 || layoutcode == 4)) {
    h1 = columns(firstcol, lastcol);
    h2 = "  ROW";
  } else if (flagged) {
    return raise_internal("CHKNPG", "E-Invalid format mix with last column", errmes);
  } else if (totalsonly != 0) {
    h1 = std::string(17, ' ') + std::string(static_cast<std::size_t>(lpad), ' ') + "ROW";
    h2 = "  ROW" + std::string(12, ' ') + std::string(static_cast<std::size_t>(lpad), ' ') + "TOTALS";
  } else if (layoutcode != 3 && totals == 0) {
    h1 = columns(firstcol, lastcol);
    h2 = "  ROW";
  } else {
    return raise_internal("CHKNPG", "E-Invalid format mix", errmes);
  }
  if (!put(iunit, " ", errmes) || !put(iunit, h1, errmes) || !put(iunit, h2, errmes)) return;
  // Counts the blank line and both heading lines, so that the next call knows the space left.
  used += 3;
  if (labels) {
    if (!put(iunit, labelline, errmes)) return;
    used += 1;
  }
}

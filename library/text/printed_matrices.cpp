// Printed matrices: blocks of columns under column headings, row labels, folded identical rows,
// row, column and matrix totals.
#include "text/printed_matrices.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "messages/messages.h"
#include "text/page_control.h"
#include "text/printed_pages.h"
#include "text/text_common.h"
#include "text/text_tables.h"
#include "utilities/constants.h"
#include "utilities/format_edit.h"
#include "utilities/strings_errors.h"

using ovtext::detail::itos;


namespace {

// Prints a two-dimensional piece of a real or integer array in blocks of columns that fit the page
// width, with optional row, column and matrix totals. wr2dmt checks the request, corrects the
// page, layout and format records in place and plans the blocks. For each block it walks the rows:
// chknpg handles the page before a row, wr2drs builds the label and wr2d1r prints the line. Rows
// equal to the last printed one are held back and may be folded into one message. Page number,
// lines used and mode are shared with chknpg by reference, so the page check must come before the
// printing.
bool labelled_set(std::int32_t showlabels, std::int32_t set, std::int32_t el, std::string_view stelst) {
  return showlabels != 0 && set > 0 && el == 0 && ovtext::set_kind(stelst, set) == 'k';
}

// At most one flag is set: totals adds the row totals after the block's own columns, totalsonly
// prints them in a block that has no columns.
struct Block {
  std::int32_t first = 0, last = -1;  // columns; last < first for a totals-only block
  bool totals = false;                // carries the row-totals column
  bool totalsonly = false;
};

}  // namespace

void wr2drs(std::string& label, std::int32_t m, std::int32_t rowset, std::int32_t rowel,
            std::int32_t showlabels, std::string_view stelst, std::span<const std::int32_t> elad,
            NamesIn stel, std::string& errmes) {
  // m is the printed row number, counted from 1, and not the array row; it also picks the m-th
  // name of the set.
  if (m <= 0) return raise_internal("WR2DRS", "E-ROWINT problem", errmes);
  std::string l;
  if (labelled_set(showlabels, rowset, rowel, stelst)) {
    l = " " + (m <= 999 ? edit_i(m, 3) : itos(m)) + " ";
    // Up to 999 the number and its blanks take 5 characters and leave 12, which the cut to 12
    // already meets. For 1000 they take 6 and leave 11, so a 12-character name becomes 9
    // characters and "..", again 17 in all.
    const std::size_t rest = 17 - std::min<std::size_t>(17, l.size());
    std::string name = trim(stel(ovtext::set_first(elad, rowset) + m - 1).substr(0, 12));
    if (name.size() > rest) name = name.substr(0, rest >= 2 ? rest - 2 : 0) + "..";
    l += name;
  } else {
    l = "     " + edit_i(m, 5);
  }
  label = pad(l, 17);
}

void wr2d1r(char dtype, std::int32_t iunit, std::int32_t decimals, std::int32_t w,
            std::string_view label, std::int32_t /*capacity*/, std::span<const float> rvals,
            std::span<const std::int32_t> ivals, std::int32_t nvals, std::string& errmes) {
  if (w > 39) return raise_internal("WR2D1R", "E-VALWID problem", errmes);
  if (dtype != 'r' && dtype != 'i') return raise_internal("WR2D1R", "E-Unexpected DTYPE", errmes);
  std::string line = pad(label, 17);
  // Limit for F editing. With w = 8 and decimals = 2, u is 10^5 - 1 = 99999; the negative limit is
  // a tenth of that, -9999.9, because the sign takes one place. Values at or beyond either limit
  // go to G editing.
  const float u = static_cast<float>(std::pow(10.0f, static_cast<float>(w - decimals - 1))) - 1.0f;
  for (std::int32_t k = 0; k < nvals; ++k) {
    if (line.size() + static_cast<std::size_t>(w) > 199) return raise_internal("WR2D1R", "E-TMPLIN too short", errmes);
    std::string field;
    if (dtype == 'i') {
      field = edit_i(ivals[static_cast<std::size_t>(k)], 11);
    } else {
      const float v = rvals[static_cast<std::size_t>(k)];
      if (v >= u || v <= -u / 10.0f)
        field = edit_g(v, w, decimals);
      else
        field = edit_f(v, w, decimals);
      if (v == 0.0f) {
        // An exact zero is marked, so that it stands out from values that round to zero.
        if (decimals > 0) {
          // The star replaces the last decimal, 0.00 becoming 0.0*, so the field keeps its width.
          if (field.back() != '0') return raise_internal("WR2D1R", "E-Expect 0", errmes);
          field.back() = '*';
        } else {
          // Without decimals there is no digit to give up, so the star takes the place of the
          // separating blank and the next column stays aligned.
          field += '*';
          line += field;
          continue;
        }
      }
    }
    line += field + " ";
  }
  const int ios = ovtext::detail::page_line(iunit, line);
  if (ios != 0) {
    ovwerr(iunit, ios, errmes);
    return peretm("WR2D1R", errmes);
  }
}

void wr2dmt(char dtype, std::span<const float> ra, std::span<const std::int32_t> ia,
            std::int32_t rdr, std::int32_t rdc, std::int32_t idr, std::int32_t idc,
            std::int32_t nr, std::int32_t nc, std::int32_t r0, std::int32_t c0,
            std::int32_t& hasdata, ovtext::PageRecord& page, ovtext::LayoutRecord& layout,
            ovtext::NumberFormat& numfmt, std::int32_t mph, std::int32_t mpf, std::int32_t mdh,
            std::int32_t& nph, std::int32_t& npf, std::int32_t& ndh,
            std::span<const std::string> ph, std::span<const std::string> pf,
            std::span<const std::string> dh, std::int32_t iunit, std::string& pgerr,
            std::int32_t& pause, char& answer, std::int32_t firsttime, std::int32_t kfirst,
            std::int32_t showlabels, std::int32_t rowset, std::int32_t rowel,
            std::int32_t colset, std::int32_t colel, std::string_view stelst,
            std::span<const std::int32_t> elad, NamesIn stel, std::string& errmes) {
  auto plain = [&](std::string_view text) {
    raise_error("WR2DMT", std::string(text), errmes);
  };
  if (dtype != 'r' && dtype != 'i') return raise_internal("WR2DMT", "E-Unexpected DTYPE", errmes);
  if (rdr < 1 || rdc < 1 || idr < 1 || idc < 1) return plain("E - Array dimensions non positive");
  if (nr < 0 || nc < 0) return plain("E - Sub array dimensions non positive");
  if (r0 < 1 || c0 < 1) return plain("E - Start positions non positive");
  // Last row and last column, both inclusive. Only the array that dtype selects is checked against
  // them.
  const std::int32_t e = r0 + nr - 1, ce = c0 + nc - 1;
  if (dtype == 'r' && (e > rdr || ce > rdc))
    return raise_internal("WR2DMT", "E - End positions outside real array bounds", errmes);
  if (dtype == 'i' && (e > idr || ce > idc))
    return raise_internal("WR2DMT", "E - End positions outside integer array bounds", errmes);
  // An empty piece is not an error: a notice is printed, and hasdata and the records keep the
  // values they came with.
  if (nr == 0 || nc == 0) {
    ovtog('u', iunit, R"(\n\n %s%s\n)", R"(\x)", R"(\x)", "This array has a zero dimension and hence",
          " contains no data.", "", 0, 0, 0.0f, 0.0f, errmes);
    if (failed(errmes)) return peret("WR2DMT", errmes);
    return;
  }
  // Entries out of range are replaced in the caller's records, not rejected. The length is settled
  // before the used lines, which it caps: a length of 10 becomes 15, and 40 used lines then become
  // 15.
  if (page[0] < 15) page[0] = 15;
  if (page[1] < 40) page[1] = 40;
  if (page[2] < 0) page[2] = 0;
  if (page[3] < 0 || page[3] > 3) page[3] = 0;
  if (page[4] < 0) page[4] = 0;
  if (page[4] > page[0]) page[4] = page[0];
  if (page[5] < 2) page[5] = 2;
  if (layout[0] < 1 || layout[0] > 5) layout[0] = 1;
  if (layout[1] < 1) layout[1] = 1;
  if (layout[2] < 1) layout[2] = 1;
  layout[3] = 1;
  if (numfmt[0] < 3) numfmt[0] = 3;
  if (numfmt[1] < 0) numfmt[1] = 0;
  if (numfmt[2] < 1 || numfmt[2] > 2) numfmt[2] = 1;
  if (numfmt[3] < 0) numfmt[3] = 2;
  if (numfmt[4] < 0 || numfmt[4] > 1) numfmt[4] = 1;
  hasdata = 1;
  const std::int32_t callercode = layout[0];
  std::int32_t code = callercode;
  // Code 1 prints row, column and matrix totals, 2 none, 3 totals only, 4 column totals, 5 row
  // totals. Column totals of a single row, or row totals of a single column, would repeat the
  // values, so they are dropped: a 1 by 1 piece with code 1 goes to 5 and then to 2.
  if (nr == 1) code = code == 1 ? 5 : (code == 4 ? 2 : code);
  if (nc == 1) code = code == 1 ? 4 : (code == 5 ? 2 : code);
  std::int32_t pageopen = 1, used = page[4], pageno = page[2], mode = 0, ft = firsttime;
  // Bit 1 of page[3] asks for a new page. Without it the page counts as open and printing goes on
  // after the page[4] lines already used.
  if ((page[3] & 1) != 0) {
    mode = 1;
    pageopen = 0;
    used = 0;
  }
  // Hands the page number and used lines back, so that a following call can continue on the same
  // page. Once the block loop has begun, each return goes through here, on errors and on a stop as
  // well.
  auto finish = [&]() {
    page[2] = pageno;
    page[4] = used;
    layout[0] = callercode;
  };
  // A page must hold the matrix headings and at least page[5] rows. With 15 lines, 3 page heads
  // and 2 page feet, avail is 15 - 3 - 2 - 2 = 8, so with page[5] = 2 up to 6 matrix headings fit.
  const std::int32_t avail = page[0] - nph - npf - 2;
  if (avail < page[5] + ndh) {
    pgerr = pad("E-Page length too small", 70);
    return plain("E-Page length too small");
  }
  std::int32_t ffcode = 12;
  ovbnf1("ff", ffcode, errmes);
  if (failed(errmes)) return peret("WR2DMT", errmes);
  const char ff = static_cast<char>(ffcode);
  const std::int32_t d = numfmt[1];
  // Reals get at least 6 places beyond the decimals, so 2 decimals need a width of 8. Integers
  // take a fixed 11, enough for -2147483648, which matches the width wr2d1r uses for them.
  const std::int32_t w = dtype == 'r' ? std::max({numfmt[0], 6, d + 6}) : 11;
  // The label takes 17 characters and each column w + 1. A width of 132 with w = 8 gives 115 / 9 =
  // 12 columns. Where row totals are wanted they count as one more column.
  const std::int32_t maxcols = (page[1] - 17) / (w + 1);
  std::int32_t ncol = (code == 2 || code == 4) ? std::min(maxcols, nc) : std::min(maxcols, nc + 1);
  if (ncol < 1) ncol = 1;
  if (ncol > ovtext::mmnc) {
    incpar(ncol, ovtext::mmnc, "MMNC", errmes);
    return peret("WR2DMT", errmes);
  }
  // A remainder means that the last block has a free column for the row totals. With ncol = 12, 14
  // columns leave 2, so the second block holds columns 13, 14 and the totals; 12 columns leave 0,
  // and the totals get a block of their own.
  const std::int32_t rem = (code == 1 || code == 5) ? nc % ncol : 0;
  std::vector<Block> blocks;
  if (code == 3) {
    blocks.push_back({c0, c0 - 1, false, true});
  } else {
    // The bound ce + 1 adds the totals-only block: a start lands on it exactly when nc is a
    // multiple of ncol.
    for (std::int64_t st = c0; st <= (code == 1 || code == 5 ? ce + 1 : ce); st += ncol) {
      Block b;
      if (st > ce) {
        b = {static_cast<std::int32_t>(st), static_cast<std::int32_t>(st) - 1, false, true};
      } else {
        b.first = static_cast<std::int32_t>(st);
        b.last = static_cast<std::int32_t>(std::min<std::int64_t>(st + ncol - 1, ce));
        b.totals = (code == 1 || code == 5) && b.last == ce && rem > 0;
      }
      blocks.push_back(b);
    }
  }
  // Array row i is printed as i + rowoff, so row r0 carries the number layout[1]; columns work the
  // same way with layout[2].
  const std::int32_t rowoff = layout[1] - r0, coloff = layout[2] - c0;
  const std::int32_t thresh = numfmt[3];
  // Arrays are stored by columns: with rdr = 5, element (2, 3) is at index 1 + 2 * 5 = 11.
  auto rval = [&](std::int32_t i, std::int32_t j) { return ra[static_cast<std::size_t>((i - 1) + static_cast<std::int64_t>(j - 1) * rdr)]; };
  auto ival = [&](std::int32_t i, std::int32_t j) { return ia[static_cast<std::size_t>((i - 1) + static_cast<std::int64_t>(j - 1) * idr)]; };
  // Running sums over the columns of all blocks so far, so the blocks must be handled from left to
  // right for the matrix total to come out complete. Integer sums go through unsigned arithmetic,
  // where overflow wraps and is not undefined.
  float mtotal = 0.0f;
  std::int32_t itotal = 0;
  const bool rowlab = labelled_set(showlabels, rowset, rowel, stelst);
  const bool collab = labelled_set(showlabels, colset, colel, stelst);
  for (const Block& b : blocks) {
    std::string labelline(200, ' ');
    if (!b.totalsonly && collab) {
      std::string l = rowlab ? " No. Name" : " No.";
      l = pad(l, 17);
      for (std::int32_t j = b.first; j <= b.last; ++j) {
        std::string nm = trim(stel(ovtext::set_first(elad, colset) + j + coloff - 1));
        // Names are centred in the column's w + 1 characters. With w = 8 a name of 4 gets (9 - 4)
        // / 2 = 2 blanks in front; one of 10 is cut to 7 and "..", which fills all 9.
        const std::size_t cell = static_cast<std::size_t>(w + 1);
        if (nm.size() > cell) nm = nm.substr(0, static_cast<std::size_t>(w - 1)) + "..";
        l += pad(std::string((cell - nm.size()) / 2, ' ') + nm, cell);
      }
      labelline = pad(l, 200);
    }
    const bool withtotal = b.totals || b.totalsonly;
    std::vector<float> rt(static_cast<std::size_t>(nr), 0.0f);
    std::vector<std::int32_t> it(static_cast<std::size_t>(nr), 0);
    // Row totals run over all columns c0 to ce, not just those of this block.
    if (withtotal) {
      for (std::int32_t i = r0; i <= e; ++i) {
        float s = 0.0f;
        std::int32_t si = 0;
        for (std::int32_t j = c0; j <= ce; ++j) {
          if (dtype == 'r') s += rval(i, j);
          else si = static_cast<std::int32_t>(static_cast<std::uint32_t>(si) + static_cast<std::uint32_t>(ival(i, j)));
        }
        rt[static_cast<std::size_t>(i - r0)] = s;
        it[static_cast<std::size_t>(i - r0)] = si;
      }
    }
    // Compares only what this block prints, so a row can be folded in one block and printed in
    // another. The negated == makes a NaN differ from everything, so rows holding one are not
    // folded.
    auto same = [&](std::int32_t i, std::int32_t k) {
      for (std::int32_t j = b.first; j <= b.last; ++j) {
        if (dtype == 'r' ? !(rval(i, j) == rval(k, j)) : ival(i, j) != ival(k, j)) return false;
      }
      if (withtotal) {
        if (dtype == 'r' ? !(rt[static_cast<std::size_t>(i - r0)] == rt[static_cast<std::size_t>(k - r0)])
                         : it[static_cast<std::size_t>(i - r0)] != it[static_cast<std::size_t>(k - r0)])
          return false;
      }
      return true;
    };
    auto print_row = [&](std::int32_t i) -> bool {
      std::string label(17, ' ');
      wr2drs(label, i + rowoff, rowset, rowel, showlabels, stelst, elad, stel, errmes);
      if (failed(errmes)) return false;
      std::vector<float> rv;
      std::vector<std::int32_t> iv;
      for (std::int32_t j = b.first; j <= b.last; ++j) {
        if (dtype == 'r') rv.push_back(rval(i, j));
        else iv.push_back(ival(i, j));
      }
      // The total goes into both lists, but only the list that dtype selects is counted and
      // printed.
      if (withtotal) {
        rv.push_back(rt[static_cast<std::size_t>(i - r0)]);
        iv.push_back(it[static_cast<std::size_t>(i - r0)]);
      }
      const std::int32_t n = static_cast<std::int32_t>(dtype == 'r' ? rv.size() : iv.size());
      wr2d1r(dtype, iunit, d, w, label, ovtext::mmnc + 1, rv, iv, n, errmes);
      if (failed(errmes)) return false;
      ++used;
      return true;
    };
    bool stop = false;
    // Lets chknpg deal with the page before row i. The answer 'f' at a pause sets stop, which is
    // not an error: callers must test stop as well as the result.
    auto control = [&](std::int32_t i) -> bool {
      chknpg(iunit, i, r0, e, pageopen, avail, page[1], page[5], pageno, ff, mph, nph, ph, mdh, ndh, dh, mpf, npf,
             pf, code, b.totals ? 1 : 0, rowoff, coloff, b.first, b.totalsonly ? b.first : b.last, rem, w,
             b.totalsonly ? 1 : 0, mode, used, pause, answer, ft, kfirst, labelline, errmes);
      if (failed(errmes)) return false;
      if (pause != 0 && answer == 'f') stop = true;
      return true;
    };
    // Rows p+1 ... upto-1 left pending after the last printed row p.
    auto flush_pending = [&](std::int32_t p, std::int32_t upto) -> bool {
      const std::int32_t n = upto - p - 1;
      if (n <= 0) return true;
      // With p = 3 and upto = 8, rows 4 to 7 are pending and n is 4. From thresh rows on, one
      // message stands for them; fewer are printed in full.
      if (thresh > 0 && n >= thresh) {
        ovtog('u', iunit, "%s %i %s %i.", R"(\x)", R"(\x)", "                      NEXT", "ROWS ARE IDENTICAL WITH ROW",
              "", n, p + rowoff, 0.0f, 0.0f, errmes);
        if (failed(errmes)) return false;
        ++used;
        return true;
      }
      for (std::int32_t k = p + 1; k < upto; ++k) {
        // The first pending row relies on the check the main loop has just made; the later ones
        // need their own, because used has grown since.
        if (k > p + 1) {
          if (!control(k)) return false;
          if (stop) return true;
          mode = 0;
        }
        if (!print_row(k)) return false;
      }
      return true;
    };
    std::int32_t p = r0 - 1;
    for (std::int32_t i = r0; i <= e; ++i) {
      if (!control(i)) return peret("WR2DMT", errmes), finish();
      if (stop) return finish();
      const bool began = mode == 1;
      mode = 0;
      // With a threshold of 2 and rows 2, 3 and 4 alike, rows 1 and 2 are printed and 3 and 4
      // wait. When row 5 differs, the message for 2 rows identical with row 2 comes out first,
      // then row 5. The pending rows must be flushed before p moves on.
      if (i == r0 || began || thresh == 0 || !same(i, i - 1)) {
        if (i > r0 && !flush_pending(p, i)) return peret("WR2DMT", errmes), finish();
        if (stop) return finish();
        if (!print_row(i)) return peret("WR2DMT", errmes), finish();
        p = i;
      }
    }
    // Rows still pending at the end have no differing row after them to flush them.
    if (!flush_pending(p, e + 1)) return peret("WR2DMT", errmes), finish();
    if (stop) return finish();
    std::vector<std::string> lines;
    // Column totals cover all rows from r0 to e, folded ones included.
    if ((code == 1 || code == 4) && !b.totalsonly) {
      std::vector<float> cs;
      std::vector<std::int32_t> ci;
      for (std::int32_t j = b.first; j <= b.last; ++j) {
        float s = 0.0f;
        std::int32_t si = 0;
        for (std::int32_t i = r0; i <= e; ++i) {
          if (dtype == 'r') s += rval(i, j);
          else si = static_cast<std::int32_t>(static_cast<std::uint32_t>(si) + static_cast<std::uint32_t>(ival(i, j)));
        }
        cs.push_back(s);
        ci.push_back(si);
        mtotal += s;
        itotal = static_cast<std::int32_t>(static_cast<std::uint32_t>(itotal) + static_cast<std::uint32_t>(si));
      }
      // The totals column of this line holds the matrix total, complete by now because this is the
      // last block.
      if (b.totals) {
        cs.push_back(mtotal);
        ci.push_back(itotal);
      }
      if (const int ios = ovtext::detail::page_line(iunit, "   COLUMN"); ios != 0) {
        ovwerr(iunit, ios, errmes);
        return peretm("WR2DMT", errmes), finish();
      }
      wr2d1r(dtype, iunit, d, w, "   TOTALS", ovtext::mmnc + 1, cs, ci, static_cast<std::int32_t>(cs.size()), errmes);
      if (failed(errmes)) return peret("WR2DMT", errmes), finish();
      used += 3;
    } else if ((b.totalsonly && code != 2 && code != 5) || code == 3) {
      // With code 3 no column block has run, so the sum is made here. With code 1 the earlier
      // blocks have already built it up.
      if (code == 3) {
        mtotal = 0.0f;
        itotal = 0;
        for (std::int32_t j = c0; j <= ce; ++j)
          for (std::int32_t i = r0; i <= e; ++i) {
            if (dtype == 'r') mtotal += rval(i, j);
            else itotal = static_cast<std::int32_t>(static_cast<std::uint32_t>(itotal) + static_cast<std::uint32_t>(ival(i, j)));
          }
      }
      if (const int ios = ovtext::detail::page_line(iunit, "   MATRIX"); ios != 0) {
        ovwerr(iunit, ios, errmes);
        return peretm("WR2DMT", errmes), finish();
      }
      const float mt[1] = {mtotal};
      const std::int32_t it1[1] = {itotal};
      wr2d1r(dtype, iunit, d, w, "   TOTAL", ovtext::mmnc + 1, mt, it1, 1, errmes);
      if (failed(errmes)) return peret("WR2DMT", errmes), finish();
      used += 3;
    }
  }
  // Bit 2 of page[3] asks chknpg to close the page in mode 2, after the last block. A stop returns
  // earlier and skips this.
  if ((page[3] & 2) != 0) {
    mode = 2;
    const Block& b = blocks.back();
    chknpg(iunit, e, r0, e, pageopen, avail, page[1], page[5], pageno, ff, mph, nph, ph, mdh, ndh, dh, mpf, npf, pf,
           code, b.totals ? 1 : 0, rowoff, coloff, b.first, b.last, rem, w, b.totalsonly ? 1 : 0, mode, used, pause,
           answer, ft, kfirst, "", errmes);
    if (failed(errmes)) return peret("WR2DMT", errmes), finish();
  }
  finish();
}

// Printed pages of arrays of up to seven dimensions: one printed matrix per two-dimensional piece,
// under heading lines that say where the piece lies.
#include "text/printed_pages.h"

#include <algorithm>
#include <vector>

#include "messages/messages.h"
#include "text/text_common.h"
#include "utilities/components.h"

using ovtext::detail::itos;

// Cuts a part of an array of up to seven dimensions into two-dimensional pieces and prints them
// one after another through wr2dmt. The first two dimensions with more than one element give the
// rows and columns; the others are stepped through, one piece for each combination. A piece is
// gathered into the caller's work array or, when the whole array is printed, passed in place.
// Before each piece the last heading lines are rewritten to say where it lies. The page record
// carries page number and used lines from piece to piece, and the heading and foot counts are put
// back on return.
void wr7dmt(char dtype, std::span<const float> ra, std::span<const std::int32_t> ia,
            const Sizes7& rdims, const Sizes7& idims, const Sizes7& sizes, const Sizes7& starts,
            std::int32_t rank, std::int32_t usewk, std::int32_t rwkcap, std::string_view rwkname,
            std::span<float> rwk, std::int32_t iwkcap, std::string_view iwkname,
            std::span<std::int32_t> iwk, std::int32_t& hasdata, ovtext::PageRecord& page,
            ovtext::LayoutRecord& layout, ovtext::NumberFormat& numfmt, std::int32_t mph,
            std::int32_t mpf, std::int32_t mdh, std::int32_t& nph, std::int32_t& npf,
            std::int32_t& ndh, std::span<const std::string> ph, std::span<const std::string> pf,
            std::span<std::string> dh, std::int32_t iunit, std::string& pgerr,
            std::int32_t& pause, char& answer, std::int32_t firsttime, std::int32_t kfirst,
            std::int32_t showlabels, std::string_view arrayname, const Sizes7& setnos,
            const Sizes7& elidx, NamesIn setnames, std::string_view stelst,
            std::span<const std::int32_t> elad, NamesIn stel, std::int32_t onedrow,
            std::string& errmes) {
  // The counts are in and out: heading lines are added here and the page control may stop the page
  // feet. Each way out restores them, so the caller finds its own values again.
  const std::int32_t nph0 = nph, npf0 = npf, ndh0 = ndh;
  auto restore = [&]() {
    nph = nph0;
    npf = npf0;
    ndh = ndh0;
  };
  auto fail = [&](std::string_view text, bool banner) {
    if (banner)
      raise_internal("WR7DMT", text, errmes);
    else
      raise_error("WR7DMT", text, errmes);
    restore();
  };
  if (dtype != 'r' && dtype != 'i') return fail("E-Unexpected DTYPE", true);
  const Sizes7& own = dtype == 'r' ? rdims : idims;
  for (std::size_t k = 0; k < 7; ++k) {
    // The sum is made in 64 bits, so a large start plus a large size cannot overflow before the
    // comparison.
    if (rdims[k] < 1 || sizes[k] < 0 || starts[k] < 1 ||
        static_cast<std::int64_t>(starts[k]) + sizes[k] - 1 > own[k])
      return fail("E-Check failure on inputs", false);
  }
  for (std::size_t k = 0; k < 7; ++k) {
    if (sizes[k] == 0) {
      ovtog('u', iunit, R"(\n\n %s%s\n)", R"(\x)", R"(\x)", "This array has a zero dimension and hence",
            " contains no data.", "", 0, 0, 0.0f, 0.0f, errmes);
      if (failed(errmes)) peret("WR7DMT", errmes);
      return restore();
    }
  }
  // Dimensions along which the part varies, in order; the others count as size 1, start 1.
  std::vector<std::int32_t> dims;
  // Sizes 1, 3, 1, 4, 2, 1, 1 give dims 1, 3, 4, counted from 0: 3 rows, 4 columns and 2 pieces.
  for (std::int32_t k = 0; k < 7; ++k)
    if (sizes[static_cast<std::size_t>(k)] > 1) dims.push_back(k);
  auto dim_at = [&](std::size_t p) { return p < dims.size() ? dims[p] : -1; };
  auto size_at = [&](std::size_t p) { return p < dims.size() ? sizes[static_cast<std::size_t>(dims[p])] : 1; };
  auto start_at = [&](std::size_t p) { return p < dims.size() ? starts[static_cast<std::size_t>(dims[p])] : 1; };
  // Without a given rank, the last dimension with a size or start above 1 sets it. If there is
  // none, rank stays 0 and no heading lines are written.
  if (rank <= 0) {
    rank = 0;
    for (std::int32_t k = 0; k < 7; ++k)
      if (sizes[static_cast<std::size_t>(k)] > 1 || starts[static_cast<std::size_t>(k)] > 1) rank = k + 1;
  }
  if (rank > 7) rank = 7;
  std::vector<std::string> kinds;
  for (char c : stelst) kinds.emplace_back(1, c);
  auto argstring = [&](const Sizes7& elnos, std::string& out) -> bool {
    std::string sech(512, ' ');
    std::int32_t len = 0;
    ovsesz(rank, setnos, elnos, static_cast<std::int32_t>(setnames.size()), setnames, kinds, elad,
           static_cast<std::int32_t>(stel.size()), stel, sech, len, errmes);
    if (failed(errmes)) return false;
    out = sech.substr(0, static_cast<std::size_t>(len));
    return true;
  };
  std::string partargs;
  if (showlabels != 0 && rank >= 1 && !argstring(elidx, partargs)) return peret("WR7DMT", errmes), restore();
  // Labels need a second heading line for the positions within the named array.
  const std::int32_t nhead = showlabels != 0 ? 2 : 1;
  std::size_t linelen = 200;
  if (rank >= 1) {
    linelen = dh.empty() ? 0 : dh[0].size();
    if (linelen <= 69) {
      pgerr = pad("E-Matrix headers too short", 70);
      return fail("E-Matrix headers too short", false);
    }
    // The new lines must fit both the declared maximum and the span itself, since they are written
    // by index further down.
    if (ndh + nhead > mdh || static_cast<std::size_t>(ndh + nhead) > dh.size()) {
      pgerr = pad("E-Too many matrix headers already defined", 70);
      return fail("E-Too many matrix headers already defined", false);
    }
  }
  const std::int32_t rows = size_at(0), cols = size_at(1);
  const std::int64_t piecesize = static_cast<std::int64_t>(rows) * cols;
  if (usewk != 0) {
    // Only the work array of the type being printed has to hold a piece.
    const std::int32_t cap = dtype == 'r' ? rwkcap : iwkcap;
    incpar(static_cast<std::int32_t>(std::min<std::int64_t>(piecesize, INT32_MAX)), cap,
           dtype == 'r' ? rwkname : iwkname, errmes);
    if (failed(errmes)) return peret("WR7DMT", errmes), restore();
  } else {
    // In place, wr2dmt takes the number of rows as the column stride and pieces follow one another
    // without gaps, which holds only when each dimension is printed in full.
    for (std::size_t k = 0; k < 7; ++k)
      if (starts[k] != 1 || sizes[k] != own[k]) return fail("E-USEWK problem", true);
  }
  // From here the last nhead heading lines belong to this method and are overwritten for each
  // piece.
  if (rank >= 1) ndh += nhead;
  const std::int32_t flags = page[3];
  std::int64_t npieces = 1;
  for (std::size_t p = 2; p < 7; ++p) npieces *= size_at(p);
  std::int32_t first = firsttime;
  for (std::int64_t piece = 0; piece < npieces; ++piece) {
    // Position 3 changes fastest.
    Sizes7 elem{};  // current element of each dimension (0-based dims)
    for (std::size_t k = 0; k < 7; ++k) elem[k] = starts[k];
    std::int64_t rest = piece;
    // Splits the piece number into one digit per stepped dimension. With sizes 2 and 5, piece 5
    // gives 5 % 2 = 1 and then 5 / 2 = 2, so the elements are start + 1 and start + 2.
    for (std::size_t p = 2; p < dims.size(); ++p) {
      elem[static_cast<std::size_t>(dims[p])] = start_at(p) + static_cast<std::int32_t>(rest % size_at(p));
      rest /= size_at(p);
    }
    // Offset of the piece in place, or the piece gathered into the work array.
    std::int64_t offset = 0, stride = 1;
    // For an array of 3 by 4 by 2, the second piece starts at (2 - 1) * 12 = 12.
    for (std::size_t k = 0; k < 7; ++k) {
      if (static_cast<std::int32_t>(k) != dim_at(0) && static_cast<std::int32_t>(k) != dim_at(1))
        offset += (static_cast<std::int64_t>(elem[k]) - 1) * stride;
      else
        offset += (static_cast<std::int64_t>(starts[k]) - 1) * stride;
      stride *= own[k];
    }
    std::span<const float> rpiece = ra;
    std::span<const std::int32_t> ipiece = ia;
    if (usewk != 0) {
      // Index in the full array of row i and column j of the piece, both from 0. A missing row or
      // column dimension leaves the element at its start.
      auto flat = [&](std::int32_t i, std::int32_t j) {
        Sizes7 at = elem;
        if (dim_at(0) >= 0) at[static_cast<std::size_t>(dim_at(0))] = start_at(0) + i;
        if (dim_at(1) >= 0) at[static_cast<std::size_t>(dim_at(1))] = start_at(1) + j;
        std::int64_t pos = 0, m = 1;
        for (std::size_t k = 0; k < 7; ++k) {
          pos += (static_cast<std::int64_t>(at[k]) - 1) * m;
          m *= own[k];
        }
        return static_cast<std::size_t>(pos);
      };
      for (std::int32_t j = 0; j < cols; ++j)
        for (std::int32_t i = 0; i < rows; ++i) {
          // Packed by columns without gaps, so the number of rows serves as the first dimension
          // for wr2dmt.
          const std::size_t to = static_cast<std::size_t>(i + static_cast<std::int64_t>(j) * rows);
          if (dtype == 'r') rwk[to] = ra[flat(i, j)];
          else iwk[to] = ia[flat(i, j)];
        }
      rpiece = rwk;
      ipiece = iwk;
    } else if (dtype == 'r') {
      rpiece = ra.subspan(static_cast<std::size_t>(offset));
    } else {
      ipiece = ia.subspan(static_cast<std::size_t>(offset));
    }
    if (rank >= 1) {
      std::string list = "(";
      Sizes7 pieceel{};
      for (std::int32_t k = 0; k < rank; ++k) {
        const std::size_t kk = static_cast<std::size_t>(k);
        if (k > 0) list += ", ";
        const bool named = showlabels != 0 && elidx[kk] != 0;
        // The row and column dimensions appear as ranges and the others as the current element, as
        // in (1-3, 1-4, 2). A nonzero elidx takes precedence when labels are on. In pieceel a 0
        // leaves the row or column dimension open.
        if (k == dim_at(0) || k == dim_at(1)) {
          list += named ? itos(elidx[kk]) : itos(starts[kk]) + "-" + itos(static_cast<std::int64_t>(starts[kk]) + sizes[kk] - 1);
          pieceel[kk] = named ? elidx[kk] : 0;
        } else {
          list += itos(named ? elidx[kk] : elem[kk]);
          pieceel[kk] = named ? elidx[kk] : (sizes[kk] > 1 ? elem[kk] : elidx[kk]);
        }
      }
      list += ")";
      const std::size_t at = static_cast<std::size_t>(ndh - nhead);
      if (showlabels == 0) {
        dh[at] = pad("Next submatrix contains numbers from " + list, linelen);
      } else {
        std::string pieceargs;
        if (!argstring(pieceel, pieceargs)) return peret("WR7DMT", errmes), restore();
        dh[at] = pad(" Next submatrix contains numbers from " + trim(arrayname) + pieceargs + " part, which are", linelen);
        dh[at + 1] = pad("  positions " + list + " of " + trim(arrayname) + partargs + ".", linelen);
      }
    }
    std::int32_t f = flags;
    // The opening bit goes to the first piece and the closing bit to the last, so the pieces share
    // pages: flags 3 over four pieces become 1, 0, 0, 2. A single piece keeps both.
    if (flags >= 0 && flags <= 3 && npieces > 1) {
      if (piece == 0) f = flags & 1;
      else if (piece == npieces - 1) f = flags & 2;
      else f = 0;
    }
    page[3] = f;
    // The piece is passed with its first element as (1, 1); these origins make the printed numbers
    // positions in the full array. They stay changed in the caller's record.
    layout[1] = start_at(0);
    layout[2] = start_at(1);
    std::int32_t rowset = dim_at(0) >= 0 ? setnos[static_cast<std::size_t>(dim_at(0))] : 0;
    std::int32_t rowel = dim_at(0) >= 0 ? elidx[static_cast<std::size_t>(dim_at(0))] : 0;
    std::int32_t colset = dim_at(1) >= 0 ? setnos[static_cast<std::size_t>(dim_at(1))] : 0;
    std::int32_t colel = dim_at(1) >= 0 ? elidx[static_cast<std::size_t>(dim_at(1))] : 0;
    // Set 0 keeps wr2dmt from looking up names.
    if (showlabels == 0) rowset = rowel = colset = colel = 0;
    std::int32_t nr = rows, nc = cols, dr = usewk != 0 ? rows : rows, dc = cols;
    // Prints a one-dimensional part as a row: 5 by 1 becomes 1 by 5. With the first dimension now
    // 1, neighbouring columns are neighbouring elements.
    if (onedrow != 0 && dims.size() == 1) {
      if (cols != 1) return fail("E-MDO(1) error", true);
      std::swap(nr, nc);
      std::swap(dr, dc);
      std::swap(rowset, colset);
      std::swap(rowel, colel);
      layout[2] = start_at(0);
      layout[1] = 1;
    }
    const std::int32_t one = 1;
    // The array not in use is passed empty with dimensions of 1, because wr2dmt rejects dimensions
    // below 1 for either type.
    wr2dmt(dtype, dtype == 'r' ? rpiece : std::span<const float>(), dtype == 'i' ? ipiece : std::span<const std::int32_t>(),
           dtype == 'r' ? dr : one, dtype == 'r' ? dc : one, dtype == 'i' ? dr : one, dtype == 'i' ? dc : one, nr, nc, 1, 1,
           hasdata, page, layout, numfmt, mph, mpf, mdh, nph, npf, ndh, ph, pf, dh, iunit, pgerr, pause, answer, first,
           kfirst, showlabels, rowset, rowel, colset, colel, stelst, elad, stel, errmes);
    first = 0;
    // A page error can also be reported through pgerr. It is not cleared here, so it must not
    // start with 'E' on entry, or the first piece would count as failed.
    if (failed(errmes) || (!pgerr.empty() && pgerr[0] == 'E')) {
      page[3] = flags;
      if (!failed(errmes)) errmes = trim(pgerr);
      peret("WR7DMT", errmes);
      return restore();
    }
    // An 'f' at a pause ends the whole display, not just the current piece.
    if (pause != 0 && answer == 'f') break;
  }
  // The flags were split among the pieces; the caller gets the original value back.
  page[3] = flags;
  restore();
}

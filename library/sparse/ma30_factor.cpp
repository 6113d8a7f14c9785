// Markowitz LU of the diagonal blocks of a matrix in block lower triangular form, in place in the
// caller's row file (A/ICN) and column file (IRN), with compression of both files and, when room
// runs out, the choice of sacrificing the factors so far to measure the room a run needs.
#include "sparse/ma30_factor.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>
#include <vector>

#include "messages/messages.h"
#include "sparse/one_based.h"
#include "sparse/unit_output.h"
#include "utilities/format_edit.h"

using sparse_out::message_line;

// Factorises a sparse matrix one diagonal block at a time, leaving rows, columns and factors in
// pivot order. MA30AX calls ma30ax_body, which holds the uneliminated rows with their values in
// the row file and the pattern of the current block's columns in the column file. A step searches
// the count lists for a cheap pivot, moves its row down into the growing factor area and updates
// the rows that share its column. MA30D closes the holes both files collect. Settings come from
// ma30e and ma30i, which bdma30 returns to their defaults; results go to ma30f, ma30i and kgma28a.
void bdma30() {
  ma30e = Ma30eBlock{};
  ma30g = Ma30gBlock{};
  ma30i = Ma30iBlock{};
}

// Packs the lines of a file against topPos, keeping their order, and raises activeStart to the new
// lowest used position. A zero index means a free position, so live indices must be positive.
// Positions below activeStart, such as the factor area, are untouched. With withValues false A_ is
// not accessed and may be empty, as it is for the column file.
void MA30D(std::span<float> A_, std::span<std::int32_t> ICN_, std::span<std::int32_t> start_,
           std::int32_t N, std::int32_t& activeStart, std::int32_t topPos, bool withValues) {
  Vec1<float> A(A_);
  Vec1<std::int32_t> ICN(ICN_), start(start_);
  if (withValues) {
    ma30f.ICNCP += 1;
  } else {
    ma30f.IRNCP += 1;
  }
  // Mark the first position of every line in range with its negated number; its index waits in
  // the start vector meanwhile.
  for (std::int32_t i = 1; i <= N; ++i) {
    std::int32_t s = start(i);
    // Lines outside the range, among them empty lines with start 0, keep their start. The test on
    // ICN(s) also stops a second line with the same start from marking a position that is already
    // negative or free.
    if (s < activeStart || s > topPos || ICN(s) <= 0) continue;
    start(i) = ICN(s);
    ICN(s) = -i;
  }
  // Going downwards keeps k at or above p, so no unread entry is overwritten. Example: indices 0 3
  // 5 0 0 2 in positions 1 to 6, with lines starting at 2 and 6, become 0 0 0 3 5 2 with starts 4
  // and 6, and activeStart ends as 4.
  std::int32_t k = topPos + 1;
  for (std::int32_t p = topPos; p >= activeStart; --p) {
    std::int32_t v = ICN(p);
    if (v == 0) continue;
    --k;
    // A negative value is the mark left above: it names the line that starts here, whose true
    // first index is fetched back from start before start gets the new position.
    if (v < 0) {
      std::int32_t i = -v;
      ICN(k) = start(i);
      start(i) = k;
    } else {
      ICN(k) = v;
    }
    if (withValues) A(k) = A(p);
  }
  // Positions given up are free.
  for (std::int32_t p = activeStart; p < k; ++p) ICN(p) = 0;
  activeStart = k;
}

namespace {

// Doubly linked lists of rows or columns, one list per number of active entries, so that the pivot
// search can visit the shortest lines first. A line must be removed before its count changes and
// inserted again afterwards, because insert does not look for an earlier listing.
struct CountLists {
  Vec1<std::int32_t> head, prev, next;
  std::vector<std::int32_t> in;  // count the line is listed under, 0 when not listed
  // Every line of a new block is unlisted already; only the heads need clearing.
  void reset(std::int32_t n) {
    for (std::int32_t k = 1; k <= n; ++k) head(k) = 0;
  }
  void insert(std::int32_t i, std::int32_t k) {
    next(i) = head(k);
    prev(i) = 0;
    if (head(k) != 0) prev(head(k)) = i;
    head(k) = i;
    in[i] = k;
  }
  // Uses the count recorded at insertion, not the current one, to find the right head. A line that
  // is not listed is left alone, so callers need not check first.
  void remove(std::int32_t i) {
    std::int32_t k = in[i];
    if (k == 0) return;
    if (prev(i) != 0) {
      next(prev(i)) = next(i);
    } else {
      head(k) = next(i);
    }
    if (next(i) != 0) prev(next(i)) = prev(i);
    in[i] = 0;
  }
};

}  // namespace

namespace {

// Expects the rows of the diagonal blocks packed one after another from IDISP[1], with free room
// from IDISP[0] up to there, and a negative rowOrder_ entry at the last row of each block. The
// factor area grows upwards from IDISP[0] while the row file shrinks towards LICN; the gap between
// them serves both. On success IDISP[1] is the last position of the factors, on the failure
// returns the lowest used position of the row file.
void ma30ax_body(std::int32_t N, std::span<std::int32_t> ICN_, std::span<float> A_, std::int32_t LICN,
            std::span<std::int32_t> rowLen_, std::span<std::int32_t> lowerLen_,
            std::array<std::int32_t, 2>& IDISP, std::span<std::int32_t> rowOrder_,
            std::span<std::int32_t> colOrder_, std::span<std::int32_t> IRN_, std::int32_t LIRN,
            std::span<std::int32_t> colLen_, std::span<std::int32_t> countHead_,
            std::span<std::int32_t> rowPrev_, std::span<std::int32_t> rowNext_,
            std::span<std::int32_t> colPrev_, std::span<std::int32_t> colNext_,
            std::span<std::int32_t> rowStart_, std::span<std::int32_t> colStart_, float& U,
            std::int32_t& IFLAG, std::string& errmes) {
  Vec1<std::int32_t> icn(ICN_), lenr(rowLen_), lenrl(lowerLen_), ip(rowOrder_), iq(colOrder_);
  Vec1<std::int32_t> irn(IRN_), lenc(colLen_), ipr(rowStart_), ipc(colStart_);
  Vec1<float> a(A_);

  // Start.
  ma30i.NDROP = 0;
  ma30f.MINIRN = 0;
  ma30f.IRNCP = 0;
  ma30f.ICNCP = 0;
  std::int32_t rank = N;
  IFLAG = 0;
  // U has to stay below 1 because the pivot test is the strict v > U * rowMax: with U = 1 even the
  // largest entry of a row would fail it.
  if (!(U <= 0.9999f)) U = 0.9999f;  // also a NaN
  if (U < 0.0f) U = 0.0f;
  const float tol = ma30i.TOL;
  const bool lbig = ma30i.LBIG != 0;
  const std::int32_t nsrch = ma30i.NSRCH;
  // With N at or above the search limit no column lists are kept, and pivots are sought through
  // the rows alone.
  const bool useColLists = N < nsrch;
  float big = ma30i.BIG;

  const std::int32_t idisp1 = IDISP[0];
  std::int64_t nactive = 0;
  {
    std::int32_t s = IDISP[1];
    for (std::int32_t i = 1; i <= N; ++i) {
      lenrl(i) = 0;
      // Start 0 stands for an empty row, which MA30D then skips.
      ipr(i) = lenr(i) > 0 ? s : 0;
      s += lenr(i);
      nactive += lenr(i);
      ipc(i) = 0;
      lenc(i) = 0;
    }
  }
  // The starting need is what lies before the factor area plus the length of the row file as
  // delivered. With idisp1 = 1, LICN = 100 and IDISP[1] = 61 that is 0 + 40 = 40.
  std::int64_t minicn = static_cast<std::int64_t>(idisp1) - 1 + LICN - IDISP[1] + 1;
  std::int64_t minirn = 0;

  // Block statistics.
  {
    std::int32_t blk = 0, bfirst = 1;
    std::int64_t total = 0;
    kgma28a = Kgma28aBlock{};
    kgma28a.LARGEST = 0;
    std::int64_t nzblock = 0;
    for (std::int32_t i = 1; i <= N; ++i) {
      nzblock += lenr(i);
      total += lenr(i);
      if (ip(i) < 0 || i == N) {
        ++blk;
        std::int32_t order = i - bfirst + 1;
        // The strict comparison keeps the first of several blocks of equal largest order.
        if (order > kgma28a.LARGEST) {
          kgma28a.LARGEST = order;
          kgma28a.LARGESTNZ = static_cast<std::int32_t>(nzblock);
          kgma28a.LARGESTNO = blk;
        }
        nzblock = 0;
        bfirst = i + 1;
      }
    }
    kgma28a.TOTALNZ = static_cast<std::int32_t>(total);
  }

  std::int32_t ifact = idisp1;      // next free position of the factor area
  std::int32_t iactive = IDISP[1];  // lowest used position of the row file
  std::int64_t ndestroyed = 0;      // factor entries given up to make room
  std::int32_t irnLow = LIRN + 1;   // lowest used position of the column file
  std::int64_t ncolent = 0;         // entries in the column file

  // prow[f] and pcol[f] hold the row and column chosen for pivot position f. The arrays below stay
  // in the original numbering until the final reordering.
  std::vector<std::int32_t> prow(static_cast<std::size_t>(N) + 1, 0);
  std::vector<std::int32_t> pcol(static_cast<std::size_t>(N) + 1, 0);
  std::vector<char> rowDone(static_cast<std::size_t>(N) + 1, 0);
  std::vector<char> colDone(static_cast<std::size_t>(N) + 1, 0);
  std::vector<char> colSing(static_cast<std::size_t>(N) + 1, 0);
  // mark[j] is the position of column j in the current pivot row, 0 if it has no entry there.
  // seen[j] is the row in which column j was last matched, which separates updates from fill-in.
  std::vector<std::int32_t> mark(static_cast<std::size_t>(N) + 1, 0);
  std::vector<std::int32_t> seen(static_cast<std::size_t>(N) + 1, 0);
  std::vector<std::int32_t> snapshot;
  std::vector<std::int32_t> fillCols;
  std::vector<float> fillVals;

  CountLists rows{Vec1<std::int32_t>(countHead_), Vec1<std::int32_t>(rowPrev_),
                  Vec1<std::int32_t>(rowNext_), {}};
  std::vector<std::int32_t> colHeadStore(static_cast<std::size_t>(N) + 1, 0);
  CountLists cols{Vec1<std::int32_t>(std::span<std::int32_t>(colHeadStore).subspan(1)),
                  Vec1<std::int32_t>(colPrev_), Vec1<std::int32_t>(colNext_), {}};
  rows.in.assign(static_cast<std::size_t>(N) + 1, 0);
  cols.in.assign(static_cast<std::size_t>(N) + 1, 0);

  // Length ICN would need if no factors had been given up: the part before idisp1, lost factors,
  // present factors, active entries and the extra request. With idisp1 = 1, 40 lost, ifact = 11,
  // 50 active and 3 extra it gives 0 + 40 + 10 + 50 + 3 = 103.
  auto need_icn = [&](std::int64_t extra) {
    return static_cast<std::int64_t>(idisp1) - 1 + ndestroyed + (ifact - idisp1) + nactive +
           extra;
  };
  auto track_icn = [&](std::int64_t extra) { minicn = std::max(minicn, need_icn(extra)); };
  auto finish_stats = [&]() {
    ma30f.IRANK = rank;
    ma30f.MINIRN = static_cast<std::int32_t>(std::min<std::int64_t>(minirn, INT32_MAX));
    ma30f.MINICN = static_cast<std::int32_t>(std::min<std::int64_t>(minicn, INT32_MAX));
    ma30i.BIG = big;
  };
  auto fail_return = [&]() {
    IDISP[1] = iactive;
    finish_stats();
  };
  auto stage_lines = [&](std::int32_t stage, std::int32_t block, std::int32_t first,
                         std::int32_t last) {
    if (!message_line(" AT STAGE " + edit_i(stage, 5) + " IN BLOCK " + edit_i(block, 5) +
                               " WITH FIRST ROW " + edit_i(first, 5) + " AND LAST ROW " +
                               edit_i(last, 5),
                           errmes))
      return false;
    if (stage == 0) {
      if (!message_line(" TO CONTINUE SET LIRN TO AT LEAST " + edit_i(minirn, 8), errmes))
        return false;
    }
    return true;
  };
  auto licn_fail = [&](std::int32_t stage, std::int32_t block, std::int32_t first,
                       std::int32_t last) {
    fail_return();
    if (!message_line(" ERROR RETURN FROM MA30A/AD BECAUSE LICN NOT BIG ENOUGH", errmes) ||
        !stage_lines(stage, block, first, last))
      peret("MA30AX");
  };
  auto lirn_fail = [&](std::int32_t stage, std::int32_t block, std::int32_t first,
                       std::int32_t last) {
    // An IFLAG of -5 says that the factors were already given up for want of room in ICN, so a
    // shortage of IRN on top of it is reported as both, -6.
    IFLAG = IFLAG == -5 ? -6 : -3;
    fail_return();
    const char* text = IFLAG == -6 ? " ERROR RETURN FROM MA30A/AD LIRN AND LICN TOO SMALL"
                                   : " ERROR RETURN FROM MA30A/AD BECAUSE LIRN NOT BIG ENOUGH";
    if (!message_line(text, errmes) || !stage_lines(stage, block, first, last))
      peret("MA30AX");
  };
  auto simple_fail = [&](const char* text) {
    fail_return();
    if (!message_line(text, errmes)) peret("MA30AX");
  };

  bool destroyedMessage = false;
  // Room for len entries between the factor area and the row file. keepLen > 0: the newest
  // factor row (keepLen entries ending at ifact-1) must survive a restart of the factor area.
  // Returns 0 when there is room, else the failing IFLAG (-4) or -1 for a message failure.
  // A row that is to move may be taken out of the file into a buffer first, so that its old
  // copy does not have to coexist with the new one.
  std::vector<float> detA;
  std::vector<std::int32_t> detI;
  bool detached = false;
  // Zeroing the old copy lets the next MA30D reclaim it, and start 0 keeps MA30D from looking for
  // the row. The row then exists only in detA and detI, so the caller has to write it back and
  // clear detached. A second call for the same row does nothing, which lets callers use it whether
  // or not room_in_gap has already done so.
  auto take_out = [&](std::int32_t i, std::int32_t len) {
    if (detached) return;
    detA.resize(static_cast<std::size_t>(len));
    detI.resize(static_cast<std::size_t>(len));
    std::int32_t s = ipr(i);
    for (std::int32_t t = 0; t < len; ++t) {
      detA[t] = a(s + t);
      detI[t] = icn(s + t);
      icn(s + t) = 0;
    }
    ipr(i) = 0;
    detached = true;
  };
  // Tries the cheapest remedy first: the gap as it is, a compression, a compression with the
  // moving row taken out, and last, if ABORT3 is 0, giving up the factors. Positions held by the
  // caller may be stale afterwards, so starts must be read again from ipr and iactive.
  auto room_in_gap = [&](std::int64_t len, std::int32_t keepRow, std::int32_t keepLen,
                         std::int32_t moving, std::int32_t movingLen) -> int {
    detached = false;
    if (iactive - ifact >= len) return 0;
    MA30D(A_, ICN_, rowStart_, N, iactive, LICN, true);
    if (iactive - ifact >= len) return 0;
    if (moving != 0 && movingLen > 0) {
      take_out(moving, movingLen);
      MA30D(A_, ICN_, rowStart_, N, iactive, LICN, true);
      if (iactive - ifact >= len) return 0;
    }
    if (ma30e.ABORT3 != 0) return -4;
    if (!destroyedMessage) {
      destroyedMessage = true;
      if (!message_line(" LU DECOMPOSITION DESTROYED TO CREATE MORE SPACE", errmes))
        return -1;
    }
    // The run goes on with -5 set only to measure the room needed; the final check turns it into
    // an error return.
    IFLAG = -5;
    // Example: with idisp1 = 1, ifact = 21 and keepLen = 5 the kept row stands in 16 to 20. It
    // moves to 1 to 5, ndestroyed grows by 15, the marks drop by 15 and ifact becomes 6.
    std::int32_t keepFrom = ifact - keepLen;
    ndestroyed += keepFrom - idisp1;
    if (keepLen > 0 && keepFrom != idisp1) {
      for (std::int32_t t = 0; t < keepLen; ++t) {
        a(idisp1 + t) = a(keepFrom + t);
        icn(idisp1 + t) = icn(keepFrom + t);
      }
      std::int32_t shift = keepFrom - idisp1;
      // The nonzero marks point into the kept pivot row, so they have to move with it or the
      // updates in progress would read wrong positions.
      for (std::int32_t j = 1; j <= N; ++j)
        if (mark[j] != 0) mark[j] -= shift;
      ipr(keepRow) = idisp1;
    }
    ifact = idisp1 + keepLen;
    if (iactive - ifact >= len) return 0;
    return -4;
  };
  auto skip_free = [&]() {
    while (iactive <= LICN && icn(iactive) == 0) ++iactive;
  };
  // A room_in_gap failure rc: a message that could not be written, or no room in ICN for extra
  // more entries at that stage.
  auto no_room = [&](int rc, std::int64_t extra, std::int32_t stage, std::int32_t block,
                     std::int32_t first, std::int32_t last) {
    if (rc == -1) {
      fail_return();
      peret("MA30AX");
      return;
    }
    IFLAG = -4;
    // Must come before licn_fail, which publishes minicn as the length to ask for next time.
    track_icn(extra);
    licn_fail(stage, block, first, last);
  };
  // Moves the first keep of the len entries of row i to the end of the factor area; the rest
  // leave the active part. Returns 0, or the room_in_gap failure.
  auto to_factor_area = [&](std::int32_t i, std::int32_t keep, std::int32_t len) -> int {
    int rc = room_in_gap(keep, 0, 0, i, len);
    if (rc != 0) return rc;
    if (len > 0) take_out(i, len);
    detached = false;
    for (std::int32_t t = 0; t < keep; ++t) {
      a(ifact + t) = detA[t];
      icn(ifact + t) = detI[t];
    }
    nactive -= len;
    lenr(i) = keep;
    ipr(i) = ifact;
    ifact += keep;
    skip_free();
    return 0;
  };
  std::vector<std::int32_t> colBuf;
  // Add row i to the list of column j in the column file.
  auto col_append = [&](std::int32_t j, std::int32_t i) -> bool {
    std::int32_t end = ipc(j) + lenc(j);
    if (lenc(j) > 0 && end <= LIRN && irn(end) == 0) {
      irn(end) = i;
      lenc(j) += 1;
      ++ncolent;
      minirn = std::max(minirn, ncolent);
      return true;
    }
    std::int32_t len = lenc(j) + 1;
    colBuf.clear();
    if (irnLow - 1 < len) {
      MA30D(std::span<float>(), IRN_, colStart_, N, irnLow, LIRN, false);
      // Example: a column of 4 needs 5 places at its new site. Taking it out first lets its own 4
      // old places count towards those 5.
      if (irnLow - 1 < len && lenc(j) > 0) {
        // Take the column out so that its old copy does not need room beside the new one.
        for (std::int32_t t = ipc(j); t < ipc(j) + lenc(j); ++t) {
          colBuf.push_back(irn(t));
          irn(t) = 0;
        }
        ipc(j) = 0;
        MA30D(std::span<float>(), IRN_, colStart_, N, irnLow, LIRN, false);
      }
      if (irnLow - 1 < len) {
        minirn = std::max(minirn, ncolent + 1);
        return false;
      }
    }
    std::int32_t ns = irnLow - len;
    if (colBuf.empty()) {
      std::int32_t os = ipc(j);
      for (std::int32_t t = 0; t < lenc(j); ++t) {
        irn(ns + t) = irn(os + t);
        irn(os + t) = 0;
      }
    } else {
      for (std::int32_t t = 0; t < lenc(j); ++t) irn(ns + t) = colBuf[t];
    }
    irn(ns + lenc(j)) = i;
    ipc(j) = ns;
    irnLow = ns;
    lenc(j) += 1;
    ++ncolent;
    minirn = std::max(minirn, ncolent);
    return true;
  };
  // Order within a column does not matter, so the last entry fills the hole: removing 4 from 4 7 9
  // leaves 9 7 and a free position. That free position is what col_append can reuse without moving
  // the column.
  auto col_remove = [&](std::int32_t j, std::int32_t i) {
    std::int32_t s = ipc(j), e = ipc(j) + lenc(j) - 1;
    for (std::int32_t t = s; t <= e; ++t) {
      if (irn(t) == i) {
        irn(t) = irn(e);
        irn(e) = 0;
        lenc(j) -= 1;
        --ncolent;
        if (lenc(j) == 0) ipc(j) = 0;
        return;
      }
    }
  };
  // A row holds its L multipliers first, lenrl(i) of them, and then its active entries. Both parts
  // travel together through the row file until the row becomes a pivot row.
  auto active_len = [&](std::int32_t i) { return lenr(i) - lenrl(i); };
  auto note_big = [&](float v) {
    if (lbig) big = std::max(big, std::fabs(v));
  };

  std::int32_t block = 0;
  std::int32_t first = 1;
  // The last block begun, for the stage line of a shortage reported only at the end.
  std::int32_t blockFirst = 1, blockLast = 0;
  for (std::int32_t last = 1; last <= N; ++last) {
    if (!(ip(last) < 0 || last == N)) continue;
    ++block;
    const std::int32_t n = last - first + 1;
    blockFirst = first;
    blockLast = last;

    // A block of order one needs no search and no column file: its single entry is the pivot and
    // goes straight to the factor area.
    if (n == 1) {
      std::int32_t r = first;
      prow[first] = r;
      pcol[first] = first;
      rowDone[r] = 1;
      colDone[first] = 1;
      if (lenr(r) == 0) {
        rank -= 1;
        colSing[first] = 1;
        // Of the warnings, numerical singularity (2) outranks structural singularity (1), and the
        // record of given up factors (-5) outranks both.
        if (IFLAG != 2 && IFLAG != -5) IFLAG = 1;
        if (ma30e.ABORT1 != 0) {
          IFLAG = -1;
          simple_fail(" ERROR RETURN FROM MA30A/AD BECAUSE MATRIX IS STRUCTURALLY SINGULAR");
          return;
        }
        lenrl(r) = 0;
        ipr(r) = ifact;
      } else {
        std::int32_t pos = ipr(r);
        float v = a(pos);
        if (v == 0.0f) {
          rank -= 1;
          colSing[first] = 1;
          if (IFLAG != -5) IFLAG = 2;
          if (ma30e.ABORT2 != 0) {
            IFLAG = -2;
            simple_fail(" ERROR RETURN FROM MA30A/AD BECAUSE MATRIX IS NUMERICALLY SINGULAR");
            return;
          }
        }
        note_big(v);
        if (N == 1) {
          // A matrix of order one is its own factor, left where it stands.
          IDISP[0] = pos;
          IDISP[1] = pos;
          lenr(r) = 1;
          iq(1) = colSing[1] ? -std::abs(iq(1)) : std::abs(iq(1));
          ip(1) = std::abs(ip(1));
          finish_stats();
          return;
        }
        int rc = to_factor_area(r, 1, 1);
        if (rc != 0) return no_room(rc, 1, 1, block, first, last);
      }
      first = last + 1;
      continue;
    }

    // Column file of the block.
    std::int64_t nzb = 0;
    for (std::int32_t i = first; i <= last; ++i) {
      // Counts the entries per column; lenc must be zero for the block's columns here, and the
      // column indices of its rows must lie within the block.
      for (std::int32_t t = ipr(i); t < ipr(i) + lenr(i); ++t) lenc(icn(t)) += 1;
      nzb += lenr(i);
    }
    // The column file needs one position per entry of the block, so this shortage is known before
    // the first step and is reported as stage 0.
    if (nzb > LIRN) {
      minirn = std::max(minirn, nzb);
      lirn_fail(0, block, first, last);
      return;
    }
    minirn = std::max(minirn, nzb);
    irnLow = LIRN + 1 - static_cast<std::int32_t>(nzb);
    ncolent = nzb;
    {
      std::int32_t s = irnLow;
      for (std::int32_t j = first; j <= last; ++j) {
        ipc(j) = lenc(j) > 0 ? s : 0;
        s += lenc(j);
        // The count has served to place the column and is reused as a fill counter, ending at the
        // same value once all rows are entered.
        lenc(j) = 0;
      }
      for (std::int32_t i = first; i <= last; ++i) {
        for (std::int32_t t = ipr(i); t < ipr(i) + lenr(i); ++t) {
          std::int32_t j = icn(t);
          irn(ipc(j) + lenc(j)) = i;
          lenc(j) += 1;
        }
      }
    }
    rows.reset(n);
    if (useColLists) cols.reset(n);
    if (useColLists) {
      // Insertion is at the head, so going from last to first leaves each list in ascending order.
      for (std::int32_t j = last; j >= first; --j)
        if (lenc(j) > 0) cols.insert(j, lenc(j));
    }
    for (std::int32_t i = last; i >= first; --i)
      if (active_len(i) > 0) rows.insert(i, active_len(i));
    std::int32_t minCount = 1;

    for (std::int32_t step = 1; step <= n; ++step) {
      const std::int32_t f = first + step - 1;
      // Pivot search.
      std::int32_t p = 0, q = 0, pp = 0;
      // Looks for the entry with the least product of (row count - 1) and (column count - 1), a
      // bound on the fill-in, visiting rows and then columns of count k for rising k. The first
      // pass accepts only entries large enough against their row; the second drops that test so
      // that zero entries can also be taken. The choice is left in p, q and pp.
      auto search = [&](bool secondPass, std::int32_t rowLimit) {
        // Larger than any cost in the block, which is at most (n-1) squared. The costs are floats,
        // since such products can exceed a 32-bit integer.
        float bestCost = static_cast<float>(n) * static_cast<float>(n);
        float bestRatio = 0.0f;
        bool found = false;
        std::int32_t examined = 0;
        auto take = [&](std::int32_t i, std::int32_t j, std::int32_t pos, float cost, float ratio) {
          p = i;
          q = j;
          pp = pos;
          bestCost = cost;
          bestRatio = ratio;
          found = true;
        };
        for (std::int32_t k = minCount; k <= n; ++k) {
          const float km1 = static_cast<float>(k - 1);
          // Rows and columns still to come have at least k entries, so none can cost less than
          // (k-1) squared.
          if (bestCost <= km1 * km1) return found;
          for (std::int32_t i = rows.head(k); i != 0 && examined < rowLimit; i = rows.next(i)) {
            ++examined;
            std::int32_t s = ipr(i) + lenrl(i), e = ipr(i) + lenr(i) - 1;
            float rowMax = 0.0f;
            for (std::int32_t t = s; t <= e; ++t) rowMax = std::max(rowMax, std::fabs(a(t)));
            for (std::int32_t t = s; t <= e; ++t) {
              float v = std::fabs(a(t));
              if (!secondPass && !(v > U * rowMax)) continue;
              std::int32_t j = icn(t);
              // Example: an entry in a row of 4 and a column of 3 active entries costs 3 * 2 = 6.
              float cost = static_cast<float>(lenc(j) - 1) * km1;
              if (cost > bestCost) continue;
              float ratio = rowMax > 0.0f ? v / rowMax : 0.0f;
              if (cost < bestCost) {
                take(i, j, t, cost, ratio);
              } else if (ratio > bestRatio && nsrch <= N + 1) {
                take(i, j, t, cost, ratio);
              }
            }
            if (rowLimit > N + 1 && found && bestCost <= km1 * km1) return found;
          }
          // With the rows of count k done, a further candidate has a row of at least k + 1 and a
          // column of at least k entries, so it costs at least k * (k-1). For k = 3 a pivot of
          // cost 6 is therefore final.
          if (bestCost <= static_cast<float>(k) * km1) return found;
          // The second pass comes with rowLimit = n, which is at most N, so it searches rows only.
          if (!useColLists || !(N < rowLimit)) continue;
          std::int32_t ncol = 0;
          for (std::int32_t j = cols.head(k); j != 0 && ncol < n; j = cols.next(j)) {
            ++ncol;
            for (std::int32_t t = ipc(j); t < ipc(j) + lenc(j); ++t) {
              std::int32_t i = irn(t);
              float cost = static_cast<float>(active_len(i) - 1) * km1;
              if (!(cost < bestCost)) continue;
              std::int32_t s = ipr(i) + lenrl(i), e = ipr(i) + lenr(i) - 1;
              // The size test compares with the largest entry of the row, not of the column, so
              // the whole active row is scanned for each column candidate.
              float rowMax = 0.0f, v = 0.0f;
              std::int32_t at = 0;
              for (std::int32_t r = s; r <= e; ++r) {
                rowMax = std::max(rowMax, std::fabs(a(r)));
                if (icn(r) == j) at = r;
              }
              if (at == 0) continue;
              v = std::fabs(a(at));
              if (!secondPass && !(v > U * rowMax)) continue;
              take(i, j, at, cost, rowMax > 0.0f ? v / rowMax : 0.0f);
              if (bestCost <= static_cast<float>(k) * km1) return found;
            }
          }
        }
        return found;
      };
      bool found = search(false, nsrch);
      if (!found) {
        // A step without an acceptable pivot lowers the rank by one, whatever the second pass
        // finds.
        rank -= 1;
        found = search(true, n);
      }
      if (!found) {
        // The rest of the block is structurally singular.
        std::int32_t left = n - step + 1;
        if (IFLAG != 2 && IFLAG != -5) IFLAG = 1;
        // One was already taken off after the first pass. With n = 5 and step = 4, two rows are
        // left and the rank drops by 1 + 1 = 2.
        rank -= left - 1;
        if (ma30e.ABORT1 != 0) {
          IFLAG = -1;
          simple_fail(" ERROR RETURN FROM MA30A/AD BECAUSE MATRIX IS STRUCTURALLY SINGULAR");
          return;
        }
        // Pairs the remaining rows and columns in ascending order. Their numbers agree because
        // each step used up one of both, so jc cannot run past the block.
        std::int32_t pos = f;
        std::int32_t jc = first;
        for (std::int32_t i = first; i <= last; ++i) {
          if (rowDone[i]) continue;
          while (colDone[jc]) ++jc;
          prow[pos] = i;
          pcol[pos] = jc;
          rowDone[i] = 1;
          colDone[jc] = 1;
          colSing[jc] = 1;
          ++pos;
          // Only the multipliers of earlier steps are kept; the row gets no pivot, and its column
          // is flagged in colSing.
          std::int32_t len = lenrl(i);
          int rc = to_factor_area(i, len, lenr(i));
          if (rc != 0) return no_room(rc, len, step, block, first, last);
        }
        break;
      }

      // Elimination with pivot a(p,q).
      prow[f] = p;
      pcol[f] = q;
      rowDone[p] = 1;
      colDone[q] = 1;
      float pivot = a(pp);
      if (pivot == 0.0f) {
        if (IFLAG != -5) IFLAG = 2;
        colSing[q] = 1;
        if (ma30e.ABORT2 != 0) {
          IFLAG = -2;
          simple_fail(" ERROR RETURN FROM MA30A/AD BECAUSE MATRIX IS NUMERICALLY SINGULAR");
          return;
        }
      }
      // A copy is needed because the column file may be compressed or changed by col_append and
      // col_remove while these rows are updated.
      snapshot.clear();
      for (std::int32_t t = ipc(q); t < ipc(q) + lenc(q); ++t)
        if (irn(t) != p) snapshot.push_back(irn(t));
      // The counts of these rows, and of the pivot row's columns below, are about to change, so
      // they leave the lists now. The pivot row and column q do not return.
      rows.remove(p);
      for (std::int32_t i : snapshot) rows.remove(i);
      {
        std::int32_t s = ipr(p) + lenrl(p), e = ipr(p) + lenr(p) - 1;
        if (useColLists)
          for (std::int32_t t = s; t <= e; ++t) cols.remove(icn(t));
        // Pivot to the front of the active part.
        std::swap(a(pp), a(s));
        std::swap(icn(pp), icn(s));
      }
      // Move the pivot row into the factor area.
      const std::int32_t lenp = lenr(p);
      {
        int rc = to_factor_area(p, lenp, lenp);
        if (rc != 0) return no_room(rc, lenp, step, block, first, last);
      }
      // The pivot row may move once more (a restart of the factor area keeps it).
      auto pvpos = [&]() { return ipr(p) + lenrl(p); };
      for (std::int32_t t = pvpos(); t < ipr(p) + lenp; ++t) col_remove(icn(t), p);
      // Set after the move to the factor area, since the marks are positions in the row's new
      // place.
      for (std::int32_t t = pvpos() + 1; t < ipr(p) + lenp; ++t) mark[icn(t)] = t;

      for (std::int32_t i : snapshot) {
        // Entry (i,q) becomes the next L multiplier of row i.
        std::int32_t s = ipr(i) + lenrl(i), e = ipr(i) + lenr(i) - 1;
        std::int32_t at = 0;
        for (std::int32_t t = s; t <= e; ++t)
          if (icn(t) == q) {
            at = t;
            break;
          }
        if (at == 0) continue;  // cannot happen: the column file lists row i
        // The multiplier is stored with its sign reversed, so updates add. With pivot 4 and entry
        // 2, m = -0.5; a pivot-row entry 6 then turns a 5 in the same column into 5 - 3 = 2. A
        // zero pivot gives m = 0, which leaves the values of the row as they are.
        float m = pivot == 0.0f ? 0.0f : -a(at) / pivot;
        std::swap(a(at), a(s));
        std::swap(icn(at), icn(s));
        a(s) = m;
        icn(s) = q;
        // Raising lenrl turns the entry just swapped to the front into part of L and takes it out
        // of the active part, without moving the rest.
        lenrl(i) += 1;
        note_big(m);
        // Update the entries row i shares with the pivot row.
        for (std::int32_t t = ipr(i) + lenrl(i); t < ipr(i) + lenr(i);) {
          std::int32_t j = icn(t);
          if (mark[j] == 0) {
            ++t;
            continue;
          }
          // Set before the drop test: otherwise an entry that is dropped here would look absent
          // below and come back as fill-in.
          seen[j] = i;
          float nv = a(t) + m * a(mark[j]);
          // With the default tolerance 0 nothing is dropped, not even an exact zero, because the
          // comparison is strict.
          if (std::fabs(nv) < tol) {
            ma30i.NDROP += 1;
            std::int32_t lastPos = ipr(i) + lenr(i) - 1;
            // The last entry takes the freed place and has not been looked at yet, so t is not
            // advanced.
            a(t) = a(lastPos);
            icn(t) = icn(lastPos);
            icn(lastPos) = 0;
            lenr(i) -= 1;
            nactive -= 1;
            col_remove(j, i);
            continue;
          }
          a(t) = nv;
          note_big(nv);
          ++t;
        }
        // Fill-in from the pivot-row columns row i lacked.
        fillCols.clear();
        fillVals.clear();
        for (std::int32_t t = pvpos() + 1; t < ipr(p) + lenp; ++t) {
          std::int32_t j = icn(t);
          if (seen[j] == i) continue;
          float v = m * a(t);
          if (std::fabs(v) < tol) {
            ma30i.NDROP += 1;
            continue;
          }
          fillCols.push_back(j);
          fillVals.push_back(v);
        }
        // Row i may be updated again in a later step, and leftover values would then hide real
        // fill-in.
        for (std::int32_t t = pvpos() + 1; t < ipr(p) + lenp; ++t) seen[icn(t)] = 0;
        const std::int32_t nfill = static_cast<std::int32_t>(fillCols.size());
        if (nfill > 0) {
          // Fill-in can be added without moving the row if the nfill positions right behind it are
          // free and within LICN.
          bool inPlace = ipr(i) != 0;
          if (inPlace) {
            std::int32_t end = ipr(i) + lenr(i);
            for (std::int32_t t = 0; t < nfill && inPlace; ++t)
              inPlace = end + t <= LICN && icn(end + t) == 0;
          }
          if (!inPlace) {
            std::int32_t newLen = lenr(i) + nfill;
            // Room is asked for the whole enlarged row, for instance 9 places for a row of 6 with
            // 3 new entries. The pivot row is passed as the one to keep, because the remaining
            // updates still read it.
            int rc = room_in_gap(newLen, p, lenp, i, lenr(i));
            if (rc != 0) return no_room(rc, nfill, step, block, first, last);
            // Read only now, since room_in_gap may have changed iactive.
            std::int32_t ns = iactive - newLen;
            take_out(i, lenr(i));
            detached = false;
            for (std::int32_t t = 0; t < lenr(i); ++t) {
              a(ns + t) = detA[t];
              icn(ns + t) = detI[t];
            }
            ipr(i) = ns;
            iactive = ns;
          }
          std::int32_t end = ipr(i) + lenr(i);
          for (std::int32_t t = 0; t < nfill; ++t) {
            a(end + t) = fillVals[t];
            icn(end + t) = fillCols[t];
            note_big(fillVals[t]);
          }
          lenr(i) += nfill;
          nactive += nfill;
          track_icn(0);
          for (std::int32_t t = 0; t < nfill; ++t) {
            if (!col_append(fillCols[t], i)) {
              lirn_fail(step, block, first, last);
              return;
            }
          }
        }
        skip_free();
      }
      // The marks must be zero before the next pivot row is moved, because room_in_gap shifts
      // whatever marks it finds.
      for (std::int32_t t = pvpos() + 1; t < ipr(p) + lenp; ++t) mark[icn(t)] = 0;
      // Column q leaves the column file.
      for (std::int32_t t = ipc(q); t < ipc(q) + lenc(q); ++t) irn(t) = 0;
      ncolent -= lenc(q);
      lenc(q) = 0;
      ipc(q) = 0;
      // Changed rows and columns go back into the count lists.
      std::int32_t lowest = n + 1;
      for (std::int32_t i : snapshot) {
        std::int32_t k = active_len(i);
        // Rows without active entries stay unlisted; the search cannot find them, and they end in
        // the structurally singular remainder.
        if (k > 0) {
          rows.insert(i, k);
          lowest = std::min(lowest, k);
        }
      }
      if (useColLists) {
        for (std::int32_t t = pvpos() + 1; t < ipr(p) + lenp; ++t) {
          std::int32_t j = icn(t);
          if (lenc(j) > 0) {
            cols.insert(j, lenc(j));
            lowest = std::min(lowest, lenc(j));
          }
        }
      }
      minCount = std::min(minCount, lowest);
      if (minCount < 1) minCount = 1;
    }
    first = last + 1;
  }

  // The factors were given up on the way: the shortage is reported at the last step of the last
  // block.
  if (IFLAG == -5) return licn_fail(blockLast - blockFirst + 1, block, blockFirst, blockLast);

  // Put everything into pivot order.
  std::vector<std::int32_t> colPos(static_cast<std::size_t>(N) + 1, 0);
  // Inverts pcol, so that the column indices of the factors, kept in original numbering during
  // elimination, become pivot positions.
  for (std::int32_t f = 1; f <= N; ++f) colPos[pcol[f]] = f;
  for (std::int32_t t = idisp1; t < ifact; ++t) icn(t) = colPos[icn(t)];
  std::vector<std::int32_t> tmp(static_cast<std::size_t>(N) + 1);
  std::vector<std::int32_t> tmp2(static_cast<std::size_t>(N) + 1);
  // The values need no move, as the rows already lie in pivot order in the factor area. Only the
  // lengths are permuted, through copies, because writing in place would overwrite lengths still
  // to be read.
  for (std::int32_t f = 1; f <= N; ++f) {
    tmp[f] = lenr(prow[f]);
    tmp2[f] = lenrl(prow[f]);
  }
  for (std::int32_t f = 1; f <= N; ++f) {
    lenr(f) = tmp[f];
    lenrl(f) = tmp2[f];
  }
  for (std::int32_t f = 1; f <= N; ++f) {
    // The sign belongs to the position and the number to the row. With ip = (3, -1, 2) and pivot
    // rows 2, 1, 3 the result is (1, -3, 2).
    bool blockEnd = ip(f) < 0;  // block boundaries do not move
    tmp[f] = std::abs(ip(prow[f]));
    tmp2[f] = blockEnd ? -1 : 1;
  }
  for (std::int32_t f = 1; f <= N; ++f) ip(f) = tmp[f] * tmp2[f];
  ip(N) = std::abs(ip(N));
  for (std::int32_t f = 1; f <= N; ++f) {
    std::int32_t j = pcol[f];
    // A negative column number tells the caller that this position had no usable pivot.
    tmp[f] = colSing[j] ? -std::abs(iq(j)) : std::abs(iq(j));
  }
  for (std::int32_t f = 1; f <= N; ++f) iq(f) = tmp[f];
  IDISP[1] = ifact - 1;
  finish_stats();
}

}  // namespace

// Work storage the routine cannot obtain is reported as insufficient memory, as every allocation
// of the library is.
void MA30AX(std::int32_t N, std::span<std::int32_t> ICN_, std::span<float> A_, std::int32_t LICN,
            std::span<std::int32_t> rowLen_, std::span<std::int32_t> lowerLen_,
            std::array<std::int32_t, 2>& IDISP, std::span<std::int32_t> rowOrder_,
            std::span<std::int32_t> colOrder_, std::span<std::int32_t> IRN_, std::int32_t LIRN,
            std::span<std::int32_t> colLen_, std::span<std::int32_t> countHead_,
            std::span<std::int32_t> rowPrev_, std::span<std::int32_t> rowNext_,
            std::span<std::int32_t> colPrev_, std::span<std::int32_t> colNext_,
            std::span<std::int32_t> rowStart_, std::span<std::int32_t> colStart_, float& U,
            std::int32_t& IFLAG, std::string& errmes) {
  // An allocation failure is reported through errmes alone: IFLAG keeps whatever value it had and
  // the statistics are not completed, so a caller has to test errmes as well.
  try {
    ma30ax_body(N, ICN_, A_, LICN, rowLen_, lowerLen_, IDISP, rowOrder_, colOrder_, IRN_, LIRN,
                colLen_, countHead_, rowPrev_, rowNext_, colPrev_, colNext_, rowStart_,
                colStart_, U, IFLAG, errmes);
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    peretm("MA30AX", errmes);
  } catch (const std::length_error&) {
    ovaerr(5014, errmes);
    peretm("MA30AX", errmes);
  }
}

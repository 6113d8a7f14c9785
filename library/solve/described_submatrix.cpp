// Submatrices computed from their description record.
#include "solve/described_submatrix.h"

#include <bit>
#include <vector>

#include "cmdfile/kgdebg.h"
#include "messages/clock.h"
#include "messages/formatter.h"
#include "messages/messages.h"
#include "messages/reports.h"
#include "messages/status.h"
#include "parser/element_positions.h"
#include "platform/fileio.h"
#include "platform/records.h"
#include "solve/lhs_assembly.h"
#include "statements/statement_reports.h"
#include "tables/set_tables.h"
#include "utilities/numbers.h"

namespace {

// Turns one submatrix description record into matrix entries. The record is read and split into
// fields, and its set and index numbers are checked before they are used as table subscripts. An
// eight-loop walk then works out a value, a row and a column at each turn. Depending on the
// column's state letter and on fullmode, an entry is appended to the LHS triples or multiplied by
// the shocks into the right-hand side columns. The entry count eqnz is carried in and out, so
// successive submatrices append behind each other.
constexpr std::string_view me = "KGCSM2";

bool read_record(std::int32_t unit, std::vector<std::uint8_t>& rec, std::string& errmes) {
  std::string iomsg;
  const int ios = platform::unit_read_record(unit, rec, iomsg);
  // The message has its own status string, so a failed print cannot take the place of the error
  // raised in errmes below.
  std::string e;
  if (ios == platform::iostat_eof) {
    ovto2i(R"(\n  **STOP since end of file reached during)", R"(\n    a read statement from unit number %i.)",
           unit, 0, e);
    raise_error(me, "E--END OF FILE DURING READ", errmes);
    return false;
  }
  if (ios != 0) {
    ovto2i(R"(\n  **STOP since error during read from unit number %i.)", R"(\n     (IOSTAT value is %i.))",
           unit, ios, e);
    raise_error(me, "E--READ ERROR", errmes);
    return false;
  }
  return true;
}

// Writes one entry as one record in the order value, row, column. The I/O status goes back to the
// caller, who reports it with the unit number; zero means written.
int write_triple(std::int32_t unit, float v, std::int32_t row, std::int32_t col) {
  platform::RecordWriter w;
  w.put_f32(v);
  w.put_i32(row);
  w.put_i32(col);
  std::string iomsg;
  return platform::unit_write_record(unit, w.bytes(), iomsg);
}

// Loops are numbered 1 to nall, the first na being equation loops and the other nb further loops.
// vsrc and vsets run in parallel over the nv variable indices, csrc and csets over the nc
// coefficient indices.
struct Description {
  std::string sign, kind, constant, varname;
  std::int32_t length = 0, na = 0, nb = 0, nall = 0, varno = 0, nv = 0, nc = 0;
  std::vector<std::int32_t> loopsets, vsrc, vsets, csrc, csets;
};

// The fields of the description record in their order; false when it is short.
bool parse(const std::vector<std::uint8_t>& rec, Description& d) {
  platform::RecordReader r(rec);
  std::string tag;
  // Statuses are gathered with OR, so one failed read keeps s nonzero to the end. The tag and the
  // spare text are read only to move past them.
  int s = r.get_text(tag, 4);
  s |= r.get_text(d.sign, 1);
  s |= r.get_text(d.kind, 2);
  s |= r.get_i32(d.length);
  s |= r.get_text(d.constant, 20);
  std::string spare;
  s |= r.get_text(spare, 20);
  s |= r.get_i32(d.na);
  s |= r.get_i32(d.nb);
  s |= r.get_i32(d.nall);
  // Each count is bounded before it sizes a vector, so a damaged record cannot ask for a huge or
  // negative length. The limit of 64 is wider than what kgcsm2 accepts; a count of 9 loops parses
  // here and gets its own error there.
  if (s != 0 || d.nall < 0 || d.nall > 64) return false;
  d.loopsets.resize(static_cast<std::size_t>(d.nall));
  s |= r.get_i32s(d.loopsets);
  s |= r.get_i32(d.varno);
  s |= r.get_text(d.varname, 15);
  s |= r.get_i32(d.nv);
  if (s != 0 || d.nv < 0 || d.nv > 64) return false;
  d.vsrc.resize(static_cast<std::size_t>(d.nv));
  d.vsets.resize(static_cast<std::size_t>(d.nv));
  s |= r.get_i32s(d.vsrc);
  s |= r.get_i32s(d.vsets);
  s |= r.get_i32(d.nc);
  if (s != 0 || d.nc < 0 || d.nc > 64) return false;
  d.csrc.resize(static_cast<std::size_t>(d.nc));
  d.csets.resize(static_cast<std::size_t>(d.nc));
  s |= r.get_i32s(d.csrc);
  s |= r.get_i32s(d.csets);
  return s == 0;
}

// Returns false in every case, so a check can raise the error and leave in one statement; kgcsm2,
// which returns nothing, discards the result.
bool refuse(std::string_view field, std::string& errmes) {
  raise_internal(me, "E-Unexpected " + std::string(field) + " in sf record", errmes);
  return false;
}

// The numbers of a description that address the model's tables: each loop set and index set a
// set of the model, each index source a loop of the description or, negative, a fixed element.
// A damaged record is stopped here, before any of them is used.
bool numbers_fit(const Description& d, const TableArray<std::int32_t>& ssz, std::string& errmes) {
  // Without a model's tables (a routine's own tests) the set sizes given bound the numbers.
  const std::int32_t numst = static_cast<std::int32_t>(
      dvinc5::NUMST > 0 ? std::min<std::int64_t>(dvinc5::NUMST, ssz.size()) : ssz.size());
  auto set_ok = [&](std::int32_t s) { return s >= 1 && s <= numst; };
  // With nall = 3, source 3 is a loop, 4 is refused and -5 means fixed element 5. INT32_MIN is
  // excluded because its negation does not fit in 32 bits.
  auto source_ok = [&](std::int32_t src) { return src != 0 && src <= d.nall && src != INT32_MIN; };
  for (const std::int32_t s : d.loopsets)
    if (!set_ok(s)) return refuse("loop set", errmes);
  for (std::int32_t k = 0; k < d.nv; ++k) {
    const std::int32_t src = d.vsrc[static_cast<std::size_t>(k)];
    const std::int32_t set = d.vsets[static_cast<std::size_t>(k)];
    // The set number must pass first, since the next check uses it as a subscript of ssz.
    if (!set_ok(set)) return refuse("variable index set", errmes);
    if (!source_ok(src) || (src < 0 && -src > ssz(set))) return refuse("variable index", errmes);
  }
  // Only the form of a coefficient source is checked here; its position is compared with cdim
  // during the walk.
  for (std::int32_t k = 0; k < d.nc; ++k)
    if (!source_ok(d.csrc[static_cast<std::size_t>(k)])) return refuse("coefficient index", errmes);
  return true;
}

}  // namespace

// Reads and checks the record even when nothing is to be computed, which leaves the unit behind
// this submatrix for the next read. On entry eqnz is the number of entries already held, on a
// normal computed return the new total. Errors come back in errmes, and entries made before an
// error stay where they were put.
void kgcsm2(std::string_view caller, bool compute, std::int32_t unit, std::int32_t /*mmnst*/,
            const TableArray<std::int32_t>& ssz, std::int32_t, std::int32_t, std::int32_t,
            std::int32_t poolsize, std::int32_t, std::int32_t kstep, char smnd, bool echo1,
            std::int32_t rowbf, std::int32_t colbf, bool skip, std::int32_t, std::int32_t,
            std::int32_t, std::int32_t, std::int32_t ewkunit, std::int32_t minmmnz,
            OvArray<float, 1>& eqcoef, OvArray<std::int32_t, 1>& eqrow,
            OvArray<std::int32_t, 1>& eqcol, std::int32_t& eqnz, std::int32_t, std::int32_t,
            const std::array<std::int32_t, 7>& cdim, std::span<const float> coef, bool kzc,
            bool ndewk, bool ndcwk, std::int32_t cstart, bool fullmode, std::int32_t /*mmnrow*/,
            TableArray<float, 2>& cumcol, std::int32_t, std::int32_t, TableArray<float, 3>& mstsol,
            std::int32_t nmstsl, std::int32_t /*mmncol*/, const TableArray<std::string, 2>& shenv,
            const TableArray<std::int32_t>& lhsmap, const TableArray<float>& xshock,
            const TableArray<float>& xshoc2, const TableArray<float>& xshoc3, bool strhs,
            std::int32_t& nrhsrec, std::int32_t, std::int32_t nsubto, bool newton, std::int32_t,
            TableArray<float>& newterr, std::int32_t newtonvar, std::string& errmes) {
  using kgdebg::DEBG;
  float t0 = 0.0f;
  // Debug option 64: the CPU time of reading the submatrix.
  if (echo1 && DEBG(64) != 0) ovcpu(t0, quiet_status{});
  if (strhs && ndewk) return raise_internal(me, "E-STRHS/NDEWK problem", errmes);
  std::vector<std::uint8_t> rec;
  // For this caller a leading record stands before the description and must have kind "sf"; other
  // callers have the unit already at the description.
  if (caller == "kg") {
    if (!read_record(unit, rec, errmes)) return;
    platform::RecordReader r(rec);
    std::string tag, kind;
    r.get_text(tag, 4);
    r.get_text(kind, 2);
    if (kind != "sf") return raise_internal(me, "E-Expected SF", errmes);
  }
  if (!read_record(unit, rec, errmes)) return;
  Description d;
  if (!parse(rec, d)) {
    std::string e;
    ovto2i(R"(\n  **STOP since error during read from unit number %i.)", R"(\n     (IOSTAT value is %i.))",
           unit, platform::iostat_past_record, e);
    return raise_error(me, "E--READ ERROR", errmes);
  }
  if (d.na + d.nb != d.nall) return raise_internal(me, "E-NALL problem", errmes);
  // The walk has four slots for equation loops and four for further loops, so each group is
  // limited separately as well as their sum.
  if (d.nall > 8 || d.na > 4 || d.nb > 4) return raise_internal(me, "E-MMALL too small", errmes);
  // The stride arrays and cdim have seven places each.
  if (d.nv > 7 || d.nc > 7) return raise_internal(me, "E-VCNIND/CSNIND problem", errmes);
  if (!numbers_fit(d, ssz, errmes)) return;
  if (!compute || smnd == 'n') return;
  // The second and third shock parts are accumulated only in step 1, outside fullmode, and when
  // that many solutions are wanted.
  const bool calc2 = !fullmode && nmstsl >= 2 && kstep == 1;
  const bool calc3 = !fullmode && nmstsl >= 3 && kstep == 1;
  std::int32_t nshock = 0;
  std::string e;
  if (echo1) {
    ovto1("    Submatrix for variable '%t'", d.varname, 0, e);
    if (failed(e)) {
      errmes = e;
      return peret(me);
    }
  }
  // Loop bounds: equation loops 1..4, further loops 5..8; unused loops turn once.
  std::int32_t bound[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  for (std::int32_t k = 0; k < d.nall; ++k) {
    // With na = 2 and nb = 1, loops 1 and 2 take slots 0 and 1 and loop 3 takes slot 4; the other
    // slots keep bound 1.
    const std::int32_t slot = k < d.na ? k : 4 + (k - d.na);
    bound[slot] = ssz(d.loopsets[static_cast<std::size_t>(k)]);
  }
  // The loop each description loop number refers to.
  auto slot_of = [&](std::int32_t p) { return p <= d.na ? p - 1 : 4 + (p - d.na - 1); };
  float constant = 0.0f;
  const bool cf = d.kind == "cf";
  if (cf) {
    if (ndcwk) return raise_internal(me, "E-Expect NDCWK false", errmes);
    std::int64_t size = 1;
    for (const std::int32_t x : cdim) size *= x;
    // The last element stands at cstart + size - 1: a start of 101 and 50 elements end at 150,
    // which must not pass poolsize.
    if (cinril::word1 != 0 && static_cast<std::int64_t>(cstart) + size - 1 > poolsize)
      return raise_internal(me, "E-DRCMEM too small", errmes);
  } else {
    bool isreal = false;
    std::string e2;
    // The length comes from the record, so it is clamped to the 20 characters the text field
    // holds.
    const std::size_t len = static_cast<std::size_t>(std::max(0, std::min(d.length, 20)));
    ovchtr(d.constant.substr(0, len), isreal, constant, e2);
    if (!isreal || failed(e2)) return raise_internal(me, "E-Conversion to real failed", errmes);
    // A constant gets its sign once here, while a coefficient value gets it at each turn of the
    // walk.
    if (d.sign == "-") {
      constant = -constant;
    } else if (d.sign != "+") {
      return raise_internal(me, "E-Unexpected SIGN", errmes);
    }
  }
  if (cf && d.sign != "-" && d.sign != "+") return raise_internal(me, "E-Unexpected SIGN", errmes);
  if (!skip) {
    eqnz = 0;
    return raise_internal(me, "E-Expect SKPSMD true", errmes);
  }
  // Strides of the variable's and the coefficient's indices.
  std::int64_t vstride[7], cstride[7];
  // The first index moves fastest. Sizes 3 and 4 give strides 1 and 3, so element (2,3) is at 1 +
  // 1*1 + 2*3 = 8.
  for (std::int32_t k = 0, s = 1; k < d.nv; ++k) {
    vstride[k] = s;
    s *= ssz(d.vsets[static_cast<std::size_t>(k)]);
  }
  {
    std::int64_t s = 1;
    for (int k = 0; k < 7; ++k) {
      cstride[k] = s;
      s *= cdim[static_cast<std::size_t>(k)];
    }
  }
  // Counted in 64 bits so that passing the 32-bit limit is noticed before the count is narrowed.
  std::int64_t count = eqnz;
  const bool spill = e2wk[1] != 0;
  std::int32_t comp = 0;
  std::int32_t idx[8];
  std::string iomsg;
  // Eight nested loops walked as one odometer, loop 8 fastest; the row counter moves with loop 4.
  // A loop over an empty set makes no entries; the counts are still reported.
  bool any = true;
  // The walk tests its bounds only after a turn, so an empty set has to be caught beforehand or it
  // would still make one entry.
  for (int k = 0; k < 8; ++k) any = any && bound[k] > 0;
  for (int k = 0; k < 8; ++k) idx[k] = 1;
  const std::int64_t count0 = count;
  while (any) {
    // The further loops are all at 1 exactly when a new combination of equation loops begins. With
    // bounds 2 in slot 0 and 3 in slot 4, turns 1 to 3 belong to row 1 and turns 4 to 6 to row 2.
    // This stands before the zero test so that skipped entries do not shift the rows.
    if (idx[4] == 1 && idx[5] == 1 && idx[6] == 1 && idx[7] == 1) ++comp;
    float v = constant;
    if (cf) {
      std::int64_t off = 0;
      for (std::int32_t k = 0; k < d.nc; ++k) {
        const std::int32_t src = d.csrc[static_cast<std::size_t>(k)];
        const std::int32_t at = src > 0 ? idx[slot_of(src)] : -src;
        // A loop may run over a larger set than this dimension; without the check the offset would
        // land on another element.
        if (at > cdim[static_cast<std::size_t>(k)]) return void(refuse("coefficient index", errmes));
        off += (at - 1) * cstride[k];
      }
      if (off >= static_cast<std::int64_t>(coef.size())) return void(refuse("coefficient offset", errmes));
      v = coef[static_cast<std::size_t>(off)];
      if (d.sign == "-") v = -v;
    }
    // Zero values are dropped unless kzc asks to keep them.
    if (v != 0.0f || kzc) {
      const std::int32_t row = rowbf + comp;
      std::int64_t vc = 1;
      // klvccl takes ten index and size pairs, so the places beyond nv are filled with 1.
      std::int32_t vi[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, vd[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
      for (std::int32_t k = 0; k < d.nv; ++k) {
        const std::int32_t src = d.vsrc[static_cast<std::size_t>(k)];
        const std::int32_t at = src > 0 ? idx[slot_of(src)] : -src;
        if (at > ssz(d.vsets[static_cast<std::size_t>(k)])) return void(refuse("variable index", errmes));
        vi[k] = at;
        vd[k] = ssz(d.vsets[static_cast<std::size_t>(k)]);
        vc += (at - 1) * vstride[k];
      }
      // A variable of 5 or more arguments takes the position of its component from klvccl.
      if (d.nv >= 5) {
        std::int32_t pos = 0;
        klvccl(0, d.nv, vi[0], vd[0], vi[1], vd[1], vi[2], vd[2], vi[3], vd[3], vi[4], vd[4], vi[5], vd[5], vi[6],
               vd[6], vi[7], vd[7], vi[8], vd[8], vi[9], vd[9], pos, errmes);
        if (failed(errmes)) return peret(me);
        vc = pos;
      }
      // The sum is tested in 64 bits before it is narrowed and used as a subscript of shenv.
      if (static_cast<std::int64_t>(colbf) + vc > shenv.extent(1)) return void(refuse("variable index", errmes));
      const std::int32_t c = colbf + static_cast<std::int32_t>(vc);
      // The value in the Newton variable's column is also noted by row; a later one for the same
      // row replaces it. The entry then goes on like any other.
      if (newton && d.varno == newtonvar) {
        if (row < 1 || row > newterr.size()) return void(refuse("loop set", errmes));
        newterr(row) = v;
      }
      if (ndewk) return raise_internal(me, "E-Expect NDEWK false", errmes);
      const char st = shenv(c, 1)[0];
      // Outside fullmode, 'n' sends the entry to the LHS and 's' to the right-hand side; other
      // letters leave it out. In fullmode every column enters the matrix.
      if (fullmode || st == 'n') {
        if (++count > 2147483647) {
          kgnztl(fullmode ? "eq" : "lhs", errmes);
          return peret(me);
        }
        // Fullmode keeps the column's own number; otherwise lhsmap gives its column in the LHS.
        const std::int32_t target = fullmode ? c : lhsmap(c);
        const auto at = static_cast<std::int32_t>(count);
        // With minmmnz = 1000, entry 1001 goes to the spill unit if there is one. Without one it
        // is only counted, so eqnz can exceed what the store holds.
        if (at <= minmmnz) {
          eqcoef(at) = v;
          eqrow(at) = row;
          eqcol(at) = target;
        } else if (spill) {
          const int ios = write_triple(e2wk[0], v, row, target);
          if (ios != 0) {
            ovwerr(e2wk[0], ios, errmes);
            return peretm(me, errmes);
          }
        }
        // Shocked columns are also written for the right-hand side, under their own column number
        // and only when nonzero; nrhsrec counts these records.
        if (fullmode && strhs && v != 0.0f && st == 's') {
          const int ios = write_triple(ewkunit, v, row, c);
          if (ios != 0) {
            ovwerr(ewkunit, ios, errmes);
            return peretm(me, errmes);
          }
          ++nrhsrec;
        }
      } else if (st == 's') {
        if (row < 1 || row > cumcol.extent(1)) return void(refuse("loop set", errmes));
        ++nshock;
        // Added rather than assigned, because several entries can fall in one row: 0.5 times a
        // shock of 2 adds 1 to what is there.
        cumcol(row, 1) += v * xshock(c);
        if (calc2) mstsol(row, 1, 2) += v * xshoc2(c);
        if (calc3) mstsol(row, 1, 3) += v * xshoc3(c);
        for (std::int32_t j = 1; j <= nsubto; ++j) {
          // Subtotal j has its state letters in column j + 1 of shenv and its sums in column j + 1
          // of cumcol; it takes a share only of the shocks marked 's' there.
          if (shenv(c, j + 1)[0] != 's') continue;
          cumcol(row, j + 1) += v * xshock(c);
          if (calc2) mstsol(row, j + 1, 2) += v * xshoc2(c);
          if (calc3) mstsol(row, j + 1, 3) += v * xshoc3(c);
        }
        // Unlike in fullmode, a column with a zero shock writes no record here.
        if (strhs && xshock(c) != 0.0f && v != 0.0f) {
          const int ios = write_triple(ewkunit, v, row, c);
          if (ios != 0) {
            ovwerr(ewkunit, ios, errmes);
            return peretm(me, errmes);
          }
          ++nrhsrec;
        }
      }
    }
    // Full loops are set back to 1 from the last slot inward and the next one advances. With
    // bounds 2 in slot 0 and 3 in slot 4, (1,3) becomes (2,1); after (2,3) no slot is left and the
    // walk ends.
    int k = 7;
    while (k >= 0 && idx[k] == bound[k]) idx[k--] = 1;
    if (k < 0) break;
    ++idx[k];
  }
  eqnz = static_cast<std::int32_t>(count);
  if (echo1) {
    // The report gives what this submatrix added, not the running total, and includes entries that
    // were spilled or only counted.
    const auto lhs = static_cast<std::int32_t>(count - count0);
    if (fullmode) {
      klecnz(lhs, errmes);
    } else {
      kgenz2(lhs, nshock, errmes);
    }
    if (failed(errmes)) return peret(me);
    // Debug option 64: the CPU time of reading the submatrix.
    if (DEBG(64) != 0) {
      float t1 = 0.0f;
      ovcpu(t1, quiet_status{});
      ovtog('t', 0, " [CPU time is %r seconds.]", R"(\x)", R"(\x)", " ", " ", " ", 0, 0, t1 - t0, 0.0f, e);
    }
  }
}

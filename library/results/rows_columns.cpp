#include "results/rows_columns.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "manual/manref.h"
#include "messages/messages.h"
#include "sparse/sparse.h"
#include "closure/compact_print.h"
#include "utilities/components.h"
#include "utilities/fixed_text.h"

namespace {

// The name of component cmp of item no (a block or a variable).
void name_of(std::int32_t no, std::int32_t cmp, std::int32_t dim, std::int32_t n, std::span<const std::string> names,
             std::int32_t namelen, std::span<const std::int32_t> nind, std::int32_t dimargs,
             std::span<const std::int32_t> args, const SetTablesIn& s, std::string& name, std::int32_t& length,
             std::string& errmes) {
  const std::size_t keep = name.size();
  std::string text;
  ovcta2(no, cmp, dim, n, NamesIn{names, namelen}, nind, dimargs, args, s.mmnst, s.stelst, s.ssz, s.elad, s.mmel,
         NamesIn{s.stel, 12}, ",", 0, text, length, errmes);
  if (failed(errmes)) return;
  name = keep > 0 ? pad(text, keep).substr(0, keep) : text;
  length = static_cast<std::int32_t>(std::min<std::size_t>(static_cast<std::size_t>(length), name.size()));
}

void refs(std::string_view text, std::string& errmes) {
  ovmanref::manreftt("ovd3.15.1", text, errmes);
  if (!failed(errmes)) ovmanref::manreftt("ovd3.15.2", text, errmes);
}

struct Next {
  std::int32_t slot;    // next free slot of the class
  std::int32_t column;  // class of the entry still at that slot
};

// Where the placing by classes that follows permutation cycles (the sort by columns) puts each
// entry, worked out on the keys alone: key(k) (1..nc) becomes -(the position entry k is given),
// for classes that start at start(1..nc). An entry at a slot not yet filled is still the one
// first there, so the class of the entry a cycle moves on to is read beside the slot, and the
// position is written where that key was read. next is work space of nc + 1 words.
void placing(std::int32_t nc, std::int32_t ne, std::span<std::int32_t> key, std::span<const std::int32_t> start,
             std::vector<Next>& next) {
  const auto K = [&](std::int32_t p) -> std::int32_t& { return key[static_cast<std::size_t>(p - 1)]; };
  for (std::int32_t c = 1; c <= nc; ++c) {
    const std::int32_t s = start[static_cast<std::size_t>(c - 1)];
    next[static_cast<std::size_t>(c)] = {s, s <= ne ? K(s) : 0};
  }
  for (std::int32_t k = 1; k <= ne; ++k) {
    if (K(k) < 0) continue;  // already placed
    std::int32_t e = k, c = K(k);
    for (;;) {
      Next& nx = next[static_cast<std::size_t>(c)];
      const std::int32_t pos = nx.slot, c2 = nx.column;
      nx.slot = pos + 1;
      // The slot after belongs to this class or to a later one; in the later case the class has
      // no entry left to place and the word is never read.
      if (pos < ne) nx.column = K(pos + 1);
      K(e) = -pos;
      if (pos == k) break;  // back at the slot the cycle started from
      e = pos;
      c = c2;
    }
  }
}

// Counts of keys into class starts: start(j) the first position of class j, start(n+1) = ne+1.
void class_starts(std::int32_t n, std::span<const std::int32_t> key, std::span<std::int32_t> start) {
  std::fill(start.begin(), start.begin() + n + 1, 0);
  for (const std::int32_t c : key) ++start[static_cast<std::size_t>(c - 1)];
  std::int32_t next = 1;
  for (std::int32_t j = 0; j < n; ++j) {
    const std::int32_t count = start[static_cast<std::size_t>(j)];
    start[static_cast<std::size_t>(j)] = next;
    next += count;
  }
  start[static_cast<std::size_t>(n)] = next;
}

// The store in the order that a sort by rows and then a sort by columns (each placing entries by
// following cycles) leave it, in one move of the values: both placings are worked out on the
// keys alone and composed. Every row lies in 1..nrow and every column in 1..ncol; rowptr holds
// the row starts. r ends with each entry's row; c is left to be written back from colptr.
// work (one word per entry) and next (max(nrow, ncol) + 1 words) are work space.
void rows_then_columns(std::int32_t nrow, std::int32_t ncol, std::span<float> v, std::span<std::int32_t> r,
                       std::span<std::int32_t> c, std::span<const std::int32_t> rowptr,
                       std::span<std::int32_t> colptr, std::span<std::int32_t> work, std::vector<Next>& next) {
  const auto ne = static_cast<std::int32_t>(v.size());
  const auto at = [](std::int32_t p) { return static_cast<std::size_t>(p - 1); };
  class_starts(ncol, c, colptr);
  placing(nrow, ne, r, rowptr, next);  // r(k) = -(place of entry k after the sort by rows)
  // The columns at their places after the first sort, placed by the second.
  for (std::int32_t k = 1; k <= ne; ++k) work[at(-r[at(k)])] = c[at(k)];
  placing(ncol, ne, work, colptr, next);  // work(p) = -(final place of what is at p)
  // The rows at their places after the first sort follow from rowptr; c takes them in their
  // final places.
  for (std::int32_t i = 1; i <= nrow; ++i)
    for (std::int32_t p = rowptr[at(i)]; p < rowptr[at(i + 1)]; ++p) c[at(-work[at(p)])] = i;
  for (std::int32_t k = 1; k <= ne; ++k) r[at(k)] = -work[at(-r[at(k)])];  // final place of entry k
  for (std::int32_t k = 1; k <= ne; ++k) work[at(r[at(k)])] = std::bit_cast<std::int32_t>(v[at(k)]);
  for (std::int32_t k = 1; k <= ne; ++k) v[at(k)] = std::bit_cast<float>(work[at(k)]);
  std::copy(c.begin(), c.end(), r.begin());
}

}  // namespace

void oveqn0(std::int32_t row, const SetTablesIn& sets, const EqTablesIn& eqs, std::string& name,
            std::int32_t& length, std::string& errmes) {
  constexpr std::string_view me = "OVEQN0";
  std::int64_t passed = 0;
  for (std::int32_t b = 1; b <= eqs.numeq; ++b) {
    if (eqs.eqstat[b - 1].empty() || eqs.eqstat[b - 1][0] != 'c') continue;
    std::int64_t rows = 1, at = 0;
    for (std::int32_t k = 1; k < b; ++k) at += eqs.eqnind[k - 1];
    for (std::int32_t j = 0; j < eqs.eqnind[b - 1]; ++j) rows *= sets.ssz[eqs.eqstn[at + j] - 1];
    if (row <= passed + rows) {
      name_of(b, static_cast<std::int32_t>(row - passed), eqs.mmneq, eqs.numeq, eqs.eqnam, 20, eqs.eqnind,
              eqs.deqstn, eqs.eqstn, sets, name, length, errmes);
      if (failed(errmes)) return peret(me, errmes);
      return;
    }
    passed += rows;
  }
  return raise_internal(me, "E-EQBLNO problem no 1", errmes);
}

void eqdvlh(std::int32_t col, const ColVarsIn& vars, const SetTablesIn& sets, std::string& name,
            std::int32_t& length, std::string& errmes) {
  constexpr std::string_view me = "EQDVLH";
  std::int64_t passed = 0, at = 0;
  for (std::int32_t v = 1; v <= vars.n; ++v) {
    const std::int32_t nc = vars.ncols[v - 1], np = vars.ncp[v - 1];
    if (col <= passed + nc) {
      const auto d = static_cast<std::int32_t>(col - passed);
      const std::int32_t cmp = nc == np ? d : vars.collist[static_cast<std::size_t>(at + d - 1)];
      name_of(v, cmp, vars.dim, vars.n, vars.names, 15, vars.nind, vars.dimargs, vars.args, sets, name, length, errmes);
      if (failed(errmes)) return peret(me, errmes);
      return;
    }
    passed += nc;
    if (nc > 0 && nc < np) at += nc;
  }
  return raise_internal(me, "E-variable number not found", errmes);
}

void eqrcz2(std::int32_t nrow, std::int32_t ncol, std::string_view type, std::int32_t /*mmnz*/,
            std::int32_t nnz, std::span<float> eqcoef, std::span<std::int32_t> eqrow,
            std::span<std::int32_t> eqcol, const ColVarsIn& vars, const SetTablesIn& sets,
            const EqTablesIn& eqs, std::int32_t dimrp, std::span<std::int32_t> rowptr,
            std::int32_t dimcp, std::span<std::int32_t> colptr, ZeroFlags& flags,
            std::string& errmes) {
  constexpr std::string_view me = "EQRCZ2";
  flags = {};
  const bool eqsmode = type == "eqs";
  if (!eqsmode && type != "lhs") return raise_internal(me, "E-Unexpected type", errmes);
  tstlei(nrow + 1, dimrp, "E 1 110", errmes);
  if (!failed(errmes)) tstlei(ncol + 1, dimcp, "E 1 120", errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (rowptr.size() < static_cast<std::size_t>(nrow + 1) || colptr.size() < static_cast<std::size_t>(ncol + 1) ||
      eqcoef.size() < static_cast<std::size_t>(nnz) || eqrow.size() < static_cast<std::size_t>(nnz) ||
      eqcol.size() < static_cast<std::size_t>(nnz))
    return raise_internal(me, "E-Array smaller than its dimension", errmes);
  const auto v = eqcoef.first(static_cast<std::size_t>(nnz));
  const auto r = eqrow.first(static_cast<std::size_t>(nnz));
  const auto c = eqcol.first(static_cast<std::size_t>(nnz));
  std::string nm(256, ' ');
  std::int32_t len = 0;
  const auto say = [&](std::string_view s) {
    if (!failed(errmes)) ovto(s, errmes);
  };
  const auto say1 = [&](std::string_view s, std::string_view t) {
    if (!failed(errmes)) ovto1(s, t, 0, errmes);
  };

  // What each row and column holds: 1 no entries, 2 only zero entries (a NaN is not zero).
  // Found from counts in one pass over the store, which then goes into the order that the two
  // sorts would leave it in, in one move; the sorts themselves run only for a row or column out
  // of range or when the work space cannot be had.
  std::vector<std::uint8_t> rowkind, colkind;
  std::vector<std::int32_t> work;
  std::vector<Next> next;
  try {
    rowkind.assign(static_cast<std::size_t>(nrow) + 1, 1);
    colkind.assign(static_cast<std::size_t>(ncol) + 1, 1);
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    return peret(me, errmes);
  }
  bool direct = true;
  for (std::size_t k = 0; k < v.size() && direct; ++k)
    direct = r[k] >= 1 && r[k] <= nrow && c[k] >= 1 && c[k] <= ncol;
  if (direct) {
    try {
      work.resize(v.size());
      next.resize(static_cast<std::size_t>(std::max(nrow, ncol)) + 1);
    } catch (const std::bad_alloc&) {
      direct = false;
      work = {};
      next = {};
    }
  }
  // The kind of each stretch [ptr(j), ptr(j+1)) of a sorted store.
  const auto kinds = [&](std::int32_t n, std::span<const std::int32_t> ptr, std::vector<std::uint8_t>& kind) {
    for (std::int32_t j = 1; j <= n; ++j) {
      const std::int32_t a = ptr[j - 1], b = ptr[j];
      bool zero = true;
      for (std::int32_t k = a; k < b && zero; ++k) zero = v[k - 1] == 0.0f;  // a NaN is not zero
      kind[static_cast<std::size_t>(j)] = a == b ? 1 : zero ? 2 : 0;
    }
  };
  if (direct) {
    const auto see = [](std::uint8_t& kind, float x) {
      if (x != 0.0f) kind = 0;  // a NaN is not zero
      else if (kind == 1) kind = 2;
    };
    for (std::size_t k = 0; k < v.size(); ++k) {
      see(rowkind[static_cast<std::size_t>(r[k])], v[k]);
      see(colkind[static_cast<std::size_t>(c[k])], v[k]);
    }
    class_starts(nrow, r, rowptr);
  } else {
    MC20A(nrow, nnz, v, c, rowptr, r, 0);
    rowptr[static_cast<std::size_t>(nrow)] = nnz + 1;
    kinds(nrow, rowptr, rowkind);
  }

  // Rows.
  for (std::int32_t i = 1; i <= nrow && !failed(errmes); ++i) {
    if (rowkind[static_cast<std::size_t>(i)] != 1) continue;
    if (!flags.rownone) {
      say(R"(\n \%\% SERIOUS PROBLEM.)");
      if (eqsmode) say("  Each of the following equations has no coefficients shown:");
      else if (!failed(errmes)) ovto2(R"(  The %s part of each of the following equations has \n%s)", R"(\x)", "endogenous",
                                      "   no coefficients shown:", 0, 0, errmes);
      flags.rownone = true;
    }
    if (!failed(errmes)) oveqn0(i, sets, eqs, nm, len, errmes);
    say1("   %t", nm.substr(0, static_cast<std::size_t>(std::max(len, 1))));
  }
  const auto impossible = [&](std::string_view last, std::string_view reftext) {
    say("  This makes it IMPOSSIBLE TO CARRY OUT A SIMULATION");
    say(eqsmode ? "   using this Equations file since any LHS Matrix will be" : "   using this closure since the LHS Matrix is");
    say(last);
    if (!failed(errmes)) refs(reftext, errmes);
  };
  if (flags.rownone) impossible("   structurally singular.", "[see sections 15.1 and 15.2 of OVD-3]");
  for (std::int32_t i = 1; i <= nrow && !failed(errmes); ++i) {
    if (rowkind[static_cast<std::size_t>(i)] != 2) continue;
    if (!flags.rowzero) {
      say(R"(\n \%\% SERIOUS PROBLEM.)");
      if (eqsmode) say("  In each of the following equations, the");
      else say1("  In the %s part of each of the following equations, the ", "endogenous");
      say("   only coefficients shown are zero.");
      flags.rowzero = true;
    }
    if (!failed(errmes)) oveqn0(i, sets, eqs, nm, len, errmes);
    say1("   %t", nm.substr(0, static_cast<std::size_t>(std::max(len, 1))));
  }
  if (flags.rowzero) impossible("   numerically singular and may be structurally singular.", "[see sections 15.1 and 15.2 of OVD-3]");
  if (failed(errmes)) return peret(me, errmes);
  if (direct) {
    rows_then_columns(nrow, ncol, v, r, c, rowptr, colptr, work, next);
  } else {
    for (std::int32_t i = 1; i <= nrow; ++i)
      for (std::int32_t k = rowptr[i - 1]; k < rowptr[i]; ++k) r[k - 1] = i;
    MC20A(ncol, nnz, v, r, colptr, c, 0);
    colptr[static_cast<std::size_t>(ncol)] = nnz + 1;
    kinds(ncol, colptr, colkind);
  }

  // Columns.
  std::string buf(78, ' ');
  std::int32_t open = 0, last = 0, firstn = 0, used = 0;
  const auto column = [&](std::int32_t j) {
    if (eqsmode) {
      if (!failed(errmes)) ovlstc(0, 78, buf, 1, j, open, last, firstn, used, errmes);
    } else {
      if (!failed(errmes)) eqdvlh(j, vars, sets, nm, len, errmes);
      say1("   %t", nm.substr(0, static_cast<std::size_t>(std::max(len, 1))));
    }
  };
  const auto exogenous = [&] {
    if (!failed(errmes)) ovlstc(0, 78, buf, 0, 0, open, last, firstn, used, errmes);
    if (!failed(errmes))
      ovto2("  In a simulation, the corresponding components of the", R"(\n   relevant variables must be made EXOGENOUS.)",
            " ", " ", 0, 0, errmes);
    if (!failed(errmes))
      ovtog('t', 0, R"(\n  Look at a map of the variables (use the program BAVOLT)", R"(\n   to produce such a map) to see which components of)",
            R"(\n   which variables these numbers correspond to.)", " ", " ", " ", 0, 0, 0.0f, 0.0f, errmes);
  };
  for (std::int32_t j = 1; j <= ncol && !failed(errmes); ++j) {
    if (colkind[static_cast<std::size_t>(j)] != 1) continue;
    if (!flags.colnone) {
      say(eqsmode ? R"(\n FOR INFORMATION ONLY)" : R"(\n \%\% SERIOUS PROBLEM.)");
      if (eqsmode) say("  Each of the following columns has no coefficients shown.");
      else say1(R"(  Each of the following columns in the LHS Matrix has no \n%s)", "   coefficients shown.");
      flags.colnone = true;
    }
    column(j);
  }
  if (flags.colnone) {
    if (eqsmode) exogenous();
    else {
      say("  This means the LHS Matrix is structurally singular.");
      if (!failed(errmes)) refs("[See sections 15.1 and 15.2 of OVD-3]", errmes);
    }
  }
  open = last = firstn = used = 0;
  for (std::int32_t j = 1; j <= ncol && !failed(errmes); ++j) {
    if (colkind[static_cast<std::size_t>(j)] != 2) continue;
    if (!flags.colzero) {
      say(eqsmode ? R"(\n FOR INFORMATION ONLY)" : R"(\n \%\% SERIOUS PROBLEM.)");
      say1(eqsmode ? R"(  In each of the following columns,\n%s)" : R"(  In each of the following columns on the LHS,\n%s)",
           "   the only coefficients shown are zero.");
      flags.colzero = true;
    }
    column(j);
  }
  if (flags.colzero) {
    if (eqsmode) exogenous();
    else {
      say("  This means the LHS Matrix is numerically singular, and may be structurally singular.");
      if (!failed(errmes)) refs("[see sections 15.1 and 15.2 of OVD-3]", errmes);
    }
  }
  if (failed(errmes)) return peret(me, errmes);
  for (std::int32_t j = 1; j <= ncol; ++j)
    for (std::int32_t k = colptr[j - 1]; k < colptr[j]; ++k) c[k - 1] = j;
}

// ma50a_core, ma50b_core, ma48a_core, ma48b_core and their state and policy classes.
//
// The resumable cores behind MA50A, MA50B, MA48A and MA48B, and the growth policies that tell the
// plain and the growable forms apart. Each algorithm is written once, in its core; a form is a
// policy object whose hooks the core calls at the few places where the forms differ.
//
// Resume points.
//  * MA50A (pivot choice of a block): a line that must move to the end of the column file (the
//    fill-in of a non-pivot column) or of the row file (a fill-in index of a row) and does not fit
//    even after compaction. The plain policy fails (INFO(1) = -3). A growable policy answers
//    stop_for_room() with true: the core sets INFO(1) = 11, INFO(3) the length needed, keeps every
//    working quantity in Ma50aState (resume = 1 column, 2 row) and returns. Call the core again
//    with the same state, the arrays kept in positions 1..old LA and the new LA: it sets
//    INFO(1) = 0, asks resume_allowed() and restarts the search for room of that line from its
//    first case. Ma50aState::save/load pack the state into HoldInt50A/HoldReal50A.
//  * MA50B (factorise of a block): the room test before loading column J. The plain policy answers
//    room_short() with Shortage::count (the counting mode that ends with INFO(1) = -3); a growable
//    policy answers Shortage::stop: INFO(1) = 11, the length needed in Ma50bState::need, state kept,
//    nothing of column J loaded. Call again with the arrays kept in 1..old LFACT and the new
//    LFACT: the core moves its high area up by the growth (resume_allowed() sees the growth) and
//    loads column J.
//  * MA48A / MA48B: the block calls. The core prepares a Ma50aCall / Ma50bCall (all spans set
//    from Ma48Arrays) and hands it to the policy's analyse_block() / factorise_block(). The plain
//    policy calls MA50A / MA50B once. A growable policy may loop (call the block core, grow the
//    arrays, update Ma48Arrays and call.rebind(arrays), resume) and must leave the block's INFO
//    and RINFO as MA50A/MA50B would. After the hook the core addresses the arrays afresh from
//    Ma48Arrays, so a policy may reallocate them.
// A hook that fails in the error-text sense returns false; the core then returns false at once
// (the policy owns errmes and the traceback).
#pragma once

#include <cstdint>
#include <span>

#include "sparse/one_based.h"

namespace sparse_core {

// ---------------------------------------------------------------- MA50A
enum class Room { column = 1, row = 2 };
enum class Compaction { run, skip, failed };

struct Ma50aState {
  std::int32_t resume = 0;  // 0 fresh call, 1 column-file shortage, 2 row-file shortage
  // Working quantities of the pivot choice, named as in the routine's listings.
  std::int32_t lp = 0, mp = 0, maxsrch = 0, lastpivc = 0, nreduced = 0, nord = 0, mord = 0;
  std::int32_t nnullr = 0, nnullc = 0, mincnt = 1, nfactent = 0, nzerodrop = 0, dispc = 0;
  std::int32_t dispr = 0, pivot = 0, pcol = 0, prow = 0, pbeg = 0, pend = 0, pcolpos = 0;
  std::int32_t nrowrest = 0, ncolrest = 0, kcol = 0, jcol = 0, ncommon = 0, ifill = 0;
  std::int32_t ndropped = 0, cbeg = 0, cend = 0, kfill = 0, irow = 0;
  std::int32_t lastpivc_rule = 0, need = 0;
  float u = 0, bestcost = 0, bestratio = 0, mult = 0, newval = 0;
  // HoldInt50A(1..58) / HoldReal50A(1..11): word 1 is the resume point.
  void save(std::span<std::int32_t> hold_int, std::span<float> hold_real) const;
  void load(std::span<const std::int32_t> hold_int, std::span<const float> hold_real);
};

class Ma50aPolicy {
 public:
  virtual ~Ma50aPolicy() = default;
  // The density test holds with rows_left rows not ordered: may the switch to dense be made?
  virtual bool dense_switch_allowed(std::int64_t /*rows_left*/) { return true; }
  // Start of pivot step `pivot` of a block with n columns.
  virtual bool pivot_step(std::int32_t /*pivot*/, std::int32_t /*n*/) { return true; }
  // A column of a count chain met by the search (index <= LASTPIVC) with IQ(J) <= 0.
  virtual bool ordered_column_in_chain(std::int32_t /*j*/) { return true; }
  // No acceptable pivot left, after INFO(1) += 2 and the unit warning.
  virtual bool no_pivot(std::int32_t /*info1*/, std::int32_t /*rows_left*/, std::int32_t /*m*/) {
    return true;
  }
  // A line must move to the end of its file (before the fit test). need is the length the move
  // needs; for a column, ran_out_before tells that the search for room before it ran out of
  // positions without meeting an occupied one.
  virtual void line_moves(Room /*kind*/, std::int64_t /*need*/, bool /*ran_out_before*/,
                          std::span<std::int32_t> /*INFO*/) {}
  // The line does not fit: INFO(2) has been raised; compact the file first? A failed message
  // on the way is a failure of the call.
  virtual Compaction compact(Room /*kind*/, std::int32_t /*info2*/) { return Compaction::run; }
  virtual void compaction_started() {}
  virtual void compaction_done() {}
  // Still no room after INFO(3) := max(INFO(3), need): true stops for growth (INFO(1) = 11).
  // May set ok = false to fail in the error-text sense; with true the stop values are set first.
  virtual bool stop_for_room(Room /*kind*/, std::int64_t /*need*/, bool& /*ok*/) { return false; }
  // Resuming a stopped call; fits tells whether the line now fits.
  virtual bool resume_allowed(Room /*kind*/, bool /*fits*/) { return true; }
  // Completion with rows_left = M - MORD rows in the dense block.
  virtual bool completed(std::int32_t /*rows_left*/) { return true; }
};

// Returns false only when a hook failed. INFO(1) = 11: stopped for room, state kept in st.
bool ma50a_core(std::int32_t M, std::int32_t N, std::int32_t NE, std::int32_t LA,
                std::span<float> AVAL, std::span<std::int32_t> IRN, std::span<std::int32_t> JCN,
                std::span<std::int32_t> IQ, std::span<const float> CNTL,
                std::span<const std::int32_t> ICNTL, std::span<std::int32_t> IP, std::int32_t& NP,
                std::span<std::int32_t> JFIRST, std::span<std::int32_t> LENR,
                std::span<std::int32_t> LASTR, std::span<std::int32_t> NEXTR,
                std::span<std::int32_t> IW, std::span<std::int32_t> IFIRST,
                std::span<std::int32_t> LENC, std::span<std::int32_t> LASTC,
                std::span<std::int32_t> NEXTC, std::span<std::int32_t> INFO, float& RINFO,
                Ma50aState& st, Ma50aPolicy& policy);

// ---------------------------------------------------------------- MA50B
enum class Shortage { count, stop, fail };

struct Ma50bState {
  std::int32_t resume = 0;  // 0 new factorisation, 1 resume after a stop for room
  std::int32_t dropped_in_column = 0;
  std::int32_t lp = 0, mp = 0, kk = 0, j = 0, lend = 0, hbeg = 0, if2 = 0, xspace = 0, mf = 0;
  std::int32_t nf = 0, npiv = 0, c = 0, len = 0, col = 0, ifull = 0, shortage = 0;
  std::int32_t need = 0;       // length needed to go on (valid after a stop)
  std::int32_t old_lfact = 0;  // LFACT of the stopped call
  float u = 0;
  // HoldInt50B(1..34) / HoldReal50B(1..5): words 1, 3, 13, 33, 34 and real word 5 are
  // read by the callers; the rest are internal.
  void save(std::span<std::int32_t> hold_int, std::span<float> hold_real) const;
  void load(std::span<const std::int32_t> hold_int, std::span<const float> hold_real);
};

class Ma50bPolicy {
 public:
  virtual ~Ma50bPolicy() = default;
  // Before column J of a JOB 1 or 3 call.
  virtual bool column_started(std::int32_t /*j*/, std::int32_t /*info4*/) { return true; }
  // The pivot of packed column J is in row `row` (JOB 1 or 3).
  virtual bool pivot_chosen(std::int32_t /*j*/, std::int32_t /*row*/) { return true; }
  // The room test before loading column J failed. need = LEND + M + LFACT - C + 1 in 64 bits.
  virtual Shortage room_short(std::int64_t /*need*/, std::int32_t /*lend*/, std::int32_t /*c*/,
                              std::int32_t /*lfact*/) {
    return Shortage::count;
  }
  // Resuming with LFACT grown by extra (may be <= 0).
  virtual bool resume_allowed(std::int32_t /*extra*/, std::int32_t /*lfact*/,
                              std::int32_t /*old_lfact*/) {
    return true;
  }
  // After moving the high area the room test still fails.
  virtual bool resume_failed() { return false; }
  // MF*NF at place pos (1 dense set-up, 2 completion with NP = N, 3 before the move down).
  virtual bool dense_size(int /*pos*/, std::int32_t /*mf*/, std::int32_t /*nf*/,
                          std::int32_t /*m*/) {
    return true;
  }
  // Before gathering a dense column at IF2+1..IF2+MF: does it fit in LFACT?
  virtual bool dense_column_room(bool /*fits*/, std::int32_t /*if2*/, std::int32_t /*mf*/,
                                 std::int32_t /*lfact*/, std::int32_t /*job*/) {
    return true;
  }
};

bool ma50b_core(std::int32_t M, std::int32_t N, std::int32_t NE, std::int32_t JOB,
                std::span<const float> AVAL, std::span<const std::int32_t> IRNM,
                std::span<const std::int32_t> IPTRM, std::span<const float> CNTL,
                std::span<const std::int32_t> ICNTL, std::span<std::int32_t> IP,
                std::span<const std::int32_t> IQ, std::int32_t NP, std::int32_t LFACT,
                std::span<float> FVAL, std::span<std::int32_t> IRNF,
                std::span<std::int32_t> IPTRL, std::span<std::int32_t> IPTRU,
                std::span<float> W, std::span<std::int32_t> IWK, std::span<std::int32_t> INFO,
                float& RINFO, Ma50bState& st, Ma50bPolicy& policy);

// ---------------------------------------------------------------- MA48A / MA48B
struct Ma48Arrays {
  std::span<float> A;
  std::span<std::int32_t> IRN;
  std::span<std::int32_t> JCN;
  std::int32_t LA = 0;
};

// One block's pivot choice as the analyse hands it over: MA50A(NR, NC, NZ, LA50, A(NE+start),
// IRN(NE+start), JCN(NE+1), IQ, CNTL5, ICNTL5, IP, NP, ...).
struct Ma50aCall {
  std::int32_t jb = 0, nr = 0, nc = 0, nz = 0, la50 = 0;
  std::int64_t ne = 0, start = 0;  // the block's values are at A(NE+start ...)
  std::span<float> AVAL;
  std::span<std::int32_t> IRN, JCN, IQ, IP, JFIRST, LENR, LASTR, NEXTR, IW, IFIRST, LENC, LASTC,
      NEXTC;
  std::span<const float> CNTL;
  std::span<const std::int32_t> ICNTL;
  std::int32_t* NP = nullptr;
  std::int32_t INFO[7] = {0, 0, 0, 0, 0, 0, 0};
  float RINFO = 0;
  // Point AVAL, IRN, JCN and la50 at the (possibly reallocated) arrays.
  void rebind(const Ma48Arrays& arr);
};

class Ma48aPolicy {
 public:
  virtual ~Ma48aPolicy() = default;
  virtual bool analyse_block(Ma48Arrays& arr, Ma50aCall& call);  // default: MA50A once
  // Entry k has row i or column j out of range: true drops and counts it, false ends the call.
  virtual bool entry_out_of_range(std::int32_t /*k*/, std::int32_t /*i*/, std::int32_t /*j*/,
                                  std::int32_t /*n*/, std::span<std::int32_t> /*INFO*/) {
    return true;
  }
  // A duplicate met while the pattern is copied for the block triangular form, with `position`
  // the count of distinct entries so far plus one: true sums and counts it, false ends the call.
  virtual bool duplicate_in_pattern(std::int64_t /*position*/, std::int32_t /*i*/,
                                    std::int32_t /*j*/, std::span<std::int32_t> /*INFO*/) {
    return true;
  }
};

// One block's factorisation as the factorise hands it over.
struct Ma50bCall {
  std::int32_t jb = 0, nr = 0, nc = 0, nzb = 0, job = 0, np = 0, lfact = 0;
  std::int64_t e = 0, kk = 0;  // factors at A(E+KK+1 ...)
  std::int64_t k = 0;          // the block's entries at A(K ...)
  std::span<const float> AVAL;
  std::span<const std::int32_t> IRNM, IPTRM, IQ;
  std::span<const float> CNTL;
  std::span<const std::int32_t> ICNTL;
  std::span<std::int32_t> IP, IPTRL, IPTRU, IWK;
  std::span<float> FVAL, W;
  std::span<std::int32_t> IRNF;
  std::int32_t INFO[7] = {0, 0, 0, 0, 0, 0, 0};
  float RINFO = 0;
  void rebind(const Ma48Arrays& arr);
};

class Ma48bPolicy {
 public:
  virtual ~Ma48bPolicy() = default;
  virtual bool factorise_block(Ma48Arrays& arr, Ma50bCall& call);  // default: MA50B once
};

bool ma48a_core(std::int32_t M, std::int32_t N, std::int32_t NE, std::int32_t JOB,
                Ma48Arrays& arr, std::span<std::int32_t> KEEP, std::span<const float> CNTL,
                std::span<const std::int32_t> ICNTL, std::span<std::int32_t> IW,
                std::span<std::int32_t> INFO, std::span<float> RINFO, Ma48aPolicy& policy);
bool ma48b_core(std::int32_t M, std::int32_t N, std::int32_t NE, std::int32_t JOB,
                Ma48Arrays& arr, std::span<std::int32_t> KEEP, std::span<const float> CNTL,
                std::span<const std::int32_t> ICNTL, std::span<float> W,
                std::span<std::int32_t> IW, std::span<std::int32_t> INFO,
                std::span<float> RINFO, std::span<const std::int32_t> IQB, Ma48bPolicy& policy);

}  // namespace sparse_core

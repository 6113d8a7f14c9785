// The growable MA48 routines on the left-hand-side store of module kgmnz.
#include "solve/growable_store.h"

#include <string_view>

#include "solve/lhs_store.h"

namespace {

// Lets the growable MA48 routines work on the kgmnz store through a general interface: an adapter
// without data of its own hands them the three arrays, the growth routine and the CPU totals of
// ovbas1. The short forms of MA48AG and MA48BG pass that adapter on to the forms that take a
// store. The spans are made afresh at each call, so one taken before a grow must be fetched again
// afterwards, since a span does not follow an array that moves.
class LhsStore final : public GrowableStore {
 public:
  std::span<float> values() override { return kgmnz::EQCOEF.storage(); }
  std::span<std::int32_t> rows() override { return kgmnz::EQROW.storage(); }
  std::span<std::int32_t> columns() override { return kgmnz::EQCOL.storage(); }
  void grow(std::string_view calledby, std::string_view dowhich, std::int32_t withfactors,
            std::int32_t need, std::int32_t& compressnow, std::string& errmes) override {
    kgmnz::kgsvramnz(calledby, dowhich, withfactors, need, compressnow, errmes);
  }
  std::string_view compression() override { return ovbas1::compressma48a; }
  void add_growth_cpu(float seconds) override { ovbas1::totalcpuforreallocatesma48 += seconds; }
  void add_compression_cpu(float seconds) override {
    ovbas1::totalcpuforcompressionsma48a += seconds;
  }
};

}  // namespace

// The one adapter is built at the first call and lasts until the program ends, so the reference
// may be kept.
GrowableStore& kgmnz::lhs_store() {
  static LhsStore store;
  return store;
}

// The extra first argument selects the overload with a store, so this does not call itself.
void MA48AG(std::int32_t M, std::int32_t N, std::int32_t NE, std::int32_t JOB,
            std::span<std::int32_t> KEEP, std::span<const float> CNTL,
            std::span<const std::int32_t> ICNTL, std::span<std::int32_t> IW,
            std::span<std::int32_t> INFO, std::span<float> RINFO, std::int32_t NDEBG,
            std::span<const std::int32_t> DEBG, std::int32_t& stat1, std::int32_t& stat2,
            std::int32_t& stat3, std::int32_t& stat4, std::int32_t& stat5, std::string& errmes) {
  MA48AG(kgmnz::lhs_store(), M, N, NE, JOB, KEEP, CNTL, ICNTL, IW, INFO, RINFO, NDEBG, DEBG, stat1,
         stat2, stat3, stat4, stat5, errmes);
}

// JOB is passed on by reference, so a change made to it reaches the caller; MA48AG takes it by
// value.
void MA48BG(std::int32_t M, std::int32_t N, std::int32_t NE, std::int32_t& JOB,
            std::span<const std::int32_t> JCN, std::span<std::int32_t> KEEP,
            std::span<const float> CNTL, std::span<const std::int32_t> ICNTL, std::span<float> W,
            std::span<std::int32_t> IW, std::span<std::int32_t> INFO, std::span<float> RINFO,
            std::int32_t NDEBG, std::span<const std::int32_t> DEBG, std::string& errmes) {
  MA48BG(kgmnz::lhs_store(), M, N, NE, JOB, JCN, KEEP, CNTL, ICNTL, W, IW, INFO, RINFO, NDEBG,
         DEBG, errmes);
}

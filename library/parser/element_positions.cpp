// The position is formed in 64 bits, so that an array too large for a 4-byte position is
// reported instead of giving a wrapped value.
#include "parser/element_positions.h"

#include <array>
#include <limits>

#include "messages/messages.h"
#include "messages/status.h"

std::int32_t kldfor(std::int32_t n, std::int32_t i1, std::int32_t d1, std::int32_t i2,
                    std::int32_t d2, std::int32_t i3, std::int32_t d3, std::int32_t i4,
                    std::int32_t d4, std::int32_t i5, std::int32_t d5, std::int32_t i6,
                    std::int32_t d6, std::int32_t i7, std::int32_t d7, std::int32_t i8,
                    std::int32_t d8, std::int32_t i9, std::int32_t d9, std::int32_t i10,
                    std::int32_t d10, std::string& errmes) {
  constexpr std::string_view me = "KLDFOR";
  if (n == 0) return 1;
  if (n < 0 || n > 10) {
    ovto1(R"(\n Not implemented for N = %i.)", " ", n, errmes);
    if (failed(errmes)) {
      peret(me, errmes);
      return 0;
    }
    errmes = "E-NOT YET IMPLEMENTED";
    peretm(me, errmes);
    return 0;
  }
  const std::array<std::int32_t, 10> idx = {i1, i2, i3, i4, i5, i6, i7, i8, i9, i10};
  const std::array<std::int32_t, 10> dim = {d1, d2, d3, d4, d5, d6, d7, d8, d9, d10};
  std::int64_t pos = idx[0], stride = 1;
  bool beyond = false;
  for (int k = 1; k < n && !beyond; ++k) {
    beyond = __builtin_mul_overflow(stride, static_cast<std::int64_t>(dim[k - 1]), &stride);
    std::int64_t term = 0;
    beyond = beyond || __builtin_mul_overflow(stride, static_cast<std::int64_t>(idx[k]) - 1, &term) ||
             __builtin_add_overflow(pos, term, &pos);
  }
  if (beyond || pos > std::numeric_limits<std::int32_t>::max() ||
      pos < std::numeric_limits<std::int32_t>::min()) {
    raise_internal(me, "E-Element position beyond the 4-byte range", errmes);
    return 0;
  }
  return static_cast<std::int32_t>(pos);
}

void klvccl(std::int32_t /*ignored*/, std::int32_t n, std::int32_t i1, std::int32_t d1,
            std::int32_t i2, std::int32_t d2, std::int32_t i3, std::int32_t d3, std::int32_t i4,
            std::int32_t d4, std::int32_t i5, std::int32_t d5, std::int32_t i6, std::int32_t d6,
            std::int32_t i7, std::int32_t d7, std::int32_t i8, std::int32_t d8, std::int32_t i9,
            std::int32_t d9, std::int32_t i10, std::int32_t d10, std::int32_t& position,
            std::string& errmes) {
  position = kldfor(n, i1, d1, i2, d2, i3, d3, i4, d4, i5, d5, i6, d6, i7, d7, i8, d8, i9, d9,
                    i10, d10, errmes);
  if (failed(errmes)) {
    position = 0;
    peret("KLVCCL", errmes);
  }
}

// The new value of an updated coefficient: the change added to the current value, or the
// two-step rules of the midpoint and Gragg methods, which need the values of the previous pass.
#include "statements/updates.h"

#include "cmdfile/kgdebg.h"
#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "messages/status.h"
#include "utilities/fixed_text.h"

void kguda(std::int32_t iunit, std::int32_t position, std::int32_t kstep, std::int32_t nstep,
           std::string_view method, const std::array<std::int32_t, 7>& dims,
           const std::array<std::int32_t, 7>& counts, std::span<const float> cur,
           std::span<float> upd, std::span<float> w, std::int32_t readsw, char kind,
           std::string& errmes) {
  const std::string m = trim(method);
  const bool twostep = m == "gragg" || m == "midpt";
  if (readsw != 0 && kstep >= 2 && twostep) {
    Sizes7 d{}, b{}, s{};
    for (int k = 0; k < 7; ++k) {
      d[static_cast<std::size_t>(k)] = dims[static_cast<std::size_t>(k)];
      b[static_cast<std::size_t>(k)] = 1;
      s[static_cast<std::size_t>(k)] = counts[static_cast<std::size_t>(k)];
    }
    r7rdc(iunit, position, d, w, b, s, errmes);
    if (failed(errmes)) return peret("KGUDA");
  }
  const int rule = (!twostep || kstep == 1) ? 0 : (kstep <= nstep ? 1 : 2);
  // Debug option 11: a percentage-change update going negative gives a hundredth of the value.
  const bool guard = kgdebg::DEBG(11) != 0 && kind == 'p';
  std::array<std::int64_t, 7> stride{};
  stride[0] = 1;
  for (int k = 1; k < 7; ++k)
    stride[static_cast<std::size_t>(k)] =
        stride[static_cast<std::size_t>(k - 1)] * dims[static_cast<std::size_t>(k - 1)];
  for (std::int32_t c : counts)
    if (c <= 0) return;
  std::array<std::int32_t, 7> i{};  // 0-based indices, position 1 innermost
  for (;;) {
    std::int64_t base = 0;
    for (int k = 1; k < 7; ++k)
      base += static_cast<std::int64_t>(i[static_cast<std::size_t>(k)]) *
              stride[static_cast<std::size_t>(k)];
    for (std::int32_t i1 = 0; i1 < counts[0]; ++i1) {
      const auto at = static_cast<std::size_t>(base + i1);
      const float v = cur[at], u = upd[at];
      float nv;
      if (rule == 0) {
        nv = u + v;
      } else if (rule == 1) {
        nv = 2.0f * u + w[at];
      } else {
        nv = (w[at] + v + u) * 0.5f;
      }
      if (guard && !(nv >= 0.0f)) nv = v / 100.0f;
      upd[at] = nv;
    }
    int k = 1;
    while (k < 7 && ++i[static_cast<std::size_t>(k)] >= counts[static_cast<std::size_t>(k)]) {
      i[static_cast<std::size_t>(k)] = 0;
      ++k;
    }
    if (k == 7) break;
  }
}

/*
 * Copies a rectangular section of a seven-position array to or from a flat vector, for floats and
 * 32-bit integers alike. The two public routines add only their own name for error reports and
 * leave the work to one template, which runs in two stages. The first checks the sizes and turns
 * every index of every position, through its maps, into a storage offset. The second adds those
 * offsets up and copies. Errors are raised in the first stage alone, so a failed call leaves both
 * array and vector unchanged.
 */
#include "statements/array_sections.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "messages/messages.h"
#include "messages/status.h"

namespace {

// n holds the section's lengths, d the declared sizes and s the starting elements, counted from 1.
// Storage runs with position 1 varying fastest.
template <class T>
void move_section(std::string_view name, std::string_view direction, std::int32_t dsvect,
                  std::string_view capname, std::span<T> vect, const SectionIndex& n,
                  const SectionIndex& d, std::span<T> array, const SectionIndex& s,
                  std::int32_t dssmp, std::span<const std::int32_t> ssmp, const SectionIndex& c,
                  std::int32_t dmaps, std::span<const std::int32_t> maps, std::int32_t mmnss,
                  std::span<const std::int32_t> ssios, std::string& errmes) {
  // A negative length counts as 0 and makes the whole section empty, so an unused position needs
  // length 1, not 0.
  std::int64_t count = 1;
  for (int k = 0; k < 7; ++k) count *= n[k] < 0 ? 0 : n[k];
  if (count > dsvect || count > static_cast<std::int64_t>(vect.size())) {
    if (direction == "f" && capname != "?") {
      incpar(static_cast<std::int32_t>(count), dsvect, capname, errmes);
      return peret(name);
    }
    return raise_internal(name, "E-DSVECT problem", errmes);
  }
  for (int k = 0; k < 7; ++k)
    if (s[k] + n[k] - 1 > d[k]) return raise_internal(name, "E-BS,N,BD problem", errmes);
  // A position either runs from element 1 or is fixed at a single element: s = 3 passes with n = 1
  // but not with n = 2. A run that begins elsewhere has to come through a map.
  for (int k = 0; k < 7; ++k)
    if (s[k] > 1 && n[k] > 1) return raise_internal(name, "E-BS,N problem", errmes);
  if (direction != "t" && direction != "f") return raise_internal(name, "E-ACT problem", errmes);

  // Checking pass: the map list, the pool entries the chains visit and the positions they lead
  // to must all lie inside their tables, so that a faulty map writes nothing at all.
  std::int64_t declared = 1;
  for (int k = 0; k < 7; ++k) declared *= d[k];
  if (declared > static_cast<std::int64_t>(array.size()))
    return raise_internal(name, "E-Array smaller than its declared sizes", errmes);
  // The size of c[k] is the number of maps chained on a position and its sign is their kind. The
  // lists lie end to end in maps: c = {2, 0, -1, 0, 0, 0, 0} gives position 1 maps[0] and maps[1],
  // and position 3 maps[2].
  std::int64_t listed = 0;
  for (int k = 0; k < 7; ++k) listed += std::abs(c[k]);
  if (listed > dmaps || listed > static_cast<std::int64_t>(maps.size()))
    return raise_internal(name, "E-Section map list too long", errmes);
  const std::int64_t poolsize = std::min<std::int64_t>(dssmp, ssmp.size());
  const std::int64_t nsubsets = std::min<std::int64_t>(mmnss, ssios.size());

  std::array<std::vector<std::int64_t>, 7> offset;  // per position: array offset of each index
  std::int64_t stride = 1, first = 0;
  // With d = {4, 3, 1, ...} and s = {1, 2, 1, ...} the strides are 1, 4, 12 and first is 1 * 4 =
  // 4, the start of the second column.
  for (int k = 0; k < 7; ++k) {
    first += static_cast<std::int64_t>(s[k] - 1) * stride;
    stride *= d[k];
  }
  stride = 1;
  std::int64_t entry = 0;
  for (int k = 0; k < 7; ++k) {
    const std::int32_t cnt = std::abs(c[k]);
    offset[k].resize(n[k] > 0 ? n[k] : 0);
    for (std::int32_t i = 1; i <= n[k]; ++i) {
      std::int64_t p = i;
      for (std::int32_t m = 0; m < cnt; ++m) {
        const std::int64_t e = maps[entry + m];
        // In a pool map e counts the entries ahead of the subset's own, so p = 2 with e = 10 reads
        // ssmp[11]. In an offset map e is a subset number, and p = 2 with an offset of 3 becomes
        // 5. Each map works on the result of the one before.
        if (c[k] > 0) {
          if (p + e < 1 || p + e > poolsize)
            return raise_internal(name, "E-Subset map entry outside its pool", errmes);
          p = ssmp[p + e - 1];
        } else {
          if (e < 1 || e > nsubsets)
            return raise_internal(name, "E-Subset number of an offset out of range", errmes);
          p += ssios[e - 1];
        }
      }
      const std::int64_t at = s[k] + p - 1;
      if (at < 1 || at > d[k])
        return raise_internal(name, "E-Section position outside the declared set", errmes);
      // The s[k] - 1 part is already in first, so only p - 1 is stored; adding it here too would
      // shift fixed elements twice.
      offset[k][i - 1] = (p - 1) * stride;
    }
    entry += cnt;
    stride *= d[k];
  }
  // Placed after the checks, so a faulty map on a nonempty position is reported even when another
  // position empties the section.
  if (count == 0) return;

  const bool into_array = direction == "t";
  std::size_t v = 0;
  for (std::int32_t i7 = 0; i7 < n[6]; ++i7) {
    const std::int64_t o7 = first + offset[6][i7];
    for (std::int32_t i6 = 0; i6 < n[5]; ++i6) {
      const std::int64_t o6 = o7 + offset[5][i6];
      for (std::int32_t i5 = 0; i5 < n[4]; ++i5) {
        const std::int64_t o5 = o6 + offset[4][i5];
        for (std::int32_t i4 = 0; i4 < n[3]; ++i4) {
          const std::int64_t o4 = o5 + offset[3][i4];
          for (std::int32_t i3 = 0; i3 < n[2]; ++i3) {
            const std::int64_t o3 = o4 + offset[2][i3];
            for (std::int32_t i2 = 0; i2 < n[1]; ++i2) {
              const std::int64_t o2 = o3 + offset[1][i2];
              // v advances with the innermost index, so for n = {2, 3, 1, ...} the vector holds
              // (1,1), (2,1), (1,2), (2,2), (1,3), (2,3). If a map leads two indices to one
              // element, the later value stays in the array.
              for (std::int32_t i1 = 0; i1 < n[0]; ++i1, ++v) {
                T& a = array[o2 + offset[0][i1]];
                if (into_array)
                  a = vect[v];
                else
                  vect[v] = a;
              }
            }
          }
        }
      }
    }
  }
}

}  // namespace

void kgtrss(std::string_view direction, std::int32_t dsvect, std::string_view capname,
            std::span<float> vect, const SectionIndex& n, const SectionIndex& d,
            std::span<float> array, const SectionIndex& s, std::int32_t dssmp,
            std::span<const std::int32_t> ssmp, const SectionIndex& c, std::int32_t dmaps,
            std::span<const std::int32_t> maps, std::int32_t mmnss,
            std::span<const std::int32_t> ssios, std::string& errmes) {
  move_section<float>("KGTRSS", direction, dsvect, capname, vect, n, d, array, s, dssmp, ssmp, c,
                      dmaps, maps, mmnss, ssios, errmes);
}

void kgtiss(std::string_view direction, std::int32_t dsvect, std::string_view capname,
            std::span<std::int32_t> vect, const SectionIndex& n, const SectionIndex& d,
            std::span<std::int32_t> array, const SectionIndex& s, std::int32_t dssmp,
            std::span<const std::int32_t> ssmp, const SectionIndex& c, std::int32_t dmaps,
            std::span<const std::int32_t> maps, std::int32_t mmnss,
            std::span<const std::int32_t> ssios, std::string& errmes) {
  move_section<std::int32_t>("KGTISS", direction, dsvect, capname, vect, n, d, array, s, dssmp,
                             ssmp, c, dmaps, maps, mmnss, ssios, errmes);
}

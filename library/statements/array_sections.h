// Moving a section of an array (subsets, fixed elements) to and from a flat work vector:
// kgtrss (reals), kgtiss (4-byte integers).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// One value per index position 1..7 (element [0] is position 1).
using SectionIndex = std::array<std::int32_t, 7>;

// direction "t" vector into array, "f" array into vector. capname names the capacity in the
// shortage report ("?" none). Every mapped position is checked against the declared sizes, the
// map pool and the offsets before anything is copied.
void kgtrss(std::string_view direction, std::int32_t dsvect, std::string_view capname,
            std::span<float> vect, const SectionIndex& n, const SectionIndex& d,
            std::span<float> array, const SectionIndex& s, std::int32_t dssmp,
            std::span<const std::int32_t> ssmp, const SectionIndex& c, std::int32_t dmaps,
            std::span<const std::int32_t> maps, std::int32_t mmnss,
            std::span<const std::int32_t> ssios, std::string& errmes);
void kgtiss(std::string_view direction, std::int32_t dsvect, std::string_view capname,
            std::span<std::int32_t> vect, const SectionIndex& n, const SectionIndex& d,
            std::span<std::int32_t> array, const SectionIndex& s, std::int32_t dssmp,
            std::span<const std::int32_t> ssmp, const SectionIndex& c, std::int32_t dmaps,
            std::span<const std::int32_t> maps, std::int32_t mmnss,
            std::span<const std::int32_t> ssios, std::string& errmes);

// Sections of seven-dimensional arrays (column-major, first dimension fastest): set a section of
// a real array to one value, copy a section or a whole array of integers or reals.
//
// The spans carry the caller's storage; the target may begin inside a longer value pool. A
// section that reaches past the storage given is refused with an error, never written.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

using Sizes7 = std::array<std::int32_t, 7>;

void ovcvar(const Sizes7& n, std::span<float> array, float value, const Sizes7& s,
            const Sizes7& e, std::string& errmes);
void oveqai(const Sizes7& n, std::span<const std::int32_t> source, std::span<std::int32_t> target,
            const Sizes7& s, const Sizes7& e, std::string& errmes);
void oveqar(const Sizes7& n, std::span<const float> source, std::span<float> target,
            const Sizes7& s, const Sizes7& e, std::string& errmes);
void oveqi7(const Sizes7& n, std::span<const std::int32_t> source, std::span<std::int32_t> target,
            std::string& errmes);
void oveqr7(const Sizes7& n, std::span<const float> source, std::span<float> target,
            std::string& errmes);

// Richardson extrapolation of the multi-step results: kgnfa, kgtds, kgrex1, kgrext; and the
// texts of the accuracy codes, accuracy_code_text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "multistep/multistep_state.h"
#include "tables/table_array.h"

// Meaning of accuracy code 1..18 (47 characters, blank padded).
std::string accuracy_code_text(std::int32_t code);

// Significant figures (0..machf) in which a and b agree.
void kgnfa(float a, float b, std::int32_t machf, std::int32_t& nfig, std::string& errmes);
// Classifies three results into accuracy code 3..18 with the figures of agreement of the
// linearised (fig) and the levels (figl) results.
void kgtds(std::int32_t dmstsl, std::int32_t nres, std::span<const std::int32_t> steps, float x1,
           float x2, float x3, std::string_view method, std::int32_t machf, std::int32_t reqf,
           std::int32_t& code, std::int32_t& fig, char vtype, std::int32_t& figl,
           std::string& errmes);
// One value extrapolated from two or three results (8-byte arithmetic).
void kgrex1(std::int32_t nres, std::span<const std::int32_t> steps, double x1, double x2,
            double x3, double& xout, std::string& errmes);
// Column col of mstsol extrapolated into ext(1..tbcol).
void kgrext(std::int32_t nres, std::span<const std::int32_t> steps, std::int32_t mbncol,
            std::int32_t tbcol, const TableArray<float, 3>& mstsol, std::span<float> ext,
            std::int32_t mmsbt, std::int32_t nsubto, std::int32_t col, std::int32_t numbvc,
            std::span<const std::int32_t> bvcncp, const BvcNaming& naming, std::string& errmes);

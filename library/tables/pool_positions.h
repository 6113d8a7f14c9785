// Value-pool positions and run sizes: kgapr1 (pool positions, dimensions and totals of the
// coefficients of the current pass kind, and the size of the mapping-value store), kgobsz
// (components of every variable) and kglevc (levels values of the condensed and backsolved
// variables).
#pragma once

#include "messages/release.h"

#include <cstdint>
#include <string>
#include <string_view>

// quilma_build: that build has no mapping-value store and ends after the subset-map marker.
void kgapr1(std::string_view caller, std::int32_t& tprcmps, std::int32_t& tpicmps, double& sumr,
            double& sumi, double& sumrps, double& sumips, std::string& errmes,
            bool quilma_build = ovrelease::older_release);
void kgobsz(std::int32_t numvc, std::string& errmes);
void kglevc(std::int32_t numvc, std::int32_t numbvc, std::int32_t& tlval, std::string& errmes);

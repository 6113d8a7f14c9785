// The updated-coefficient memory of the multi-step calculations: kgucwkst (pool positions),
// kgucm567 (one calculation's updated values) and kgucmext (their extrapolation).
#pragma once

#include <cstdint>
#include <span>
#include <string>

void kgucwkst(std::string& errmes);
void kgucm567(std::int32_t kmstsl, std::string& errmes);
void kgucmext(std::int32_t dmstsl, std::int32_t nmstsl, std::span<const std::int32_t> mstsl,
              std::int32_t ksint, std::string& errmes);

// Counts reported after a statement while statements are echoed: divisions by zero replaced by
// defaults (kledz) and the nonzeros of a submatrix (klecnz, kgenz2).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

void kledz(std::int32_t n00, float d00, std::int32_t nx0, float dx0, std::string_view kind,
           std::string& errmes);
void klecnz(std::int32_t nnz, std::string& errmes);
void kgenz2(std::int32_t nlhs, std::int32_t nshk, std::string& errmes);

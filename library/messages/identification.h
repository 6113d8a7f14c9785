// Release, compiler and system identification: relinf, echprv, ovscmp, ovccmp, ovccver, oveopsys,
// ov_echo_omp_info (ovwpri, which writes them to a Header Array file, is in
// headerarray/identification.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

void relinf(std::string& text, std::string& errmes);
void echprv(std::string_view identification, std::string& errmes);
void ovscmp(std::string& errmes);
void ovccmp(std::string& name, std::string& errmes);
void ovccver(std::string& text, std::string& errmes);
void oveopsys(std::string& errmes);
void ov_echo_omp_info(std::string& errmes);

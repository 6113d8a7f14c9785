// Checks of the economic environment: which closure and shock statements the Command file has
// (kgclos), whether a closure from a file fits the model (compat), and closure statements beside
// a statement that takes the whole closure from a file (cmusck).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "utilities/strings.h"

// Works on the Command file in memory (module ovcm); every statement is left untaken.
void kgclos(std::int32_t& closure, std::int32_t& shocks, std::int32_t& needdata,
            std::string& errmes);

void compat(std::string_view model, std::int32_t version, std::int32_t numcvc, NamesIn names,
            std::span<const std::int32_t> ncomp, std::int32_t unused1, std::int32_t unused2,
            std::int32_t nfile, NamesIn filenames, std::span<const std::int32_t> filencomp,
            std::string_view source, std::string_view filename, std::int32_t unused3,
            std::string& answer, std::string& errmes);

void cmusck(std::int32_t& conflict, std::string_view statement, std::string& errmes);

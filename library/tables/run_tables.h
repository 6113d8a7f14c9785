// Run tables derived from the set, statement and file tables: kgszub, kglssw, kgrssi, kgrlut,
// klsstp, klsssp, klscsp; and the largest complementarity coefficient size, kgcpms.
#pragma once

#include "messages/release.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

void kgszub(std::string_view action, std::int32_t numstf, std::span<const std::int32_t> flimits,
            std::string& errmes);
void kglssw(std::int32_t modelcount, std::int32_t endflag, std::string& kind,
            std::int32_t& statement, std::int32_t& noneinextra, std::string& errmes);
void kgrssi(std::int32_t iunit, std::int32_t backspace, std::int32_t& ssno, char& kind,
            std::int32_t& setno, char& creation, std::string& errmes);
void kgrlut(std::string& errmes);
// quilma_build: the stored letter comes back unchecked.
void klsstp(std::int32_t setno, std::string& flag, std::string& errmes, bool quilma_build = ovrelease::older_release);
void klsssp(std::int32_t ssno, std::string& flag, std::string& errmes, bool quilma_build = ovrelease::older_release);
void klscsp(std::int32_t csno, std::string& flag, std::string& errmes, bool quilma_build = ovrelease::older_release);
void kgcpms(std::int32_t& largest, std::string& errmes);

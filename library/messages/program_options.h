// The program-options screen: kgdop, kghop.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Declares the options screen and its help. kgdop takes the settings by value and only displays
// them; kghop takes the user's help request as text. Both report failure through errmes, which the
// caller must test after each call.
void kgdop(std::string_view caller, char eaa, std::int32_t rqf, std::int32_t iz1, std::int32_t kz2,
           std::int32_t cmf, std::int32_t cpu, std::int32_t svx, std::int32_t neq,
           std::int32_t nds, std::int32_t nwr, std::int32_t nud, std::int32_t nrp,
           std::int32_t nir, std::int32_t bat, std::int32_t bpr, char stist, std::int32_t sif,
           std::int32_t log, std::int32_t nsm, std::int32_t nwe, std::int32_t ssi,
           std::int32_t m28, std::int32_t nwt, std::int32_t nas, std::int32_t sui,
           std::int32_t cr, std::string& errmes);
void kghop(std::string_view text, std::string& errmes);

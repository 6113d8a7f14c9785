// Subset and transfer actions among the extra statements of the Command file: kgdeac.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kgdeacio {
// Carries out a transfer action (caller code "dv": its first record has been read). Installed
// by nolvar, fendro and quilma at start-up; a transfer while it is not set is an internal error
// naming it.
using TransferAction = void (*)(std::string_view caller, std::int32_t unit, std::int32_t fstpas,
                                std::string& errmes);
inline TransferAction transfer = nullptr;
}  // namespace kgdeacio

// The subset routines get the model's set, subset and file tables (modules dvinc3, dvinc5,
// dvinc6); lfnord, rdfsno and rdun are the read unit's state as for the SET statements.
void kgdeac(std::string_view caller, std::int32_t unit, std::string_view actp,
            std::int32_t fstpas, bool lowmem, std::string& actpcopy, std::int32_t& ssno,
            std::int32_t& lfnord, std::int32_t rdfsno, std::int32_t rdun, std::string& errmes);

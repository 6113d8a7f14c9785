// Start-up settings of the model tables and the capacity check of the condensed system: kgiafs,
// kgmels, klcdpd, kgbpre, kgpreq, kgrcbf.
#pragma once

#include <cstdint>
#include <string>

void kgiafs(std::string& errmes);
void kgmels(std::string& errmes);
// Lists what the run can do; stop set: a run that can do nothing ends.
void klcdpd(std::int32_t eqcount, std::int32_t eqfile_neq, std::int32_t numeq, std::int32_t nds,
            std::int32_t nwr, std::int32_t nas, std::int32_t numtr, bool eqflag, bool pgdsim,
            bool stop, std::string& errmes);
void kgbpre(std::string& errmes);
void kgpreq(std::string& errmes);
void kgrcbf(std::string& errmes);

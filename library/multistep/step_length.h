// The run's flags of what is done, and the approximate and accurate complementarity runs with
// their redone steps: kgpop, kgcppr, kgcprs.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The flags of what the run does, from the program options and the model's statement counts;
// a simulation of a model with complementarities must do the final updates.
void kgpop(std::int32_t& doeq, std::int32_t& dods, std::int32_t& dowr, std::int32_t& dosim,
           std::int32_t& doupd, std::int32_t& doas, std::int32_t hascp, std::int32_t neq,
           std::int32_t nds, std::int32_t nwr, std::int32_t nsm, std::int32_t nud, char eaa,
           std::int32_t& dofupd, std::int32_t& echo, std::int32_t& neweqf, std::int32_t nas,
           std::int32_t ndisp, std::int32_t ndisp0, std::int32_t& disps, std::int32_t nwrnow,
           std::int32_t nwr0, std::int32_t& writs, std::int32_t nasnow, std::int32_t nas0,
           std::int32_t& assrs, std::int32_t numtr, std::string& errmes);

// Switches the run settings: "approx" to one Euler calculation (the accurate run's settings are
// kept for later), "accurate" back to the user's settings.
void kgcppr(std::string_view which, std::int32_t nstapx, std::int32_t noacc, std::string& method,
            std::int32_t unused5, std::int32_t& nmstsl, std::int32_t unused7,
            std::span<std::int32_t> steps, std::int32_t& nsubint, std::int32_t& extrap,
            std::int32_t& autoacc, std::int32_t& neweqf, std::int32_t dws, std::int32_t tws,
            std::int32_t& dowr, std::int32_t& dods, std::int32_t dolevl, std::int32_t oldeq,
            std::int32_t nsubent, std::string& errmes);

// After a step of the approximate run: moves on to the next step, or shortens (or, when the
// redone step changed nothing, lengthens slightly) the step that is to be redone.
void kgcprs(std::int32_t redo, std::int32_t& longer, std::int32_t noacc, std::int32_t unused4,
            std::int32_t& wfile, double& cpslen, double& cpdone, double& cpnext, double nomlen,
            double& cpfrac, float minfrac, std::int32_t ewkrew, std::int32_t& ewkcnt,
            std::int32_t ewkunit, std::int32_t ndebg, std::span<const std::int32_t> debg,
            std::string& errmes);

// The Command-file reader: statements matched against the templates and stored in module ovcm.
// Routines: cmrdf, kgrcmf.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Unit 0 takes the lines from ovcm::cmflines; another unit is read (rewound first, kept at the
// end of the storing pass). count nonzero: the counting pass, which only measures.
void cmrdf(std::int32_t unit, std::int32_t ntempl, const std::vector<std::string>& templates,
           std::int32_t count, std::int32_t& ok, std::string& errmes);
// Builds the templates and runs the reader; after the storing pass any statement error fails
// the run.
void kgrcmf(std::int32_t count, std::string& errmes);

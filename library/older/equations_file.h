// The dialogue that opens a new Equations file and asks for the model's identity: klopeq.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Opens a new unformatted file on unit, named at the prompt with suffix appended; filename keeps
// its length on entry as its declared length (empty: 512). Then reads the model's name, its
// version number and the model identifier of that version, one answer each.
void klopeq(std::int32_t unit, std::string_view suffix, std::string& filename,
            std::int32_t& namelen, std::string& modelname, std::int32_t& version,
            std::string& modelid, std::string& errmes);

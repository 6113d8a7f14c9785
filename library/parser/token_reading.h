// Reading token records: klnxti, klnxtc, klnxpt2, klnxpt, klnxt4, klnxt3, klnxt2, kltoix.
//
// Records are the 4-character cells written by the token writers (token_records.h); positions
// are 1-based and maxpos is the last cell that may start a token. Unit 0 reads the record in
// memory, another unit reads record `position` of that direct-access file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// An integer token whose first cell (curcon, at stpos) is already read.
void klnxti(std::int32_t iunit, std::int32_t dim, std::span<const std::string> rec,
            std::int32_t stpos, std::int32_t maxpos, std::string_view curcon,
            std::int32_t& tkint, std::int32_t& cells, std::string& errmes);
// A character token; `text` keeps its length (the buffer), `length` is 3 per cell read.
void klnxtc(std::int32_t iunit, std::int32_t dim, std::span<const std::string> rec,
            std::int32_t stpos, std::int32_t maxpos, std::string_view curcon, std::string& text,
            std::int32_t& length, std::int32_t& cells, std::string& errmes);
// One token at stpos. tkcha (5 characters) receives operator names, cut names restored.
void klnxpt2(std::int32_t iunit, std::int32_t dim, std::span<const std::string> rec,
             std::int32_t stpos, std::int32_t maxpos, std::int32_t& nextpos, std::string& tktpe,
             std::int32_t& tkint, std::string& tkcha, std::int32_t& offset, std::string& text,
             std::int32_t& length, std::string& errmes);
// klnxpt2, then the integer forms of the sum-like operators mapped to their real forms.
void klnxpt(std::int32_t iunit, std::int32_t dim, std::span<const std::string> rec,
            std::int32_t stpos, std::int32_t maxpos, std::int32_t& nextpos, std::string& tktpe,
            std::int32_t& tkint, std::string& tkcha, std::int32_t& offset, std::string& text,
            std::int32_t& length, std::string& errmes);

// What klnxt4 returns besides the token itself: the index and set of a sum-like operator, its
// condition flag, and per argument (from 1, vectors from 0) its kind, number, offset, set of a
// fixed element and the mappings applied to it.
struct TokenOperand {
  std::int32_t index = 0;
  std::int32_t set = 0;
  std::int32_t cond = 0;
  std::int32_t nargs = 0;
  std::string kinds;  // one character per argument; left alone when it comes in empty
  std::vector<std::int32_t> ieint;
  std::vector<std::int32_t> offsets;
  std::vector<std::int32_t> elstn;
  std::int32_t nmaps = 0;
  std::vector<std::int32_t> mapsper;
  std::int32_t mapcap = 0;
  std::string mapcapname;
  std::vector<std::int32_t> mapnums;
  std::vector<std::int32_t> mapoffs;
};

// The running model's tables that klnxt4 consults.
struct TokenTables {
  std::span<const std::int32_t> csnind;  // arguments per coefficient
  std::span<const std::int32_t> vcnind;  // arguments per variable
  std::int32_t numst = 0;
  std::string_view stelst;               // one character per set
  std::span<const std::int32_t> ssz;     // set sizes
  std::span<const std::string> stnm;     // set names
};

void klnxt4(std::string_view caller, std::int32_t iunit, std::int32_t dim,
            std::span<const std::string> rec, std::int32_t stpos, std::int32_t maxpos,
            std::int32_t& nextpos, std::string& tktpe, std::int32_t& tkint, std::string& tkcha,
            TokenOperand& opnd, std::string& text, std::int32_t& length,
            const TokenTables& tables, std::string& errmes);
void klnxt3(std::string_view caller, std::int32_t iunit, std::int32_t dim,
            std::span<const std::string> rec, std::int32_t stpos, std::int32_t maxpos,
            std::int32_t& nextpos, std::string& tktpe, std::int32_t& tkint, std::string& tkcha,
            TokenOperand& opnd, std::string& text, std::int32_t& length,
            const TokenTables& tables, std::string& errmes);
void klnxt2(std::int32_t iunit, std::int32_t dim, std::span<const std::string> rec,
            std::int32_t stpos, std::int32_t maxpos, std::int32_t& nextpos, std::string& tktpe,
            std::int32_t& tkint, std::string& tkcha, TokenOperand& opnd, std::string& text,
            std::int32_t& length, const TokenTables& tables, std::string& errmes);

// Marks flags(TKINT) (from 1) with `mark` for every token of the type from first on, while the
// next position is not beyond last (one token at least).
void kltoix(std::int32_t iunit, std::int32_t dim, std::span<const std::string> rec,
            std::int32_t first, std::int32_t last, std::string_view type, char mark,
            std::int32_t largest, std::string& flags, std::string& errmes);

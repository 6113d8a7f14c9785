// Token records: klttk0, klttk1, klttk, kltio, klptrc, klgtrc, and the must-not-be-called
// report ovncal with the stub klttk9.
//
// A token record is an array of 4-character cells (`std::span<std::string>`, 1-based positions;
// an element longer than 4 characters holds the cell in its first 4 and blanks after them).
// Unit 0 means the record is in memory; any other unit is a direct-access file, one cell per
// record.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The encoder: with countonly set, returns in nrec0 the cells the token needs, storing nothing.
void klttk0(std::int32_t iunit, std::int32_t dim, std::string_view dname, std::span<std::string> rec,
            std::int32_t stpos, std::string_view tktpe, std::int32_t tkint, std::string_view tkcha,
            std::int32_t& nrec0, bool countonly, std::string& errmes);
// klttk0 storing (the statement parsers' writer).
void klttk1(std::int32_t iunit, std::int32_t dim, std::string_view dname, std::span<std::string> rec,
            std::int32_t stpos, std::string_view tktpe, std::int32_t tkint, std::string_view tkcha,
            std::int32_t& nrec0, std::string& errmes);
// The writer for records and stacks: DNAME "MMREC" a token record, "MMVESK" / "MMOESK" the value
// and operator stacks of klstack (grown as needed; rec is then not used).
void klttk(std::int32_t iunit, std::int32_t dim, std::string_view dname, std::span<std::string> rec,
           std::int32_t stpos, std::string_view tktpe, std::int32_t tkint, std::string_view tkcha,
           std::int32_t& nrec0, std::string& errmes);
// One index reference: "in" (or "i*"), or "jn" (or "j*") followed by "os" with the offset.
void kltio(std::int32_t iunit, std::int32_t dim, std::string_view dname, std::span<std::string> rec,
           std::int32_t stpos, bool pointer, std::int32_t index, std::int32_t offset,
           std::int32_t& nrec0, std::string& errmes);
// One record of a direct-access file, the text's whole length.
void klptrc(std::int32_t iunit, std::int32_t recno, std::string_view text, std::string& errmes);
void klgtrc(std::int32_t iunit, std::int32_t recno, std::string& text, std::string& errmes);

// The report of a routine that must not be called here (name: 6 characters).
void ovncal(std::string_view name, std::string& errmes);
void klttk9(std::string& errmes);

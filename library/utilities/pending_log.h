// A LOG file named at start-up, before the run knows the files it reads: while its name is
// unchecked the LOG is written to a file of our own beside it, so that whatever stands under the
// name is untouched until it is known not to be one of the run's inputs: ovpendinglog::defer,
// ovpendinglog::deferring, ovpendinglog::beside, ovpendinglog::hold, ovpendinglog::pending,
// ovpendinglog::settle, ovpendinglog::discard.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ovpendinglog {

// While on, the opener makes a new file whose name already stands as a new file beside it
// instead, and the caller holds it (the start-up's LOG file).
void defer(bool on);
bool deferring();
// A name beside the given one under which nothing stands.
std::string beside(const std::string& name);
// The LOG's own name, the name it is written under for now, and its unit.
void hold(std::string_view name, std::string_view temporary, std::int32_t unit);
// True while a LOG is held under a name of our own.
bool pending();
// The name the held LOG is to take when the unit is the held LOG's; empty otherwise. Reports
// of the unit's file name give this one, the name the user chose.
std::string name_of(std::int32_t unit);
// A refusal that concerns the held LOG's name is about to be written: the LOG will not be kept,
// so from now on output reaches the terminal too, even when the LOG was to have it alone.
void refusing(const std::string& name);
// The run's inputs are known: the held LOG's name is checked against them as the opener checks
// a new file, and when it names none of them the LOG takes its name, replacing what stood there.
// Nothing is done when no LOG is held. A refusal leaves the LOG held, to be discarded.
void settle(std::string& errmes);
// The run ends before the name was accepted (its unit closed already); whatever stands under the
// name is left as it was. A LOG refused its name is removed; one whose name was never checked is
// kept under its own name, which the terminal is told when `tell` is set.
void discard(bool tell);

}  // namespace ovpendinglog

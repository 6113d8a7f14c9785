/*
 * Stores a failure text in the caller's status, then starts the traceback, with the internal-error
 * banner first for raise_internal.
 */
#include "messages/status.h"

#include "messages/messages.h"

void raise_error(std::string_view name, std::string_view text, std::string& errmes) {
  errmes = std::string(text);
  peretm(name, errmes);
}

void raise_internal(std::string_view name, std::string_view text, std::string& errmes) {
  errmes = std::string(text);
  ovpger(0, errmes);
  peretm(name, errmes);
}

// The run settings the actions take from the Command-file records, reached apart from the
// data-file unit record of the same name: kgaschel (the check-on-read choices), kgasrdti (the
// unit of the saved terminal input).
#pragma once

#include <cstdint>
#include <string>

std::string kgaschel();
std::int32_t kgasrdti();

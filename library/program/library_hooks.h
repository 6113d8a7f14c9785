// What a generated program hands the library before its passes: the views of its arrays that
// writes and displays take (from its storage lookups ssctp, ssutp, ssvtp), the range test of
// coefficient values that range records call, the writers of coefficient values to the
// assertion-failure file and the coefficient-value files, and the opener of the updated data
// that a set's names are written to. Routines: program_library_hooks.
#pragma once

namespace ovprogram {
// The shortest subinterval and what happens when a subinterval would be shorter, as the run
// settings give them; the range test needs them under automatic accuracy.
inline float minsubint = 0.000001f;
inline char minsubfails = 's';
// The length of the subinterval being solved, which the main program keeps as it starts each
// try of a subinterval: under automatic accuracy a subinterval of minimum length may go on.
inline double sublength = 1.0;
}  // namespace ovprogram

// Installs kgdatafiles::model_arrays and model_array_out, kgpcuvio::kgcuv, kgierio::write_values,
// kgwacv_settings::kgwcvv and kgsetio::open_output_file; call once at start-up, after the program has installed its
// storage lookups.
void program_library_hooks();

// The texts that end a program's run after an error: run_exit's phase line, the end handlers' notice, Quenby's log line.
#ifndef TAVO_TESTS_FAULT_RUN_ENDINGS_H
#define TAVO_TESTS_FAULT_RUN_ENDINGS_H

#include <string>

namespace run_endings {

// run_exit's line on the phase the error came in ("before the initialization
// of the simulation.", say), with the line ends around it.
inline std::string error_detected(const std::string& phase) { return "\n\n ****  ERROR detected " + phase + "\n\n"; }

// What the end handlers print after an error.
const std::string notice = "\n ****\n ****  TAVO Run Time Error!\n ****\n\n";

// Quenby's last line on its standard error, after the notice.
const std::string log_ready = "\n ****  LOG File Ready   :                Quenby.log ****\n\n\n";

// An error before the initialization, where the end handlers may not be set
// up yet (Quenby's log is made before them): the notice follows or not.
const std::string start_trailer = error_detected("before the initialization of the simulation.");

// An error in the second part of the initialization, and the same in Quenby.
const std::string init_2_trailer = error_detected("during the 2nd part of the initialization of the simulation.") + notice;
const std::string quenby_trailer = init_2_trailer + log_ready;

}  // namespace run_endings

#endif

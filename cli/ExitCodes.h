// What quillbay-cli's exit code says; --help and the README list the same numbers.
#pragma once

enum ExitCode : int {
    kExitDone = 0,
    kExitFailed = 1,         // anything else, such as too little memory
    kExitBadArguments = 2,   // nothing was read or written
    kExitInputRefused = 3,   // a picture refused (nothing written), or an input that names no picture
    kExitOutputProblem = 4,  // the output exists, is held open, is one of the pictures, or could not be written
    kExitStopped = 5,        // Ctrl+C: the PDF holds the pages done
    kExitWrittenLeavingOut = 6,  // --skip-bad: the PDF is written, with refused pictures left out
};

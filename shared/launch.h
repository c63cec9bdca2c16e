// Constants that the launcher and the engine share: the launch marker and the hand-off files.
#pragma once

// First argument of every engine command line; the engine refuses to run without it.
inline constexpr char kLaunchMarker[] = "MOK-LAUNCH-3F7A";

// After the marker, asks the engine for a check run (mok --check FILE...).
inline constexpr char kCheckOption[] = "--check";
// After the marker, asks the engine for a preview run (mok --preview FILE): the print stream goes
// to the descriptor kPreviewStream, the names of the files read to kPreviewFiles, one a line.
inline constexpr char kPreviewOption[] = "--preview";
inline constexpr int kPreviewStream = 3;
inline constexpr int kPreviewFiles = 4;

inline constexpr char kHandoffProgram[] = "mok_prg.$$$";   // the command to run
inline constexpr char kHandoffRestart[] = "mok_tmp.$$$";   // the re-invocation line
inline constexpr char kHandoffEnv[] = "mok_env.$$$";       // the variables as SET lines
inline constexpr char kHandoffLabels[] = "mok_label.$$$";  // the label table
inline constexpr char kHandoffError[] = "mok_err.$$$";     // "1" when the run ended early
// The run that the hand-off files belong to: one line, the identity that the launcher gives its
// run in kRunVariable (its process id, a dash and a random part). The engine writes it first at
// each hand-off and takes mok_env.$$$ and mok_label.$$$ only when it names its own run, so files
// that a killed run left are never read; the launcher removes those with a notice at start.
inline constexpr char kHandoffRun[] = "mok_run.$$$";
inline constexpr char kRunVariable[] = "MOK_RUN";

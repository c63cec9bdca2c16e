// One run of the engine program: a check run or a printing run, and the end of the run.
#pragma once

// The whole engine run; returns the process exit status.
int engine_main(int argc, char** argv);

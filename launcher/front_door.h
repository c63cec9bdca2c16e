// The launcher's front door: the words and settings that make a run impossible are refused before
// anything runs, prints or takes the folder.
#pragma once

// The usage error for the command line, or for MOK_CHARSET naming no character set: true after
// the message and the usage are written to standard error; the run then ends with 2. A word that
// begins with "--" must be one of mok's long options, written without a value; the words after
// --preview are the preview's to judge.
bool refuse_command_line(int argc, char** argv);

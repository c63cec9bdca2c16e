// The hooks of a printing run: section lines go to their handlers, script lines run, sections open
// their ports, records print, modules' findings are not wanted and errors ask the operator.
#pragma once
#include "engine/driver/read_sink.h"

// The printing run's sink; it lives as long as the program.
const ReadSink& print_sink();

// The eight screens of a run.
#pragma once

#include "text/cells.h"

void run_screen_step(TextCell* work, TextCell* scratch, int step);

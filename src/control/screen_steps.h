// The eight screens of a run.
#pragma once

#include "text/cells.h"

void run_screen_step(CellBuffer work, CellBuffer scratch, int step);

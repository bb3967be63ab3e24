// The reading menu, the last screen of a consultation.
#pragma once

#include <cstdint>

// 1: ask another question; 0: leave the program.
std::uint16_t run_reading_menu();

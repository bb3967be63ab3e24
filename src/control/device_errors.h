// The answer to device and disk errors raised inside a system call.
#pragma once

#include <cstdint>

int on_device_error(int code, std::uint16_t flags);
void show_device_error();
void install_device_error_handler();

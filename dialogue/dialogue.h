// SPDX-License-Identifier: MIT
// The averaging dialogue.
#pragma once

#include <cstdint>

namespace dialogue {

// Clears the screen, asks for a count and that many whole numbers, writes
// their mean, waits for one key. Result: the key's code (0 to 255).
int main();

// The mean as the dialogue computes it: one extended-precision division of
// sum by max, rounded to single precision, complete when this returns (a
// count of 0 never returns: the fault course ends the run).
float mean_of(std::int16_t sum, std::int16_t max);

// Start-up, in order: the handle guard, the floating-point settings, the
// console state (terminal and screen), the stream set-up. Ends the run with
// the abnormal-end line when the streams cannot get their buffers.
void start();

}  // namespace dialogue

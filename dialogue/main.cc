// SPDX-License-Identifier: MIT
// average: the mean of whole numbers typed at the console.
#include "console/streams.h"
#include "dialogue/dialogue.h"

int main() {
  dialogue::start();
  console::exit(dialogue::main());
}

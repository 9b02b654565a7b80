// What VESNA.EXE needs of the PC, looked at before anything else: a VGA, the memory for its
// planes, and an AdLib for the music. Without the first two it cannot run; without the AdLib it
// plays on in silence.
#pragma once

namespace dos {

// Ends the program with a message and error level 1 where the PC has no VGA or too little memory;
// keeps the memory the program needs, cleared beyond its image; says so and goes on where no
// AdLib answers.
void CheckThePc();

}  // namespace dos

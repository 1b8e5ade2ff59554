// The game's whole process-wide state in one place: resetGameProcessState() puts all of it back
// as a fresh process has it (what to add for a new service: docs/DESIGN.md, "Process state").
#pragma once

// In order: the director leaves every scene and empties its stack, scheduler, actions, listeners
// and the autorelease pool (so the screens' exit code still finds the services); then every
// service of the game is destroyed (the next use makes a new one: no ads or platform back end,
// screen adapter not set up, audio settings read again), the class statics and the hand-over
// values go back to their program-start values, the settings are read again on next use, and
// the pool is emptied of whatever the resets handed it. The content folders, the audio player,
// the view and the clock belong to the program and stay.
void resetGameProcessState();

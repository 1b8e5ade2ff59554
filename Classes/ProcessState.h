// The game's whole process-wide state in one place: resetGameProcessState() puts every piece of
// it back as a fresh process has it, so that one run (a test, a new game inside one process)
// cannot leak into the next.
//
// A screen or service that keeps state beyond its own objects adds its reset to
// resetGameProcessState() in ProcessState.cpp: a service derives from SingleTon<T> and is reset
// with T::resetInstance(); class statics get a static resetClassState() on their class; values
// handed between screens live in GameData and are put back by resetGameDataHandOver().
#pragma once

// In order: the director leaves every scene and empties its stack, scheduler, actions, listeners
// and the autorelease pool (so the screens' exit code still finds the services); then every
// service of the game is destroyed (the next use makes a new one: no ads or platform back end,
// screen adapter not set up, audio settings read again), the class statics and the hand-over
// values go back to their program-start values, the settings are read again on next use, and
// the pool is emptied of whatever the resets handed it. The content folders, the audio player,
// the view and the clock belong to the program and stay.
void resetGameProcessState();

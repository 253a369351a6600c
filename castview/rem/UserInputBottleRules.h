#pragma once
// What the user-input Remote Bottle Fire dialog offers as the bottle to fire:
// the spin button's range and the chosen bottle after each bottle fired. A
// status may report no bottles at all (a sampler not yet set up): the choice
// then stays where it was instead of being taken modulo nothing.
namespace CVRem {

inline constexpr int kBottlesBeforeStatus = 36;

// The largest bottle the spin button offers: the status's number of bottles
// (at least 1), 36 before any status came.
int UserInputBottleMaximum(bool haveStatus, int statusBottles);
// The chosen bottle lowered to `maximum` and raised to 1.
int LimitChosenBottle(int chosen, int maximum);
// After `bottle` fired the next one is chosen, round the carousel of
// `statusBottles`; with no bottles the choice `chosen` stays.
int ChosenBottleAfterFire(int chosen, int bottle, int statusBottles);

}  // namespace CVRem

// Rounding to the nearest integer with halves going to the even neighbour (2.5 -> 2, 3.5 -> 4),
// the rule the mission points and the colour texts use.
#pragma once

namespace engine {

double RoundHalfEven(double value);
// The same, as an int: NaN gives 0 and values beyond the int range give its nearest end.
int RoundToIntHalfEven(double value);

}  // namespace engine

// The demo prizes' pictures, drawn in code: a night-sky gradient with stars, a ringed planet and
// a coloured emblem, one palette per picture.
#pragma once
#include <vector>

namespace agente::server {

class DemoPictures {
public:
    static constexpr int kCount = 10;
    // PNG bytes of picture `variant` (0 .. kCount - 1).
    static std::vector<unsigned char> Make(int variant);
};

}  // namespace agente::server

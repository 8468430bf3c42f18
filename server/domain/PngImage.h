// A small RGB picture drawn in memory and written as PNG (the seed's prize pictures are made
// this way, so the repository carries no picture files).
#pragma once
#include <cstdint>
#include <vector>

namespace agente::server {

class PngImage {
public:
    PngImage(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    void Set(int x, int y, uint8_t r, uint8_t g, uint8_t b);
    // Blends a colour over a pixel; alpha in 0..1.
    void Blend(int x, int y, uint8_t r, uint8_t g, uint8_t b, double alpha);
    std::vector<unsigned char> Encode() const;

private:
    int width_;
    int height_;
    std::vector<uint8_t> rgb_;
};

}  // namespace agente::server

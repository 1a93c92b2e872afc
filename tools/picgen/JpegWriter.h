// JPEG files through libjpeg, for pictures of the viewer's samples and for checking the shell's
// decoder: baseline or progressive, grey or YCbCr with a chosen luma sampling, optional restarts.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace picgen {

struct JpegOptions {
    int Quality = 90;
    bool Grey = false;
    int HSample = 2, VSample = 2;  // luma sampling factors; chroma 1 x 1 (4:2:0 by default)
    int RestartInterval = 0;       // in MCUs
    bool Progressive = false;
};

// Pixels are R, G, B (or one grey byte) per pixel, rows from the top. Throws std::runtime_error when
// libjpeg refuses.
std::string WriteJpeg(int width, int height, const std::vector<uint8_t>& pixels, const JpegOptions& opt);

// libjpeg's own decoding to samples (Y, or Y Cb Cr per pixel), float transform, chroma repeated.
std::vector<uint8_t> ReferenceJpegSamples(const std::string& file, int& width, int& height, int& components);

}  // namespace picgen

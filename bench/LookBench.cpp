// SPDX-License-Identifier: GPL-3.0-or-later
// brelin-bench-look ORIGINAL DISTORTED: the SSIMULACRA 2.1 score of DISTORTED against
// ORIGINAL (PPM or JPEG; a JPEG decoded by libjpeg-turbo with its defaults, as viewers
// decode) on the first line alone, then the milliseconds of preparing the original and
// of scoring one candidate, each with its decode, on one thread (medians of five).
#include "Timing.h"
#include "look/LookMeter.h"
#include "platform/JpegCodec.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> readFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A binary PPM (P6) or PGM (P5) of 8-bit samples.
std::optional<Bitmap> decodePnm(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() < 2 || bytes[0] != 'P' || (bytes[1] != '6' && bytes[1] != '5'))
        return std::nullopt;
    size_t pos = 2;
    int fields[3] = {};
    for (int& field : fields) {
        while (pos < bytes.size() && (std::isspace(bytes[pos]) || bytes[pos] == '#')) {
            if (bytes[pos] == '#')
                while (pos < bytes.size() && bytes[pos] != '\n')
                    ++pos;
            else
                ++pos;
        }
        if (pos >= bytes.size() || !std::isdigit(bytes[pos]))
            return std::nullopt;
        while (pos < bytes.size() && std::isdigit(bytes[pos]) && field < 1000000)
            field = field * 10 + (bytes[pos++] - '0');
    }
    ++pos; // the one whitespace before the samples
    const int channels = bytes[1] == '6' ? 3 : 1;
    if (fields[0] <= 0 || fields[1] <= 0 || fields[2] != 255)
        return std::nullopt;
    const size_t size = size_t(fields[0]) * size_t(fields[1]) * size_t(channels);
    if (bytes.size() < pos + size)
        return std::nullopt;
    Bitmap image = Bitmap::uninitialized(fields[0], fields[1], channels);
    std::copy_n(bytes.begin() + long(pos), size, image.pixels.begin());
    return image;
}

std::optional<Bitmap> decode(const std::vector<uint8_t>& bytes)
{
    if (auto pnm = decodePnm(bytes))
        return pnm;
    brelin::JpegError error;
    auto jpeg = brelin::decodeJpeg(bytes, 1, error);
    if (!jpeg)
        return std::nullopt;
    return std::move(jpeg->bitmap);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: brelin-bench-look ORIGINAL DISTORTED\n");
        return 2;
    }
    const std::vector<uint8_t> originalBytes = readFile(argv[1]);
    const std::vector<uint8_t> distortedBytes = readFile(argv[2]);
    std::optional<double> score;
    std::vector<double> prepare, scoring;
    for (int run = 0; run < 5; ++run) {
        std::optional<LookMeter> meter;
        prepare.push_back(millis([&] {
            if (auto original = decode(originalBytes))
                meter.emplace(*original);
        }));
        if (!meter) {
            std::fprintf(stderr, "brelin-bench-look: cannot read %s\n", argv[1]);
            return 1;
        }
        scoring.push_back(millis([&] {
            if (auto distorted = decode(distortedBytes))
                score = meter->score(*distorted);
        }));
        if (!score) {
            std::fprintf(stderr, "brelin-bench-look: cannot read %s, or its size differs\n",
                         argv[2]);
            return 1;
        }
    }
    std::printf("%.8f\nprepare %.1f ms\nscore %.1f ms\n", *score, median(prepare), median(scoring));
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// One lossless reference encoded at a Quality as a fit run encodes its resampled planes:
// the reference's RGB turned into Y, Cb and Cr and the chroma halved as an RGB source's
// scaled pixels are (encoding/ColourPlanes), the planes handed to the encoder. For the rate and
// distortion comparison of bench/encode-compare.sh. Usage: brelin-bench-encode [--own-size]
// [--libjpeg] [--baseline] [--444 | --420] REF.png QUALITY OUT.jpg
//   --own-size  the tables of a photo encoded at its own size
//   --libjpeg   libjpeg's own transform and quantiser, as Brelin encoded before its own
//   --baseline  one sequential scan
//   --444       the chroma at full resolution (Brelin's own encoder only)
//   --420       the chroma halved; without either, as a run chooses at that quality
//   --scripts   also print the bytes and time of each scan script
#include "encoding/ChromaChoice.h"
#include "encoding/CoefficientWriter.h"
#include "encoding/ColourPlanes.h"
#include "encoding/LibjpegEncode.h"
#include "encoding/PlaneEncoder.h"

#include <QFile>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

using namespace brelin;

namespace {

bool tune(PlaneEncodeSetting& setting, const char* text)
{
    float fullChroma = setting.fullChroma ? 1.0f : 0.0f;
    const struct
    {
        const char* name;
        float* value;
    } knobs[] = {
        {"lambda", &setting.quantiser.lambda},
        {"lambda_chroma", &setting.chromaQuantiser.lambda},
        {"strength", &setting.masking.strength},
        {"pivot", &setting.masking.pivot},
        {"darkness", &setting.masking.darkness},
        {"least", &setting.masking.least},
        {"most", &setting.masking.most},
        {"scale", &setting.tables.scale},
        {"luma_slope", &setting.tables.lumaSlope},
        {"chroma_slope", &setting.tables.chromaSlope},
        {"full_chroma", &fullChroma},
        {"cb_scale", &setting.tables.cbScale},
        {"cr_scale", &setting.tables.crScale},
    };
    std::istringstream in(text ? text : "");
    std::string item;
    while (in >> item) {
        const size_t at = item.find('=');
        bool known = false;
        for (const auto& knob : knobs)
            if (at != std::string::npos && item.compare(0, at, knob.name) == 0 &&
                std::strlen(knob.name) == at) {
                *knob.value = std::stof(item.substr(at + 1));
                known = true;
            }
        if (!known) {
            std::fprintf(stderr, "BRELIN_TUNE: %s is not a setting\n", item.c_str());
            return false;
        }
    }
    setting.fullChroma = fullChroma != 0;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    bool ownSize = false, libjpeg = false, baseline = false, scripts = false, full = false,
         halved = false;
    int i = 1;
    for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
        ownSize = ownSize || std::strcmp(argv[i], "--own-size") == 0;
        libjpeg = libjpeg || std::strcmp(argv[i], "--libjpeg") == 0;
        baseline = baseline || std::strcmp(argv[i], "--baseline") == 0;
        scripts = scripts || std::strcmp(argv[i], "--scripts") == 0;
        full = full || std::strcmp(argv[i], "--444") == 0;
        halved = halved || std::strcmp(argv[i], "--420") == 0;
    }
    if (argc - i != 3) {
        std::fprintf(stderr, "usage: brelin-bench-encode [--own-size] [--libjpeg] [--baseline] "
                             "[--444 | --420] REF.png QUALITY OUT.jpg\n");
        return 2;
    }
    const QImage ref =
        QImage(QString::fromLocal8Bit(argv[i])).convertToFormat(QImage::Format_RGB888);
    if (ref.isNull()) {
        std::fprintf(stderr, "%s: not an image\n", argv[i]);
        return 1;
    }
    const int quality = std::atoi(argv[i + 1]);
    Bitmap rgb = Bitmap::uninitialized(ref.width(), ref.height(), 3);
    for (int r = 0; r < rgb.height; ++r)
        std::memcpy(rgb.row(r), ref.constScanLine(r), size_t(rgb.width) * 3);
    PlaneEncodeSetting setting;
    setting.quality = quality;
    setting.resampled = !ownSize;
    setting.progressive = !baseline;
    setting.fullChroma = !libjpeg && (full || (!halved && !ownSize && fullChromaFor(quality)));
    // For tuning (bench/tune_encoder.py): BRELIN_TUNE="name=value ..." overrides the
    // encoder's settings.
    if (!tune(setting, std::getenv("BRELIN_TUNE")))
        return 2;
    const std::vector<Bitmap> ycc = colourPlanesOf(rgb, false, setting.fullChroma);
    const std::vector<const Bitmap*> planes{&ycc[0], &ycc[1], &ycc[2]};
    JpegError error;
    const auto start = std::chrono::steady_clock::now();
    std::optional<std::vector<uint8_t>> out;
    if (libjpeg) {
        out = encodeJpegPlanesWithLibjpeg(planes, float(quality) / 100.0f, error, {}, !ownSize);
    } else {
        out = encodePlanes(planes, setting, error);
        if (scripts) {
            const auto q0 = std::chrono::steady_clock::now();
            const auto image = quantisePlanes(planes, setting, error);
            std::printf("quantised: %.1f ms\n", std::chrono::duration<double, std::milli>(
                                                    std::chrono::steady_clock::now() - q0)
                                                    .count());
            for (const ScanScript script :
                 {ScanScript::Baseline, ScanScript::Progressive, ScanScript::Searched}) {
                const auto t0 = std::chrono::steady_clock::now();
                const auto made = image ? writeCoefficients(*image, script, error) : std::nullopt;
                std::printf(
                    "script %d: %zu bytes, %.1f ms\n", int(script), made ? made->size() : 0,
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count());
            }
        }
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!out) {
        std::fprintf(stderr, "encoding failed: %s\n", error.message.c_str());
        return 1;
    }
    QFile file(QString::fromLocal8Bit(argv[i + 2]));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(out->data()), qint64(out->size())) !=
            qint64(out->size())) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[i + 2]);
        return 1;
    }
    std::printf("%zu bytes, %.1f ms\n", out->size(), ms);
    return 0;
}

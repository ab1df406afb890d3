// SPDX-License-Identifier: GPL-3.0-or-later
// The perceptual metric: the metric's authors' scores on pairs made from the test photos,
// the row-by-row meter against the plain whole-plane path, and the blur it rests on.
#include "look/LookMeter.h"
#include "look/PlainLook.h"
#include "look/RecursiveGaussian.h"
#include "support/JpegFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <random>

using namespace brelin::test;

namespace {

// A binary PPM or PGM as djpeg writes it.
Bitmap fromPnm(const QByteArray& pnm)
{
    const int channels = pnm.startsWith("P6") ? 3 : 1;
    int fields[3] = {};
    qsizetype pos = 2;
    for (int& field : fields) {
        while (pos < pnm.size() && std::isspace(uchar(pnm[pos])))
            ++pos;
        while (pos < pnm.size() && std::isdigit(uchar(pnm[pos])))
            field = field * 10 + (pnm[pos++] - '0');
    }
    ++pos;
    Bitmap image = Bitmap::uninitialized(fields[0], fields[1], channels);
    if (pnm.size() - pos < qsizetype(image.pixels.size()))
        return {};
    std::copy_n(pnm.constData() + pos, image.pixels.size(), image.pixels.begin());
    return image;
}

Bitmap randomImage(std::mt19937& rng, int w, int h, int channels)
{
    Bitmap image = Bitmap::uninitialized(w, h, channels);
    std::uniform_int_distribution<int> level(0, 255);
    // Smooth areas with some detail, so that every map has something to measure.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c)
                image.row(y)[x * channels + c] =
                    uint8_t(((x * 7 + y * 3 + c * 50) % 200 + level(rng) / 8) & 0xFF);
    return image;
}

Bitmap distorted(std::mt19937& rng, const Bitmap& image, int amount)
{
    Bitmap out = image;
    std::uniform_int_distribution<int> noise(-amount, amount);
    for (uint8_t& v : out.pixels)
        v = uint8_t(std::clamp(int(v) + noise(rng), 0, 255));
    return out;
}

} // namespace

// The reference implementation's scores (cloudinary/ssimulacra2 at 81feacf6) for test
// photos decoded by djpeg and encoded again by Debian's cjpeg at Q; the bytes say that
// cjpeg made the same file.
TEST(LookMeter, ScoresThePairsAsTheMetricsAuthorsDo)
{
    struct Pair
    {
        const char* photo;
        int quality;
        qsizetype bytes;
        double score;
    };
    const Pair pairs[] = {
        {"photos/large_with_exif.jpg", 20, 80583, 19.25631768},
        {"photos/large_with_exif.jpg", 50, 147945, 62.53024705},
        {"photos/large_with_exif.jpg", 75, 251867, 76.79966124},
        {"photos/large_with_exif.jpg", 90, 415662, 89.74730167},
        {"photos/large_with_exif.jpg", 97, 664515, 90.76799387},
        {"photos/orientation/landscape_1.jpg", 20, 10782, 28.54592486},
        {"photos/orientation/landscape_1.jpg", 50, 19044, 65.86885723},
        {"photos/orientation/landscape_1.jpg", 75, 27964, 78.02888624},
        {"photos/orientation/landscape_1.jpg", 90, 49735, 90.41581948},
        {"photos/orientation/landscape_1.jpg", 97, 76260, 91.66134778},
        // 100 × 67: five scales, the last under 8 pixels, the weights taken in order.
        {"photos/Canon_40D.jpg", 20, 1491, 41.40954333},
        {"photos/Canon_40D.jpg", 50, 2136, 53.56421322},
        {"photos/Canon_40D.jpg", 75, 2487, 58.57961568},
        {"photos/Canon_40D.jpg", 90, 3641, 67.58444423},
        {"photos/Canon_40D.jpg", 97, 5261, 75.93312627},
        {"hdr/pixel_ultrahdr.jpg", 50, 839802, 62.52143637},
        {"hdr/pixel_ultrahdr.jpg", 90, 2257066, 86.58027627},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString lastPhoto;
    Bitmap original;
    std::optional<LookMeter> meter;
    for (const Pair& p : pairs) {
        SCOPED_TRACE(std::string(p.photo) + " at " + std::to_string(p.quality));
        const QString photo = QStringLiteral(BRELIN_TEST_DATA_DIR "/") + QLatin1String(p.photo);
        const QString ppm = dir.filePath(QStringLiteral("original.ppm"));
        if (photo != lastPhoto) {
            const QByteArray decoded = decodeWithDjpeg(photo);
            writeBytes(ppm, decoded);
            original = fromPnm(decoded);
            meter.emplace(original);
            lastPhoto = photo;
        }
        const RunResult encoded = run(
            QStringLiteral("cjpeg"), {QStringLiteral("-quality"), QString::number(p.quality), ppm});
        ASSERT_EQ(encoded.out.size(), p.bytes) << "cjpeg no longer makes the reference's file";
        const QString jpeg = dir.filePath(QStringLiteral("distorted.jpg"));
        writeBytes(jpeg, encoded.out);
        const Bitmap candidate = fromPnm(decodeWithDjpeg(jpeg));
        const std::optional<double> score = meter->score(candidate);
        ASSERT_TRUE(score);
        EXPECT_NEAR(*score, p.score, 0.2);
        // The plain path on the smaller photos (it holds every plane of every step).
        if (original.width * original.height <= 1'000'000) {
            EXPECT_NEAR(*plainLookScore(original, candidate), *score, 1e-6);
        }
    }
}

// Odd sides, all three kinds of pixels, from one pixel to past the sixth scale: the
// meter (kept original, rows in batches, vectorised loops) and the plain path agree.
TEST(LookMeter, ScoresAsThePlainPathOnAnySide)
{
    struct Case
    {
        int w, h, channels, noise;
    };
    const Case cases[] = {
        {1, 1, 3, 10},  {7, 40, 3, 10}, {8, 8, 1, 20},   {9, 13, 4, 3},    {23, 8, 3, 40},
        {64, 48, 3, 1}, {65, 47, 1, 6}, {130, 9, 3, 12}, {300, 257, 3, 2}, {17, 600, 4, 5},
    };
    std::mt19937 rng(37);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "×" + std::to_string(c.h) + "×" +
                     std::to_string(c.channels));
        const Bitmap original = randomImage(rng, c.w, c.h, c.channels);
        const Bitmap candidate = distorted(rng, original, c.noise);
        const LookMeter meter(original);
        EXPECT_EQ(meter.measurable(), c.w >= 8 && c.h >= 8);
        const double plain = *plainLookScore(original, candidate);
        EXPECT_NEAR(*meter.score(candidate), plain, 1e-6);
        EXPECT_EQ(*meter.score(original), 100.0);
        // Scoring twice gives the same bits: nothing of one candidate stays for the next.
        EXPECT_EQ(*meter.score(candidate), *meter.score(candidate));
        if (meter.measurable()) {
            EXPECT_LT(plain, 100.0);
        }
    }
}

TEST(LookMeter, RefusesACandidateOfAnotherSize)
{
    const Bitmap original(40, 30, 3);
    const LookMeter meter(original);
    EXPECT_FALSE(meter.score(Bitmap(30, 40, 3)));
    EXPECT_FALSE(meter.score(Bitmap()));
    EXPECT_FALSE(plainLookScore(original, Bitmap(40, 31, 3)));
}

// The difference map: zero on an identical pair; a patch changed shows within the blur's
// reach of it and hardly elsewhere; plain damage reads well above 1; the score is the
// same with or without the map.
TEST(LookMeter, MapsWhereTheCandidateDeparts)
{
    std::mt19937 rng(7);
    const Bitmap original = randomImage(rng, 96, 80, 3);
    const LookMeter meter(original);
    LookPlane<float> map;
    ASSERT_EQ(meter.score(original, &map), 100.0);
    ASSERT_EQ(map.width, 96);
    EXPECT_EQ(*std::max_element(map.values.begin(), map.values.end()), 0.0f);

    Bitmap patched = original;
    for (int y = 40; y < 56; ++y)
        for (int x = 8; x < 24; ++x)
            for (int c = 0; c < 3; ++c)
                patched.row(y)[x * 3 + c] = uint8_t(c == 0 ? 250 : 10);
    const double score = *meter.score(patched);
    EXPECT_EQ(meter.score(patched, &map), score);
    float inside = 0.0f, outside = 0.0f;
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x) {
            // The blur's tail beyond six pixels carries too little to see.
            const bool near = y >= 40 - 6 && y < 56 + 6 && x >= 8 - 6 && x < 24 + 6;
            (near ? inside : outside) = std::max(near ? inside : outside, map.row(y)[x]);
        }
    EXPECT_GT(inside, 2.25f) << "a red square on a photo is plain to see";
    EXPECT_LT(outside, 0.05f);

    // Too small to measure: no map.
    const Bitmap tiny = randomImage(rng, 7, 7, 3);
    EXPECT_EQ(LookMeter(tiny).score(tiny, &map), 100.0);
    EXPECT_TRUE(map.values.empty());
}

TEST(LookMeter, CountsScalesWhileTheLastIsEightPixelsWide)
{
    struct Case
    {
        int w, h, scales;
    };
    const Case cases[] = {{7, 100, 0}, {100, 7, 0},  {8, 8, 2},       {15, 15, 3},
                          {29, 29, 4}, {100, 67, 5}, {4000, 3000, 6}, {1, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(lookScaleCount(c.w, c.h), c.scales) << c.w << "×" << c.h;
}

// The recursive filter is a Gaussian of σ 1.5 whose weights sum to 1: an impulse in the
// middle of a plane spreads as the sampled Gaussian does, and a constant plane stays
// constant away from its edges.
TEST(RecursiveGaussian, IsAGaussianOfSigmaOneAndAHalf)
{
    const int side = 21;
    std::vector<float> impulse(side * side, 0.0f), out(side * side);
    impulse[10 * side + 10] = 1.0f;
    blurPlanePlain(impulse.data(), side, side, out.data());
    double total = 0.0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double r2 = (x - 10) * (x - 10) + (y - 10) * (y - 10);
            const double gaussian = std::exp(-r2 / (2 * 1.5 * 1.5)) / (2 * M_PI * 1.5 * 1.5);
            EXPECT_NEAR(out[size_t(y * side + x)], gaussian, 0.003) << x << "," << y;
            total += out[size_t(y * side + x)];
        }
    EXPECT_NEAR(total, 1.0, 1e-5);
    std::vector<float> flat(side * side, 0.5f);
    blurPlanePlain(flat.data(), side, side, out.data());
    EXPECT_NEAR(out[size_t(10 * side + 10)], 0.5f, 1e-5);
    EXPECT_LT(out[0], 0.4f); // beyond the plane counts as 0
}

// The blur as the meter runs it, batches of rows along and steps across, in the
// processor's vector lanes and in plain steps: both give the whole-plane reference's bits
// for every moment, on sides that leave every kind of tail.
TEST(RecursiveGaussian, GivesThePlainBitsInBatchesAndLanes)
{
    struct Side
    {
        int w, h;
    };
    const Side sides[] = {{1, 1}, {7, 3}, {8, 8}, {13, 21}, {16, 9}, {17, 30}, {64, 17}, {131, 40}};
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> value(0.0f, 1.0f);
    for (const bool lanes : {true, false}) {
        setBlurLanes(lanes);
        for (const Side& side : sides) {
            SCOPED_TRACE(std::to_string(side.w) + "×" + std::to_string(side.h) +
                         (lanes ? " in lanes" : " plain"));
            const size_t w = size_t(side.w), n = w * size_t(side.h);
            std::vector<float> a(n), b(n);
            for (size_t i = 0; i < n; ++i) {
                a[i] = value(rng);
                b[i] = value(rng);
            }
            // Each moment's plane, blurred along in batches of up to eight rows.
            std::vector<std::vector<float>> along(kMoments, std::vector<float>(n));
            for (int first = 0; first < side.h; first += 8) {
                const int count = std::min(8, side.h - first);
                const float* rowsA[8];
                const float* rowsB[8];
                float* out[kMoments][8];
                for (int j = 0; j < count; ++j) {
                    rowsA[j] = &a[size_t(first + j) * w];
                    rowsB[j] = &b[size_t(first + j) * w];
                    for (int q = 0; q < kMoments; ++q)
                        out[q][j] = &along[size_t(q)][size_t(first + j) * w];
                }
                float* const* outs[kMoments] = {out[0], out[1], out[2], out[3], out[4]};
                blurMomentsAlongRows(rowsA, rowsB, count, side.w, outs);
            }
            for (int q = 0; q < kMoments; ++q) {
                // Across: every step from −4, three at a time so that batches start anywhere.
                std::vector<float> state(6 * w, 0.0f), blurred(n);
                for (int first = -kGaussRadius + 1; first < side.h; first += 3) {
                    AcrossStep steps[3];
                    const int count = std::min(3, side.h - first);
                    for (int i = 0; i < count; ++i) {
                        const int s = first + i, far = s - kGaussRadius - 1,
                                  near = s + kGaussRadius - 1;
                        steps[i] = {far >= 0 ? &along[size_t(q)][size_t(far) * w] : nullptr,
                                    near < side.h ? &along[size_t(q)][size_t(near) * w] : nullptr,
                                    s >= 0 ? &blurred[size_t(s) * w] : nullptr};
                    }
                    blurAcrossSteps(steps, count, state.data(), side.w);
                }
                std::vector<float> plain(n), in(n);
                for (size_t i = 0; i < n; ++i)
                    in[i] = q == MeanA      ? a[i]
                            : q == MeanB    ? b[i]
                            : q == SquaresA ? a[i] * a[i]
                            : q == SquaresB ? b[i] * b[i]
                                            : a[i] * b[i];
                blurPlanePlain(in.data(), side.w, side.h, plain.data());
                EXPECT_EQ(0, std::memcmp(plain.data(), blurred.data(), n * sizeof(float)))
                    << "moment " << q;
            }
        }
    }
    setBlurLanes(true);
}

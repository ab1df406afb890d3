// SPDX-License-Identifier: GPL-3.0-or-later
// The masking model on hand-made luma: the blocks ordered as the eye's masking has them,
// and each block row read from no row past those it says it needs.
#include "encoding/BlockMasking.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace brelin;

namespace {

Bitmap lumaOf(int width, int height, const std::function<int(int, int)>& value)
{
    Bitmap luma = Bitmap::uninitialized(width, height, 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            luma.row(y)[x] = uint8_t(std::clamp(value(x, y), 0, 255));
    return luma;
}

// Every factor of the plane, block row by block row as the encoder asks for them.
std::vector<float> factorsOf(const Bitmap& luma, const MaskingSetting& setting)
{
    BlockMasking model(luma.width, luma.height, setting);
    const int wide = (luma.width + 7) / 8, high = (luma.height + 7) / 8;
    std::vector<float> out(size_t(wide) * size_t(high));
    for (int by = 0; by < high; ++by)
        model.blockRow(luma, by, out.data() + size_t(by) * size_t(wide));
    return out;
}

MaskingSetting modelSetting()
{
    MaskingSetting setting;
    setting.strength = 1.0f;
    setting.darkness = 1.0f;
    setting.least = 0.01f;
    setting.most = 100.0f;
    return setting;
}

} // namespace

TEST(BlockMasking, OrdersBlocksAsTheEyeMasksThem)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> noise(-12, 12);
    // Noise drawn once per pixel, the same for the bright and the dark texture.
    std::vector<int> grain(48 * 48);
    for (int& g : grain)
        g = noise(random);
    const struct
    {
        const char* name;
        std::function<int(int, int)> value;
    } kinds[] = {
        {"flat", [](int, int) { return 128; }},
        {"edge", [](int x, int) { return x < 20 ? 60 : 190; }},
        {"noise", [&](int x, int y) { return 128 + grain[size_t(y * 48 + x)]; }},
        {"dark noise", [&](int x, int y) { return 16 + grain[size_t(y * 48 + x)]; }},
    };
    // The block at the centre of a 48 × 48 plane of each kind: the edge runs through it.
    float factor[4];
    for (int k = 0; k < 4; ++k)
        factor[k] = factorsOf(lumaOf(48, 48, kinds[k].value), modelSetting())[2 * 6 + 2];
    SCOPED_TRACE(testing::Message() << "flat " << factor[0] << ", edge " << factor[1] << ", noise "
                                    << factor[2] << ", dark noise " << factor[3]);
    // A lone edge has flat surroundings: it masks little, nearer a flat block than
    // texture all around.
    EXPECT_GE(factor[1], factor[0]);
    EXPECT_LT(factor[1] - factor[0], 0.5f * (factor[2] - factor[0]));
    // In the dark, where a grey level is less of a step for the eye, the same texture
    // hides more.
    EXPECT_GT(factor[3], 1.2f * factor[2]);
    // Off, every block is alike.
    for (const float f : factorsOf(lumaOf(48, 48, kinds[2].value), MaskingSetting{}))
        EXPECT_EQ(f, 1.0f);
}

TEST(BlockMasking, ReadsNoRowPastThoseItNeeds)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> level(0, 255);
    // Sizes that leave partial blocks and cells at the right and the bottom.
    for (const auto& [width, height] : {std::pair{40, 40}, {37, 29}, {9, 61}, {1, 17}, {23, 1}}) {
        const Bitmap luma = lumaOf(width, height, [&](int, int) { return level(random); });
        const std::vector<float> whole = factorsOf(luma, modelSetting());
        const int wide = (width + 7) / 8, high = (height + 7) / 8;
        for (int by = 0; by < high; ++by) {
            // The rows past those block row `by` needs are not there yet: the factors of
            // that row and those before it must not change when they do come.
            BlockMasking model(width, height, modelSetting());
            Bitmap partial = luma;
            for (int y = model.rowsFor(by); y < height; ++y)
                std::fill_n(partial.row(y), width, uint8_t(level(random)));
            std::vector<float> row(static_cast<size_t>(wide));
            for (int b = 0; b <= by; ++b) {
                model.blockRow(partial, b, row.data());
                for (int bx = 0; bx < wide; ++bx)
                    ASSERT_EQ(row[size_t(bx)], whole[size_t(b * wide + bx)])
                        << width << "×" << height << " block " << bx << "," << b;
            }
        }
    }
}

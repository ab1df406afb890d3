// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/LookScore.h"

#include "look/LookPlane.h"

#include <cmath>
#include <cstddef>

namespace {

// The 108 weights of SSIMULACRA 2.1 (Jon Sneyers, Cloudinary, 2023; BSD-3-Clause), fitted
// on the CID22, TID2013, KADID-10k and KonFiG-IQA ratings: for X, Y and B−Y, for each of
// six scales, for the 1-norm then the 4-norm, the weights of SSIM, artefacts and lost
// detail.
constexpr double kWeights[108] = {
    0.0,
    0.0007376606707406586,
    0.0,
    0.0,
    0.0007793481682867309,
    0.0,
    0.0,
    0.0004371155730107379,
    0.0,
    1.1041726426657346,
    0.00066284834129271,
    0.00015231632783718752,
    0.0,
    0.0016406437456599754,
    0.0,
    1.8422455520539298,
    11.441172603757666,
    0.0,
    0.0007989109436015163,
    0.000176816438078653,
    0.0,
    1.8787594979546387,
    10.94906990605142,
    0.0,
    0.0007289346991508072,
    0.9677937080626833,
    0.0,
    0.00014003424285435884,
    0.9981766977854967,
    0.00031949755934435053,
    0.0004550992113792063,
    0.0,
    0.0,
    0.0013648766163243398,
    0.0,
    0.0,
    0.0,
    0.0,
    0.0,
    7.466890328078848,
    0.0,
    17.445833984131262,
    0.0006235601634041466,
    0.0,
    0.0,
    6.683678146179332,
    0.00037724407979611296,
    1.027889937768264,
    225.20515300849274,
    0.0,
    0.0,
    19.213238186143016,
    0.0011401524586618361,
    0.001237755635509985,
    176.39317598450694,
    0.0,
    0.0,
    24.43300999870476,
    0.28520802612117757,
    0.0004485436923833408,
    0.0,
    0.0,
    0.0,
    34.77906344483772,
    44.835625328877896,
    0.0,
    0.0,
    0.0,
    0.0,
    0.0,
    0.0,
    0.0,
    0.0,
    0.0008680556573291698,
    0.0,
    0.0,
    0.0,
    0.0,
    0.0,
    0.0005313191874358747,
    0.0,
    0.00016533814161379112,
    0.0,
    0.0,
    0.0,
    0.0,
    0.0,
    0.0004179171803251336,
    0.0017290828234722833,
    0.0,
    0.0020827005846636437,
    0.0,
    0.0,
    8.826982764996862,
    23.19243343998926,
    0.0,
    95.1080498811086,
    0.9863978034400682,
    0.9834382792465353,
    0.0012286405048278493,
    171.2667255897307,
    0.9807858872435379,
    0.0,
    0.0,
    0.0,
    0.0005130064588990679,
    0.0,
    0.00010854057858411537,
};

} // namespace

// Weights are taken in one running order, channel outermost, then scale from the finest, then each
// value of norms(c), and i is never reset between channels. With fewer than six scales, channel 1
// therefore starts at the weights laid out after channel 0's last scale that was present. With no
// scales the sum stays 0 and the score is 100.
double lookScore(const std::vector<ScaleErrors>& scales)
{
    double sum = 0.0;
    size_t i = 0;
    for (int c = 0; c < 3; ++c)
        for (const ScaleErrors& scale : scales)
            for (double norm : scale.norms(c))
                sum += kWeights[i++] * std::abs(norm);
    // The fitted mapping from the weighted sum to the score's scale.
    sum *= 0.9562382616834844;
    // A fitted cubic of the scaled sum; at 1 it gives about 2.306.
    sum = 2.326765642916932 * sum - 0.020884521182843837 * sum * sum +
          6.248496625763138e-05 * sum * sum * sum;
    // The guard keeps pow off non-positive values and maps zero error to 100. A mapped sum of 1
    // reads 90, and one of 10 reads about 57.6, since 10^0.6276 is about 4.24.
    return sum > 0.0 ? 100.0 - 10.0 * std::pow(sum, 0.6276336467831387) : 100.0;
}

// Adds the twelve weights of one channel and error kind, six scales by two norms, from the layout
// of 36 per channel, 6 per scale and 3 per norm. For channel 1, scale 0, 4-norm, kind 2, the index
// is 36 + 0 + 3 + 2 = 41.
double lookErrorWeight(int channel, int kind)
{
    double sum = 0.0;
    for (int scale = 0; scale < kLookScales; ++scale)
        for (int norm = 0; norm < 2; ++norm)
            sum += kWeights[channel * 36 + scale * 6 + norm * 3 + kind];
    return sum;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "processing/GainMapCarrier.h"

#include "encoding/LibjpegEncode.h"
#include "platform/BRLog.h"
#include "platform/JpegCodec.h"
#include "platform/LosslessTransform.h"
#include "scaling/BRLanczosScaleTransform.h"
#include "scaling/Orientation.h"
#include "scaling/Ssim.h"
#include "settings/SettingsRecord.h"

#include <cmath>

namespace brelin {
namespace {

// The mean SSIM a re-encoded gain map's decoded result must reach against the pixels it was made
// from; short of it, encodeFaithfully tries the next higher quality.
constexpr double kFaithful = 0.98;

// The map alone is dropped: the reason goes to the log, and the photo is still written without it.
void logDropped(const QString& source, const std::string& why)
{
    brLog(QStringLiteral("The gain map of %1 was dropped: %2")
              .arg(source, QString::fromStdString(why)));
}

// The lowest quality from `quality` up whose decoded result keeps the SSIM.
std::optional<std::vector<uint8_t>> encodeFaithfully(const Bitmap& pixels, float quality,
                                                     std::string& why)
{
    // The quality asked comes first, then each fixed step above it: 0.9 gives 0.9, 0.92, 0.97 and
    // 1.0, while 1.0 gives 1.0 alone.
    std::vector<float> tries{quality};
    for (const float q : {0.85f, 0.92f, 0.97f, 1.0f})
        if (q > quality)
            tries.push_back(q);
    for (size_t i = 0; i < tries.size(); ++i) {
        JpegError error;
        // A one-channel map is written as grey.
        auto encoded = encodeJpeg(pixels, tries[i], pixels.channels == 1, error);
        if (!encoded) {
            why = "it cannot be encoded: " + error.message;
            return std::nullopt;
        }
        const auto back = decodeJpeg(*encoded, 1, error);
        // A result that cannot be decoded has no SSIM, so it counts as unfaithful and the next
        // quality is tried.
        const auto ssim = back ? meanSsim(back->bitmap, pixels) : std::nullopt;
        // The last try is returned whatever its SSIM, so the highest quality on the list is the
        // fallback.
        if (i + 1 == tries.size() || (ssim && *ssim >= kFaithful))
            return encoded;
    }
    return std::nullopt;
}

} // namespace

// The settings are checked before any damage: damage is logged only when the user would have kept
// the map.
GainMapFate gainMapFate(const std::optional<markers::GainMapFile>& found, const QVariantMap& prefs,
                        const QString& source)
{
    // A damaged map still counts as found, so that it is removed along with the index that
    // announces it.
    if (!found || (!found->map && found->damage.empty()))
        return GainMapFate::None;
    if (recordFlag(prefs, key::RemoveGainMap))
        return GainMapFate::Remove;
    // Past this point there is no damage, and so, by the check above, `found->map` is set.
    if (!found->damage.empty()) {
        logDropped(source, found->damage);
        return GainMapFate::Remove;
    }
    // Without an ISO 21496-1 segment, the map's numbers are in the primary's XMP, which
    // the EXIF kind takes along: a map nothing describes would brighten wrongly.
    if (recordFlag(prefs, key::RemoveEXIF) && !found->iso) {
        brLog(QStringLiteral("The gain map of %1 went with the XMP that described it").arg(source));
        return GainMapFate::Remove;
    }
    return GainMapFate::Keep;
}

// The map is scaled by the same ratio per side as the primary, then turned and encoded anew. A map
// that needs neither is returned as stored.
std::optional<std::vector<uint8_t>> remakeGainMap(std::span<const uint8_t> map,
                                                  const GainMapJob& job, std::string& why)
{
    JpegError error;
    auto decoded = decodeJpeg(map, 1, error);
    // The source sides are divisors in `side` below, so a side of zero or less is refused here
    // along with a failed decode.
    if (!decoded || job.sourceWidth <= 0 || job.sourceHeight <= 0) {
        why = "it cannot be decoded: " + error.message;
        return std::nullopt;
    }
    const Bitmap& original = decoded->bitmap;
    // The map keeps its own ratio to the primary. A map 1000 wide, on a 4000-wide source made 1920
    // wide, gives round(1000 × 1920 / 4000) = 480; a side never falls below 1.
    const auto side = [](int mapSide, int now, int was) {
        return std::max(1, int(std::lround(double(mapSide) * now / was)));
    };
    const int w = side(original.width, job.width, job.sourceWidth);
    const int h = side(original.height, job.height, job.sourceHeight);
    const bool resized = w != original.width || h != original.height;
    if (!resized && job.orientation == 1)
        return std::vector<uint8_t>(map.begin(), map.end());
    std::optional<Bitmap> pixels;
    if (resized)
        pixels = BRLanczosScaleTransform::resize(original, w, h, double(w) / original.width,
                                                 double(h) / original.height);
    else
        pixels = std::move(decoded->bitmap);
    if (!pixels) {
        why = "it cannot be scaled";
        return std::nullopt;
    }
    // The map is turned only after scaling, so `w` and `h` above are in its stored orientation.
    if (job.orientation != 1)
        pixels = turnUpright(*pixels, job.orientation);
    const auto encoded = encodeFaithfully(*pixels, job.quality, why);
    if (!encoded)
        return std::nullopt;
    // The new encoding takes the segments of the map as stored, and without them the map cannot be
    // described.
    auto described = markers::withSegmentsOf(*encoded, map);
    if (!described)
        why = "its segments cannot be copied";
    return described;
}

// A failed remake leaves the fate at Keep with no map; attachGainMap then removes the map's
// announcement instead.
PreparedGainMap prepareGainMap(std::span<const uint8_t> source, const GainMapJob& job,
                               const QVariantMap& prefs, const QString& sourcePath)
{
    PreparedGainMap prepared;
    prepared.found = markers::findGainMap(source);
    prepared.fate = gainMapFate(prepared.found, prefs, sourcePath);
    if (prepared.fate == GainMapFate::Keep) {
        std::string why;
        // gainMapFate gives Keep only when a map was found and undamaged, so `found->map` holds an
        // index here.
        prepared.map =
            remakeGainMap(prepared.found->file.parts[*prepared.found->map].bytes, job, why);
        if (!prepared.map)
            logDropped(sourcePath, why);
    }
    return prepared;
}

std::optional<std::vector<uint8_t>> attachGainMap(const PreparedGainMap& prepared,
                                                  std::span<const uint8_t> primary,
                                                  const QString& sourcePath)
{
    // No map was found, so nothing is attached or removed, and no bytes are returned.
    if (prepared.fate == GainMapFate::None)
        return std::nullopt;
    if (prepared.map) {
        if (auto whole = markers::withGainMap(primary, *prepared.found, *prepared.map))
            return whole;
        logDropped(sourcePath, "its index cannot be written");
    }
    // The kept XMP must not announce a map that is not there.
    return markers::editHeader(primary, [](std::vector<markers::Segment>& header) {
        return markers::removeGainMapItem(header);
    });
}

std::optional<std::vector<uint8_t>> carryGainMap(std::span<const uint8_t> source,
                                                 std::span<const uint8_t> primary,
                                                 const GainMapJob& job, const QVariantMap& prefs,
                                                 const QString& sourcePath)
{
    // Both steps run in one call, and the source path names the file in the logs of both.
    return attachGainMap(prepareGainMap(source, job, prefs, sourcePath), primary, sourcePath);
}

std::optional<std::vector<uint8_t>> turnWithGainMap(
    const markers::GainMapFile& file, int orientation,
    const std::function<std::optional<std::vector<uint8_t>>(std::span<const uint8_t>)>& turnPrimary,
    std::string& why)
{
    // The work is done on a copy, so `file` stays as it was when any step fails.
    markers::MultiPictureFile out = file.file;
    auto first = turnPrimary(out.first);
    if (!first) {
        why = "the primary image cannot be turned";
        return std::nullopt;
    }
    out.first = std::move(*first);
    if (file.map) {
        std::vector<uint8_t>& map = out.parts[*file.map].bytes;
        std::optional<std::vector<uint8_t>> turned;
        // The lossless turn is tried first. Its result is bare, so the map's segments are put back
        // on it.
        if (canTurnUprightLosslessly(map, orientation))
            if (const auto bare = turnUprightLosslessly(map, orientation, why))
                turned = markers::withSegmentsOf(*bare, map);
        if (!turned) {
            // Its blocks do not allow a lossless turn: the map alone is made anew, turned.
            const GainMapJob job{1, 1, 1, 1, orientation, 0.9f};
            turned = remakeGainMap(map, job, why);
        }
        if (!turned)
            return std::nullopt;
        map = std::move(*turned);
        // The primary's header records the map's length, so it is rewritten for the map's new
        // bytes; editing it also changes the primary's own bytes.
        auto described = markers::editHeader(out.first, [&](std::vector<markers::Segment>& h) {
            markers::setGainMapLength(h, map.size());
            return true;
        });
        if (!described)
            return std::nullopt;
        out.first = std::move(*described);
    }
    auto whole = markers::joinStoredImages(out);
    if (!whole)
        why = "its index cannot be written";
    return whole;
}

} // namespace brelin

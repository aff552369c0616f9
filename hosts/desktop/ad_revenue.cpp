/*
 * Makes the simulated revenue record of a rewarded video from the settings and a private random
 * stream. The constructor only seeds the stream; Next reads the other settings afresh on each
 * call, so the same seed, settings and sequence of calls repeat the same records.
 */
#include "hosts/desktop/ad_revenue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/sys/format.h"

namespace hosts {
namespace {
constexpr int kRewardedVideoFormat = 1;

std::string HexId(engine::SeededRandom& random) {
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx",
                  static_cast<unsigned long long>(random.Next()),
                  static_cast<unsigned long long>(random.Next()));
    return text;
}
}  // namespace

// Going through uint32_t keeps a negative seed from being sign-extended: -1 seeds with 4294967295.
AdRevenueGenerator::AdRevenueGenerator(const AdRevenueSettings& settings)
    : random_(static_cast<uint64_t>(static_cast<uint32_t>(settings.seed))) {}

AdRevenueRecord AdRevenueGenerator::Next(const AdRevenueSettings& settings, int adType) {
    double low = std::min(settings.ecpmMin, settings.ecpmMax);
    double high = std::max(settings.ecpmMin, settings.ecpmMax);
    // Drawn even when the range turns out not to be finite, so the show ids that follow do not
    // shift.
    double unit = static_cast<double>(random_.Next() >> 11) * 0x1.0p-53;  // [0, 1)
    double ecpm = std::isfinite(low) && std::isfinite(high) ? low + (high - low) * unit : 0.0;
    // Rounding before both fields are filled keeps them in step: 12.3456 becomes 12.35, written as
    // "12.35" and as 12350 millionths. A negative draw counts as 0.
    ecpm = std::round(std::max(ecpm, 0.0) * 100.0) / 100.0;

    AdRevenueRecord r;
    r.a_networkFirmId = settings.networkFirmId;
    r.a_adSourceId = settings.adSourceId;
    r.a_ecpm = engine::Format("{0:0.00}", ecpm);
    r.a_showId = HexId(random_);
    // Revenue of one impression: eCPM / 1000 currency units, in millionths.
    r.a_publisherRevenue = static_cast<int>(std::min(std::round(ecpm * 1000.0), 2.0e9));
    r.a_currency = settings.currency;
    r.a_placementId = settings.placementId;
    r.a_adFormat = kRewardedVideoFormat;
    r.a_ecpmPrecision = "estimated";
    r.a_adNetworkType = 1;
    r.a_networkPlacementId = settings.placementId;
    r.a_ecpmLevel = 1;
    r.a_segmentId = std::string("0");  // moved in: GCC 12 misreads a one-letter literal (-Wrestrict)
    r.a_scenarioId = adType;
    r.a_scenarioRewardName = "reward";
    r.a_scenarioRewardNumber = 1;
    r.a_customRule = "{}";
    return r;
}

}  // namespace hosts

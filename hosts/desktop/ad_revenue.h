#pragma once
// The revenue record a completed rewarded video reports, and the generator
// that makes one per simulated impression. Member names and order are the
// ones the game parses and forwards to its server.
#include <string>

#include "engine/io/json.h"
#include "engine/sys/random.h"
#include "hosts/desktop/desktop_host_settings.h"

namespace hosts {

struct AdRevenueRecord {
    int a_networkFirmId = 0;
    std::string a_adSourceId;
    int a_adSourceIndex = 0;
    std::string a_ecpm;
    int a_headerBiddingAdSource = 0;
    std::string a_showId;
    int a_publisherRevenue = 0;  // this impression's revenue in millionths of a_currency
    std::string a_currency;
    int a_country = 0;
    std::string a_placementId;
    int a_adFormat = 0;
    std::string a_ecpmPrecision;
    int a_adNetworkType = 0;
    std::string a_networkPlacementId;
    int a_ecpmLevel = 0;
    std::string a_segmentId;
    int a_scenarioId = 0;  // the placement number the game asked for
    std::string a_scenarioRewardName;
    int a_scenarioRewardNumber = 0;
    std::string a_subChannel;
    int a_channel = 0;
    std::string a_customRule;
    ENGINE_FIELDS(a_networkFirmId, a_adSourceId, a_adSourceIndex, a_ecpm, a_headerBiddingAdSource,
                  a_showId, a_publisherRevenue, a_currency, a_country, a_placementId, a_adFormat,
                  a_ecpmPrecision, a_adNetworkType, a_networkPlacementId, a_ecpmLevel, a_segmentId,
                  a_scenarioId, a_scenarioRewardName, a_scenarioRewardNumber, a_subChannel,
                  a_channel, a_customRule)
};

class AdRevenueGenerator {
public:
    explicit AdRevenueGenerator(const AdRevenueSettings& settings);
    // A record for one rewarded-video impression of that placement.
    AdRevenueRecord Next(const AdRevenueSettings& settings, int adType);

private:
    engine::SeededRandom random_;
};

}  // namespace hosts

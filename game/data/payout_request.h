#pragma once
// A payout asked of the game server whose answer has not come back yet, kept
// in the player record (field PendingPayout) so that a lost answer, a kill or a
// restart never loses it: the same request, under the same key, is sent again
// the next time the game talks to the server, and the server answers a key it
// has seen with its first answer. An empty key: nothing is waiting.
#include <string>

#include "engine/io/json.h"

namespace game {

struct PayoutRequest {
    std::string requestKey;    // the payout's own key, a new GUID per payout asked for
    std::string withdrawId;    // the tier code in decimal, as sent
    std::string withDrawType;  // what is withdrawn, as sent
    ENGINE_FIELDS(requestKey, withdrawId, withDrawType)

    bool Waiting() const { return !requestKey.empty(); }
};

}  // namespace game

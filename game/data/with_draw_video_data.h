#pragma once
// Progress of one daily-benefit video withdrawal tier (entries of the player
// record's WithDrawVideoDataList).
#include <algorithm>

#include "engine/io/json.h"

namespace game {

struct WithDrawVideoData {
    int Id = 0;          // row id of the video withdrawal table
    float Progress = 0;  // 0 to 1
    bool Finished = false;
    int LeaveCount = 0;
    ENGINE_FIELDS(Id, Progress, Finished, LeaveCount)

    // Adds ratio; while no views are left to count, progress stops short of 1.
    void AddProgress(float ratio) {
        if (Finished) return;
        Progress += ratio;
        if (LeaveCount <= 0) Progress = std::clamp(Progress, 0.0f, 0.99f);
    }
};

}  // namespace game

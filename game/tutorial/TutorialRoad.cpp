#include "game/tutorial/TutorialRoad.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace tapway {
namespace {

bool IsJump(ArrowDir d) { return d == ArrowDir::Jump; }

}  // namespace

engine::Vec3 TutorialHeading(ArrowDir direction, const engine::Vec3& current) {
    switch (direction) {
        case ArrowDir::Right:
            return {1, 0, 0};
        case ArrowDir::Left:
            return {-1, 0, 0};
        case ArrowDir::Forward:
            return {0, 0, 1};
        default:
            return current;
    }
}

TutorialPlan PlanTutorialStops(const engine::Vec3& start, const std::vector<TutorialWaypoint>& waypoints,
                               float speed) {
    TutorialPlan plan;
    engine::Vec3 heading{0, 0, 1};
    plan.stops.push_back({start, heading, false, -1});

    // The first move is prompted, and the first one of the other kind (turn or jump) after it; without
    // one, the move that follows.
    std::vector<int> prompted;
    if (!waypoints.empty()) {
        prompted.push_back(0);
        int second = -1;
        for (size_t k = 1; k < waypoints.size() && second < 0; ++k)
            if (IsJump(waypoints[k].direction) != IsJump(waypoints[0].direction)) second = int(k);
        if (second < 0 && waypoints.size() > 1) second = 1;
        if (second >= 0) prompted.push_back(second);
    }

    auto stopAt = [&](int k, bool chat) {
        const TutorialWaypoint& w = waypoints[size_t(k)];
        const engine::Vec3 at = IsJump(w.direction) ? w.position - heading * kTutorialJumpLead : w.position;
        plan.stops.push_back({at, heading, !chat, k});
        heading = TutorialHeading(w.direction, heading);
    };
    const int last = prompted.empty() ? -1 : prompted.back();
    for (int k = 0; k <= last; ++k) stopAt(k, k == prompted[0] || k == last);
    if (!prompted.empty()) plan.firstMove = waypoints[0].direction;
    if (prompted.size() > 1) plan.secondMove = waypoints[size_t(last)].direction;

    // The closing chats wait on the road after the last prompted move. A move that comes before there
    // would need a tap while ordinary taps still do nothing, and one too soon after them leaves a new
    // player no time to find it: each gets a prompt of its own.
    const float handOver = kTutorialHandOverSeconds * speed;
    engine::Vec3 spot = start + heading * kTutorialAfterTurn;
    int k = last;
    while (k >= 0) {
        const TutorialWaypoint& w = waypoints[size_t(k)];
        spot = w.position + heading * (IsJump(w.direction) ? kTutorialAfterJump : kTutorialAfterTurn);
        const int next = k + 1;
        if (size_t(next) >= waypoints.size()) break;
        const float ahead = glm::dot(waypoints[size_t(next)].position - spot, heading);
        if (ahead >= handOver) break;
        stopAt(next, false);
        k = next;
    }
    plan.stops.push_back({spot, heading, false, -1});
    // Chats 4, 5 and 6 each need a stop; a road with fewer moves gets them one unit apart.
    const int chats = int(prompted.size()) + 1;
    if (chats < 3)
        engine::log::Warning("Tutorial road has ", prompted.size(), " moves; the chats stop in a row");
    for (int extra = chats; extra < 3; ++extra)
        plan.stops.push_back({plan.stops.back().at + heading, heading, false, -1});
    return plan;
}

}  // namespace tapway

#pragma once
// The engine demo: a road of boxes, a capsule that drops onto it and runs, a gate that notices it, and a
// pause under a time scale of 0. It shows the engine working before the game's own scenes exist.
#include <string>
#include <vector>

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace tapway::demo {

struct DemoReport {
    std::vector<std::string> events;  // what happened, in order
};

struct DemoParts {
    engine::Object* road = nullptr;
    engine::Object* runner = nullptr;
    engine::Object* gate = nullptr;
};

// Registers the scene "Demo"; `report` collects its events and must outlive the engine's frames.
// `decorate` (may be empty) gives the parts their looks once they exist.
void RegisterDemoScene(engine::Engine& engine, DemoReport& report, void (*decorate)(const DemoParts&));

}  // namespace tapway::demo

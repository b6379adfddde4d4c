// The renderer and the UI read what to draw from lists the engine keeps as components enable and disable.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

// Pointers come out in the order ForEachEnabled visits them, so comparing this with an expected
// vector checks the order as well as the members.
std::vector<MeshRenderer*> Drawn(const Engine& engine) {
    std::vector<MeshRenderer*> out;
    engine.ForEachEnabled<MeshRenderer>([&](MeshRenderer& r) { out.push_back(&r); });
    return out;
}

// What a search of the whole scene finds: the answer the lists must keep giving.
std::vector<MeshRenderer*> Searched(const Engine& engine) {
    std::vector<MeshRenderer*> out;
    // This goes through the scene rather than the lists, so it can serve as an independent answer.
    // Comparing it with Drawn() also compares order: both must name the same renderers in the same
    // sequence.
    for (MeshRenderer* r : engine.FindObjectsOfType<MeshRenderer>())
        if (r->enabled()) out.push_back(r);
    return out;
}

// Compares addresses, so two renderers with the same mesh still count as different.
bool Has(const std::vector<MeshRenderer*>& v, const MeshRenderer* r) {
    return std::find(v.begin(), v.end(), r) != v.end();
}

TEST(RegistryTest, MeshRenderersJoinAndLeaveWithTheirStateAndTheirObjects) {
    Engine engine;
    Object& parent = engine.CreateObject("parent");
    Object& child = engine.CreateObject("child", &parent.transform());
    auto& a = parent.AddComponent<MeshRenderer>(meshes::Box(), nullptr);
    auto& b = child.AddComponent<MeshRenderer>(meshes::Box(), nullptr);
    EXPECT_EQ(Drawn(engine), (std::vector<MeshRenderer*>{&a, &b}));

    b.SetEnabled(false);
    EXPECT_FALSE(Has(Drawn(engine), &b));
    b.SetEnabled(true);
    // Only the parent's flag changes here. b keeps its own enabled state, which is why
    // reactivating the parent below brings both back, and in their first order.
    parent.SetActive(false);  // the child goes with its parent
    EXPECT_TRUE(Drawn(engine).empty());
    parent.SetActive(true);
    EXPECT_EQ(Drawn(engine), (std::vector<MeshRenderer*>{&a, &b}));

    // Destroyed this frame: gone from the lists at once, removed at the frame's end.
    engine.Destroy(child);
    EXPECT_EQ(Drawn(engine), std::vector<MeshRenderer*>{&a});
    // The frame carries out the pending removal. Checking again afterwards shows that this second
    // stage neither drops a by mistake nor brings b back.
    engine.Frame();
    EXPECT_EQ(Drawn(engine), std::vector<MeshRenderer*>{&a});
    engine.Destroy(a);  // the component alone
    EXPECT_TRUE(Drawn(engine).empty());
    engine.Frame();
    EXPECT_TRUE(Drawn(engine).empty());
    // Destroying the component leaves its object in the scene.
    EXPECT_EQ(engine.Find("parent"), &parent);
}

TEST(RegistryTest, TemplatesAreNotDrawnAndTheirCopiesAre) {
    Engine engine;
    Object& tmpl = engine.CreateTemplate("jewel");
    tmpl.AddComponent<MeshRenderer>(meshes::Box(), nullptr);
    tmpl.AddComponent<ParticleSystem>();
    EXPECT_TRUE(Drawn(engine).empty());
    Object& copy = engine.Instantiate(tmpl);
    // The overload with a position and rotation must register its copy just like the plain one.
    Object& second = engine.Instantiate(tmpl, {1, 0, 0}, math::Identity());
    EXPECT_EQ(Drawn(engine), (std::vector<MeshRenderer*>{copy.GetComponent<MeshRenderer>(),
                                                         second.GetComponent<MeshRenderer>()}));
    // Counts a second component type, so the rule is not tied to renderers. If the template were
    // listed too, the count would be 3 instead of 2.
    int systems = 0;
    engine.ForEachEnabled<ParticleSystem>([&](ParticleSystem&) { ++systems; });
    EXPECT_EQ(systems, 2);
}

TEST(RegistryTest, AnInactiveObjectGivenARendererJoinsWhenActivated) {
    Engine engine;
    Object& o = engine.CreateObject("late");
    o.SetActive(false);
    // The renderer is born on an object that is already inactive, so adding it must not list it;
    // the later SetActive(true) is what has to do so.
    auto& r = o.AddComponent<MeshRenderer>(meshes::Box(), nullptr);
    EXPECT_TRUE(Drawn(engine).empty());
    o.SetActive(true);
    EXPECT_EQ(Drawn(engine), std::vector<MeshRenderer*>{&r});
}

TEST(RegistryTest, AScenePreparedInTheBackgroundJoinsWhenActivated) {
    Engine engine;
    // The callback holds the engine by reference and runs only while a load is in progress, so the
    // engine must outlive the operation.
    engine.scenes().Register("Other", [&engine] {
        engine.CreateObject("road").AddComponent<MeshRenderer>(meshes::Box(), nullptr);
    });
    auto op = engine.scenes().LoadSceneAsync("Other");
    // With activation held back, the load prepares the scene and then waits at 0.9. It must be set
    // before the first frame, or the scene could activate before the checks.
    op->allowSceneActivation = false;
    // Capped at five frames, so a load that stalls fails the assertion below instead of hanging
    // the test.
    for (int i = 0; i < 5 && op->progress < 0.9f; ++i) engine.Frame();
    ASSERT_GE(op->progress, 0.9f);
    EXPECT_TRUE(Drawn(engine).empty());
    // The search must not find the waiting scene either, otherwise the two answers would differ
    // before activation.
    EXPECT_EQ(Drawn(engine), Searched(engine));
    op->allowSceneActivation = true;
    for (int i = 0; i < 5 && !op->isDone; ++i) engine.Frame();
    ASSERT_TRUE(op->isDone);
    // Only the count is checked, since the renderer is made inside the callback and the test has
    // no pointer to it.
    EXPECT_EQ(Drawn(engine).size(), 1u);
    EXPECT_EQ(Drawn(engine), Searched(engine));
}

TEST(RegistryTest, MainCameraIsTheFirstInSceneOrderWhateverTheEnableOrder) {
    Engine engine;
    Object& first = engine.CreateObject("first");
    auto& c1 = first.AddComponent<Camera>();
    // Switched off before the second camera exists, so the enable order becomes c2, c1 while the
    // creation order stays c1, c2. A list that merely appended on enable would keep c2 in front.
    c1.SetEnabled(false);
    Object& second = engine.CreateObject("second");
    auto& c2 = second.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &c2);
    c1.SetEnabled(true);  // enabled later, created earlier: it leads
    EXPECT_EQ(Camera::main(), &c1);
    // Leaving through the object's active state must count the same as disabling the camera
    // itself.
    first.SetActive(false);
    EXPECT_EQ(Camera::main(), &c2);
    engine.Destroy(second);
    // No frame has run since Destroy, so the destroyed camera has to be gone at once. The first
    // one is still inactive, which leaves none.
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(RegistryTest, EachEngineSeesOnlyItsOwnComponents) {
    Engine outer;
    auto& a = outer.CreateObject("a").AddComponent<Camera>();
    {
        Engine inner;
        // Camera::main() takes no engine, so it has to follow the current one. While the inner
        // engine lives, the outer camera must not show through; once the inner scope ends, the
        // outer engine is current again.
        EXPECT_EQ(Camera::main(), nullptr);
        auto& b = inner.CreateObject("b").AddComponent<Camera>();
        EXPECT_EQ(Camera::main(), &b);
    }
    EXPECT_EQ(Camera::main(), &a);
}

// A component that switches a renderer off from its own OnEnable: the list follows the last word.
struct SwitchOff : Behaviour<SwitchOff> {
    Ref<MeshRenderer> target;
    void OnEnable() override {
        // The target is tested first because the Ref starts out empty.
        if (target) target->SetEnabled(false);
    }
};

TEST(RegistryTest, ARendererSwitchedOffWhileWakingIsNotDrawn) {
    Engine engine;
    Object& o = engine.CreateObject("o");
    o.SetActive(false);
    auto& r = o.AddComponent<MeshRenderer>(meshes::Box(), nullptr);
    // Assigned while the object is inactive, so the target is in place before SetActive(true)
    // leads to OnEnable. The renderer was added first, so it may already have joined the list when
    // it is switched off.
    o.AddComponent<SwitchOff>().target = &r;
    o.SetActive(true);
    EXPECT_TRUE(Drawn(engine).empty());
    EXPECT_EQ(Drawn(engine), Searched(engine));
}

// Random enabling, activation, reparenting, copying and destruction: the list always equals a search.
TEST(RegistryTest, ListsAlwaysMatchASearchOfTheScene) {
    Engine engine;
    // A fixed seed, with choices made by plain remainders, repeats the same sequence on every run,
    // so a failing step can be reached again.
    std::mt19937 rng(7);
    // Refs rather than raw pointers: they turn false once their object is gone, which the clean-up
    // at the end of each step relies on.
    std::vector<Ref<Object>> objects;
    Object& tmpl = engine.CreateTemplate("piece");
    tmpl.AddComponent<MeshRenderer>(meshes::Box(), nullptr);
    // A child with its own renderer makes each Instantiate add two renderers, one of them below
    // the copy's root.
    engine.CreateObject("child", &tmpl.transform()).AddComponent<MeshRenderer>(meshes::Box(), nullptr);
    auto pick = [&]() -> Object* {
        // Null while there is nothing to pick, as on the first step; the cases below test for it
        // or fall back to no parent.
        if (objects.empty()) return nullptr;
        return objects[rng() % objects.size()].get();
    };
    for (int step = 0; step < 600; ++step) {
        Object* o = pick();
        const unsigned op = rng() % 8;
        switch (op) {
            // Two of the eight values create objects, so the scene keeps growing against the
            // destruction in case 6, which happens in about one step of 24.
            case 0:
            case 1: {
                Object* parent = rng() % 2 ? pick() : nullptr;
                Object& n = engine.CreateObject("n", parent ? &parent->transform() : nullptr);
                n.AddComponent<MeshRenderer>(meshes::Box(), nullptr);
                // Now and then one object carries two renderers, so the order within an object is
                // tested too.
                if (rng() % 3 == 0) n.AddComponent<MeshRenderer>(meshes::Box(), nullptr);
                objects.push_back(&n);
                break;
            }
            case 2:
                if (o) o->SetActive(!o->activeSelf());
                break;
            case 3:
                if (o)
                    if (auto* r = o->GetComponent<MeshRenderer>()) r->SetEnabled(!r->enabled());
                break;
            case 4:
                if (o) {
                    Object* parent = pick();
                    // An object must not be moved under itself or under one of its own
                    // descendants, as that would close the hierarchy into a loop.
                    if (parent && parent != o && !parent->transform().IsChildOf(o->transform()))
                        o->transform().SetParent(&parent->transform());
                }
                break;
            case 5:
                objects.push_back(&engine.Instantiate(tmpl, o ? &o->transform() : nullptr));
                break;
            case 6:
                if (o && rng() % 3 == 0) engine.Destroy(*o);
                break;
            case 7:
                // Pending destruction is completed only when this case comes up, so the comparison
                // also runs on scenes where objects are destroyed but not yet removed.
                engine.Frame();
                break;
        }
        // Checked after every step, and stops at the first mismatch, so the reported step is the
        // one that broke the list.
        ASSERT_EQ(Drawn(engine), Searched(engine)) << "after step " << step;
        objects.erase(std::remove_if(objects.begin(), objects.end(), [](const Ref<Object>& r) { return !r; }),
                      objects.end());
    }
}

}  // namespace

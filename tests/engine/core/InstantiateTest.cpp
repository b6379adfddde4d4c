/*
 * Checks how a template is cloned into the live scene. The tests build a template carrying a
 * Pickup, instantiate it, and compare the copy with the original. References to things inside the
 * template must lead to their counterparts in the copy, while references to outside objects stay
 * as they were. Waking is counted too: it happens after placement, and only once the copy is
 * active.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace engine;

namespace {
// Holds a plain value, single references and a list of them, so that one copy exercises every kind
// of field the test compares.
struct Pickup : Behaviour<Pickup> {
    int value = 0;
    int awakeCount = 0;
    Vec3 awakePosition{};
    Ref<Object> glow;     // inside the template: must point into the copy
    Ref<Object> outside;  // outside the template: must stay
    Ref<Pickup> self;
    std::vector<Ref<Transform>> parts;
    void Awake() override {
        ++awakeCount;
        // Saved at waking time, since a later look at the transform couldn't tell whether
        // placement came first.
        awakePosition = transform().position();
    }
};
}  // namespace

TEST(Instantiate, CopiesComponentsAndRemapsReferencesInsideTheCopy) {
    Engine engine;
    Object& world = engine.CreateObject("world");
    Object& tmpl = engine.CreateTemplate("jewel");
    Object& glow = engine.CreateObject("glow", &tmpl.transform());
    Object& part = engine.CreateObject("part", &tmpl.transform());
    Pickup& p = tmpl.AddComponent<Pickup>();
    p.value = 7;
    p.glow = glow;
    p.outside = world;
    p.self = p;
    // Listed in the opposite order to the children, so remapping has to follow identity and not
    // position.
    p.parts = {part.transform(), glow.transform()};
    tmpl.SetTag("Jewel");
    EXPECT_EQ(p.awakeCount, 0);  // templates never wake
    EXPECT_EQ(engine.FindObjectOfType<Pickup>(), nullptr);

    Object& copy = engine.Instantiate(tmpl, Vec3(1, 2, 3), math::Yaw(90), &world.transform());
    Pickup* cp = copy.GetComponent<Pickup>();
    ASSERT_NE(cp, nullptr);
    EXPECT_NE(cp, &p);
    EXPECT_EQ(cp->value, 7);
    EXPECT_EQ(cp->awakeCount, 1);
    EXPECT_NEAR(cp->awakePosition.x, 1, 1e-5);  // placed before waking
    EXPECT_EQ(copy.tag(), "Jewel");
    EXPECT_FALSE(copy.isTemplate());
    ASSERT_EQ(copy.transform().childCount(), 2);
    // Child 0 is the copied glow and child 1 the copied part, in the order they were created under
    // the template.
    EXPECT_EQ(cp->glow.get(), &copy.transform().GetChild(0).gameObject());
    EXPECT_EQ(cp->outside.get(), &world);
    EXPECT_EQ(cp->self.get(), cp);
    ASSERT_EQ(cp->parts.size(), 2u);
    EXPECT_EQ(cp->parts[0].get(), &copy.transform().GetChild(1));
    EXPECT_EQ(cp->parts[1].get(), &copy.transform().GetChild(0));
    EXPECT_EQ(&copy.transform().parent()->gameObject(), &world);
    EXPECT_EQ(engine.FindObjectOfType<Pickup>(), cp);

    // The original keeps its own references.
    EXPECT_EQ(p.glow.get(), &glow);
}

TEST(Instantiate, InactiveTemplateGivesAnInactiveCopyThatWakesOnActivation) {
    Engine engine;
    Object& tmpl = engine.CreateTemplate("t");
    tmpl.SetActive(false);
    tmpl.AddComponent<Pickup>();
    Object& copy = engine.Instantiate(tmpl);
    EXPECT_EQ(copy.GetComponent<Pickup>()->awakeCount, 0);
    // Activation wakes the copy at once, with no frame in between.
    copy.SetActive(true);
    EXPECT_EQ(copy.GetComponent<Pickup>()->awakeCount, 1);
}

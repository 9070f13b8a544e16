// Including a template in a scene: the copy hangs under the mount with the template's name
// and local pose, and a mount without a template says so.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/garage/template_mount.h"

namespace {

TEST(TemplateMount, CopyHangsUnderTheMountWithTheTemplatesNameAndPose) {
  engine::World world;
  auto& t = world.createTemplate("Hiasan");
  t.transform().setLocalPosition({1, 2, 3});
  world.createObject("Daun", &t).shape = engine::Shape{};
  auto& slot = world.createObject("Slot");
  slot.setActive(false);  // as a scene file fills it before its creation handler runs
  slot.transform().setPosition({10, 0, 0});
  auto& mount = slot.addComponent<game::TemplateMount>();
  mount.source = &t;
  slot.setActive(true);
  slot.setActive(false);
  slot.setActive(true);
  EXPECT_EQ(slot.children().size(), 1u);
  ASSERT_NE(mount.mounted(), nullptr);
  EXPECT_EQ(mount.mounted()->parent(), &slot);
  EXPECT_EQ(mount.mounted()->name, "Hiasan");
  EXPECT_EQ(mount.mounted()->transform().position(), (engine::Vec3{11, 2, 3}));
  EXPECT_NE(world.find("Slot/Hiasan/Daun"), nullptr);
}

TEST(TemplateMount, WithoutATemplateItSaysSoAndMakesNothing) {
  engine::World world;
  auto& slot = world.createObject("Slot");
  engine::LogCapture log;
  auto& mount = slot.addComponent<game::TemplateMount>();
  EXPECT_EQ(log.texts(), std::vector<std::string>{"TemplateMount on \"Slot\": no template to include."});
  EXPECT_EQ(mount.mounted(), nullptr);
  EXPECT_TRUE(slot.children().empty());
}

}  // namespace

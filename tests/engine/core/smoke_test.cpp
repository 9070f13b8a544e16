/*
 * Creates an empty world and runs a single frame.
 */
#include <gtest/gtest.h>
#include "engine/core/world.h"
TEST(Smoke, Builds) { engine::World w; w.tick(1.0 / 60); }

#pragma once
// `fpscam`: turns the player with the look axis and makes the camera rig trail behind it.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace game {

class fpscam : public engine::Behaviour<fpscam> {
 public:
  // Degrees per second per unit of look input.
  float mousesensi = 100;
  // The camera, kept level at the player's heading.
  engine::ObjectRef kamera;
  // The player being turned and followed.
  engine::ObjectRef player;
  // How fast the rig closes in on its place behind the player.
  float followSpeed = 5;
  // How far behind the player the rig sits.
  float distanceFromPlayer = 1;
  // True for the whole run; nothing changes it.
  static bool mulai;

  // Turns the player, levels the camera, trails the rig.
  void update() override;
};

}  // namespace game

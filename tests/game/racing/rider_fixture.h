/*
 * Builds a jointed figure on a motorbike and wires it to the component that animates and crashes
 * it. addRider does the whole job: it makes each body part with limb, then ties the parts with
 * join into one tree whose root is the torso. Parts must exist before they are joined, because
 * join looks up the parent's Rigidbody. The same objects are shared by the pose, the joints and
 * the returned Rider, so a test can inspect what the game code moves.
 */
#pragma once
// A rider on the test motorbike: the figure (head, torso, arms and legs, each a box with a
// kinematic body and a collider, joined by cone-twist and hinge joints) under the
// motorbike's visible body, its animator and pose, the grips and pegs, the crash probe
// point at the front and a crash sound; BikeAnimationAI on the motorbike's root.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bike_fixture.h"
#include "engine/media/animator.h"
#include "engine/media/audio_source.h"
#include "engine/media/rider_pose.h"
#include "engine/physics/joint.h"
#include "game/racing/bike_animation_ai.h"

namespace riders {

using engine::Vec3;

// Plain pointers to objects the world holds; they are good only while those objects live. `limbs`
// is in creation order: torso 0, head 1, left arm 2 and 3, right arm 4 and 5, left leg 6 and 7,
// right leg 8 and 9, upper part first.
struct Rider {
  game::BikeAnimationAI* ai = nullptr;
  engine::GameObject* figure = nullptr;
  engine::media::Animator* animator = nullptr;
  engine::media::RiderPose* pose = nullptr;
  engine::media::AudioSource* crashSound = nullptr;
  std::vector<engine::GameObject*> limbs;
};

// Parents the part directly to the figure, not to its neighbour, so the chain from torso to
// forearm or shin exists only through the joints.
inline engine::GameObject& limb(bikes::BikeWorld& w, engine::GameObject& figure, Rider& r, const std::string& name,
                                Vec3 size) {
  auto& o = w.world.createObject(name, &figure);
  auto& rb = o.addComponent<engine::Rigidbody>();
  rb.mass = 5;
  // Kinematic bodies ignore forces and joint pull, so the figure does not fall apart while it is
  // posed on the motorbike.
  rb.isKinematic = true;
  o.addComponent<engine::BoxCollider>().size = size;
  r.limbs.push_back(&o);
  return o;
}

// The joint sits on the child and points at the parent's body. Both kinds get the same 0 to 120
// limits about the x axis.
inline void join(engine::GameObject& child, engine::GameObject& parent, engine::JointKind kind, Vec3 anchor) {
  auto& j = child.addComponent<engine::Joint>();
  j.kind = kind;
  j.connectedBody = parent.getComponent<engine::Rigidbody>();
  j.anchor = anchor;
  j.axis = {1, 0, 0};
  j.lowerLimit = 0;
  j.upperLimit = 120;
}

// Call inside the motorbike's `configure` (the batch is still open).
inline Rider addRider(bikes::BikeWorld& w, game::AIBikeControl& bike) {
  Rider r;
  engine::GameObject& root = bike.gameObject();
  // Dereferenced at once, so MainBody has to be set before addRider is called.
  engine::GameObject& body = *bike.bikeSetting.MainBody;
  auto& figure = w.world.createObject("Pengendara", &body);
  figure.transform().setLocalPosition({0, 1.0f, -0.25f});
  r.figure = &figure;
  r.animator = &figure.addComponent<engine::media::Animator>();
  r.pose = &figure.addComponent<engine::media::RiderPose>();
  auto& pose = *r.pose;
  auto& torso = limb(w, figure, r, "Badan", {0.3f, 0.2f, 0.55f});
  auto& head = limb(w, figure, r, "Kepala", {0.22f, 0.22f, 0.22f});
  pose.torso = &torso;
  pose.head = &head;
  const Vec3 armSize{0.08f, 0.08f, 0.3f}, legSize{0.12f, 0.12f, 0.42f};
  pose.upperArmLeft = &limb(w, figure, r, "LenganAtasKiri", armSize);
  pose.lowerArmLeft = &limb(w, figure, r, "LenganBawahKiri", armSize);
  pose.upperArmRight = &limb(w, figure, r, "LenganAtasKanan", armSize);
  pose.lowerArmRight = &limb(w, figure, r, "LenganBawahKanan", armSize);
  pose.upperLegLeft = &limb(w, figure, r, "PahaKiri", legSize);
  pose.lowerLegLeft = &limb(w, figure, r, "BetisKiri", legSize);
  pose.upperLegRight = &limb(w, figure, r, "PahaKanan", legSize);
  pose.lowerLegRight = &limb(w, figure, r, "BetisKanan", legSize);
  using engine::JointKind;
  // Half the head's 0.22 length, which puts the anchor at its rear end along z.
  join(head, torso, JointKind::ConeTwist, {0, 0, -0.11f});
  // The third value is half the part's length, 0.3 / 2 = 0.15 for arms and 0.42 / 2 = 0.21 for
  // legs, so each anchor lies on the end face of the box. Change it together with armSize or
  // legSize.
  for (auto [upper, lower, hinge] : {std::tuple{pose.upperArmLeft, pose.lowerArmLeft, 0.15f},
                                     std::tuple{pose.upperArmRight, pose.lowerArmRight, 0.15f},
                                     std::tuple{pose.upperLegLeft, pose.lowerLegLeft, 0.21f},
                                     std::tuple{pose.upperLegRight, pose.lowerLegRight, 0.21f}}) {
    join(*upper, torso, JointKind::ConeTwist, {0, 0, -hinge});
    join(*lower, *upper, JointKind::Hinge, {0, 0, -hinge});
  }

  auto& ai = root.addComponent<game::BikeAnimationAI>();
  ai.myBike = &root;
  ai.player = &figure;
  ai.eventPoint = &w.child(body, "TitikTabrak", {0, 0.9f, 1.0f});
  // Grips and pegs hang under the visible body, so they lean along with it; left mirrors right in
  // x.
  ai.IKPoints.rightHand = &w.child(body, "GripKanan", {0.25f, 1.25f, 0.3f});
  ai.IKPoints.leftHand = &w.child(body, "GripKiri", {-0.25f, 1.25f, 0.3f});
  ai.IKPoints.rightFoot = &w.child(body, "PijakanKanan", {0.2f, 0.45f, 0.0f});
  ai.IKPoints.leftFoot = &w.child(body, "PijakanKiri", {-0.2f, 0.45f, 0.0f});
  auto& sound = w.child(root, "SuaraJatuh").addComponent<engine::media::AudioSource>();
  sound.clip = {"jatuh", 0};
  // Keeps the sound silent at scene start, so a playback means that something triggered it.
  sound.playOnAwake = false;
  ai.crashSound = &sound;
  r.crashSound = &sound;
  r.ai = &ai;
  return r;
}

}  // namespace riders

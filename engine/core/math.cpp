/*
 * Does the arithmetic behind positions and rotations: stepping toward a target, wrapping angles,
 * and converting rotations between Euler angles, axis and angle, basis vectors and quaternions.
 * The functions keep no state, so call order does not matter. In a product a * b the right-hand
 * rotation acts first, and eulerAngles can only undo euler while both keep the same yaw * pitch *
 * roll order. The interpolating functions build on each other: rotateTowards turns an angle into a
 * fraction for slerp.
 */
#include "engine/core/math.h"

#include <algorithm>

namespace engine {

Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep) {
  Vec3 d = to - from;
  float len = d.length();
  // Returning the target itself avoids overshoot and rounding residue. The second test prevents a
  // division by zero when the points coincide and maxStep is negative.
  if (len <= maxStep || len < 1e-9f) return to;
  return from + d / len * maxStep;
}

float angleBetween(Vec3 a, Vec3 b) {
  float denom = std::sqrt(a.sqrLength() * b.sqrLength());
  if (denom < 1e-15f) return 0;
  // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN, hence the
  // clamp.
  return std::acos(clamp(dot(a, b) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

float moveTowards(float from, float to, float maxStep) {
  if (std::fabs(to - from) <= maxStep) return to;
  return from + (to > from ? maxStep : -maxStep);
}

float wrap360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative remainder such as -1e-8 plus 360 rounds to exactly 360, which must become 0 to
  // stay inside the half-open range.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

float deltaAngle(float a, float b) {
  float d = wrap360(b - a);
  // From 10 to 350, wrapping gives 340 and the result is -20; from 350 to 10 it is 20.
  return d > 180.0f ? d - 360.0f : d;
}

Quat Quat::angleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.normalized();
  float h = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::euler(float pitchX, float yawY, float rollZ) {
  // Applied to a vector: roll first, then pitch, then yaw.
  return angleAxis(yawY, Vec3::up()) * angleAxis(pitchX, Vec3::right()) *
         angleAxis(rollZ, Vec3::forward());
}

Quat Quat::normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  if (l < 1e-12f) return identity();
  return {x / l, y / l, z / l, w / l};
}

Quat Quat::operator*(Quat o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(Vec3 v) const {
  Vec3 q{x, y, z};
  // Rotates without building a matrix, which holds only for a unit quaternion. A 90 degree yaw on
  // (0, 0, 1) gives t = (1.414, 0, 0) and the result (1, 0, 0).
  Vec3 t = cross(q, v) * 2.0f;
  return v + t * w + cross(q, t);
}

Vec3 Quat::eulerAngles() const {
  // Matrix entries of the rotation R = Ry * Rx * Rz.
  Quat q = normalized();
  float m12 = 2 * (q.y * q.z - q.w * q.x);  // row 1, column 2
  float sinPitch = clamp(-m12, -1.0f, 1.0f);
  float pitch = std::asin(sinPitch);
  float yaw, roll;
  // All four entries below are scaled by the cosine of the pitch, so near 90 degrees both atan2
  // arguments fade into rounding noise. The limit is reached at a pitch of about 89.2 degrees.
  if (std::fabs(sinPitch) < 0.9999f) {
    float m02 = 2 * (q.x * q.z + q.w * q.y);
    float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    float m10 = 2 * (q.x * q.y + q.w * q.z);
    float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    yaw = std::atan2(m02, m22);
    roll = std::atan2(m10, m11);
  } else {
    // Gimbal lock: put everything into yaw.
    float m20 = 2 * (q.x * q.z - q.w * q.y);
    float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    yaw = std::atan2(-m20, m00);
    roll = 0;
  }
  return {wrap360(pitch * kRad2Deg), wrap360(yaw * kRad2Deg), wrap360(roll * kRad2Deg)};
}

float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

float angleBetween(Quat a, Quat b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped.
  float d = std::min(std::fabs(dot(a.normalized(), b.normalized())), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quat Quat::slerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  float d = dot(a, b);
  // Flipping one end takes the shorter of the two arcs.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For nearly equal rotations sin(th) approaches zero and the weights lose precision, so a
  // straight blend, normalized again, stands in.
  if (d > 0.9995f) {
    Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
           a.w + (b.w - a.w) * t};
    return r.normalized();
  }
  float th = std::acos(d);
  float s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .normalized();
}

Quat Quat::rotateTowards(Quat from, Quat to, float maxDegrees) {
  float angle = angleBetween(from, to);
  if (angle < 1e-4f) return to;
  // With 90 degrees to go and 30 allowed, t is 1/3.
  return slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f.sqrLength() < 1e-8f) return identity();
  Vec3 r = cross(up, f);
  // Looking straight up with the default up vector leaves no sideways direction, so world forward
  // takes its place.
  if (r.sqrLength() < 1e-8f) r = cross(Vec3::forward(), f);
  r = r.normalized();
  Vec3 u = cross(f, r);
  // Columns r, u, f form the rotation matrix.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float tr = m00 + m11 + m22;
  Quat q;
  // Each branch divides by four times a quaternion component chosen to be well away from zero. A
  // 180 degree yaw has trace -1 and takes the m11 branch, with s = 4 and y = 1.
  if (tr > 0) {
    float s = std::sqrt(tr + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

}  // namespace engine

#include "engine/physics/ShapeOverlap.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <limits>
#include <utility>

// Every test is a squared distance between cores, compared with the squared sum of the radii and a
// slack of TOUCH_SLACK: a box resting on the ground has a distance of exactly its margin to it, but
// the margin taken off its core and added back is a few float steps either side of zero, and such a
// box must touch the ground for good, not by the rounding of the moment. The
// distances are exact for points, segments and boxes (a segment against a box is minimised piece
// by piece, where each piece is a quadratic); a box against a triangle is the least distance of
// each one's edges to the other, which is the distance of the two whenever they do not cross,
// and zero when they do.

namespace engine {
namespace {

using Core = OverlapShape::Core;

constexpr float INF = std::numeric_limits<float>::infinity();
// Below this squared length a segment is taken as a point, and a triangle as its edges.
constexpr float DEGENERATE = 1.0e-12f;
// Shapes this far apart (world units) still touch; far below anything that shows or matters.
constexpr float TOUCH_SLACK = 1.0e-5f;

float LengthSq(glm::vec3 v) { return glm::dot(v, v); }

float PointSegmentSq(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
  const glm::vec3 ab = b - a;
  const float length = LengthSq(ab);
  const float t = length > DEGENERATE ? std::clamp(glm::dot(p - a, ab) / length, 0.0f, 1.0f) : 0.0f;
  return LengthSq(a + t * ab - p);
}

// The closest points of two segments, each a point when degenerate.
float SegmentSegmentSq(glm::vec3 p1, glm::vec3 q1, glm::vec3 p2, glm::vec3 q2) {
  const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = LengthSq(d1), e = LengthSq(d2), f = glm::dot(d2, r);
  if (a <= DEGENERATE && e <= DEGENERATE) return LengthSq(r);
  float s = 0.0f, t = 0.0f;
  if (a <= DEGENERATE) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= DEGENERATE) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2);
      const float denominator = a * e - b * b;  // >= 0; zero for parallel segments
      s = denominator > 0.0f ? std::clamp((b * f - c * e) / denominator, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  return LengthSq((p1 + d1 * s) - (p2 + d2 * t));
}

// A point in the box's own frame, centred on it.
glm::vec3 BoxLocal(const OverlapShape& box, glm::vec3 p) { return glm::transpose(box.Axes) * (p - box.A); }

float LocalPointBoxSq(glm::vec3 q, glm::vec3 half) { return LengthSq(q - glm::clamp(q, -half, half)); }

// The squared distance of the segment q0 + t d (t in [0, 1], box frame) to the box: on each piece
// between the parameters where the segment crosses a face plane, every axis adds either nothing or
// the square of a linear function, so the piece is one quadratic whose least value is found exactly.
float LocalSegmentBoxSq(glm::vec3 q0, glm::vec3 d, glm::vec3 half) {
  float cuts[8];
  int count = 0;
  cuts[count++] = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0.0f) continue;
    for (const float plane : {-half[i], half[i]}) {
      const float t = (plane - q0[i]) / d[i];
      if (!(t > 0.0f && t < 1.0f)) continue;
      int at = count++;  // at most eight values: kept in order as they come
      for (; cuts[at - 1] > t; --at) cuts[at] = cuts[at - 1];
      cuts[at] = t;
    }
  }
  cuts[count++] = 1.0f;
  float best = INF;
  for (int k = 0; k + 1 < count; ++k) {
    const float t0 = cuts[k], t1 = cuts[k + 1];
    const float middle = 0.5f * (t0 + t1);
    float a = 0.0f, b = 0.0f;  // the piece is a t^2 + b t + const
    for (int i = 0; i < 3; ++i) {
      const float x = q0[i] + middle * d[i];
      float face;
      if (x > half[i])
        face = half[i];
      else if (x < -half[i])
        face = -half[i];
      else
        continue;
      a += d[i] * d[i];
      b += 2.0f * d[i] * (q0[i] - face);
    }
    const float t = a > 0.0f ? std::clamp(-b / (2.0f * a), t0, t1) : middle;
    best = std::min(best, LocalPointBoxSq(q0 + t * d, half));
    if (best == 0.0f) break;
  }
  return best;
}

float SegmentBoxSq(glm::vec3 p, glm::vec3 q, const OverlapShape& box) {
  const glm::vec3 q0 = BoxLocal(box, p);
  return LocalSegmentBoxSq(q0, BoxLocal(box, q) - q0, box.HalfExtents);
}

bool IsDegenerate(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  return LengthSq(glm::cross(b - a, c - a)) <= DEGENERATE * DEGENERATE;
}

float TriangleEdgesPointSq(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  return std::min({PointSegmentSq(p, a, b), PointSegmentSq(p, b, c), PointSegmentSq(p, c, a)});
}

// Closest point of a triangle by its Voronoi regions; a triangle without area is its edges.
float PointTriangleSq(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  if (IsDegenerate(a, b, c)) return TriangleEdgesPointSq(p, a, b, c);
  const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0.0f && d2 <= 0.0f) return LengthSq(ap);
  const glm::vec3 bp = p - b;
  const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0.0f && d4 <= d3) return LengthSq(bp);
  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return LengthSq(a + (d1 / (d1 - d3)) * ab - p);
  const glm::vec3 cp = p - c;
  const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0.0f && d5 <= d6) return LengthSq(cp);
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return LengthSq(a + (d2 / (d2 - d6)) * ac - p);
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
    return LengthSq(b + ((d4 - d3) / ((d4 - d3) + (d5 - d6))) * (c - b) - p);
  const float denominator = 1.0f / (va + vb + vc);
  return LengthSq(a + ab * (vb * denominator) + ac * (vc * denominator) - p);
}

// Whether the segment pq passes through the triangle (either face). A segment in the triangle's
// plane is left to the distance tests, which find it.
bool SegmentCrossesTriangle(glm::vec3 p, glm::vec3 q, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  const glm::vec3 n = glm::cross(b - a, c - a);
  const float dp = glm::dot(p - a, n), dq = glm::dot(q - a, n);
  if ((dp > 0.0f && dq > 0.0f) || (dp < 0.0f && dq < 0.0f) || dp == dq) return false;
  const glm::vec3 x = p + (dp / (dp - dq)) * (q - p);
  return glm::dot(glm::cross(b - a, x - a), n) >= 0.0f && glm::dot(glm::cross(c - b, x - b), n) >= 0.0f &&
         glm::dot(glm::cross(a - c, x - c), n) >= 0.0f;
}

// Whether the segment pq comes within reach (squared) of the triangle: it passes through it, or an
// end point or the segment comes that close to the triangle or one of its edges. The first part
// found within reach settles it, so a box resting on the ground is met at its first edge.
bool SegmentTriangleWithin(glm::vec3 p, glm::vec3 q, glm::vec3 a, glm::vec3 b, glm::vec3 c, float reachSq) {
  if (!IsDegenerate(a, b, c) && SegmentCrossesTriangle(p, q, a, b, c)) return true;
  return PointTriangleSq(p, a, b, c) <= reachSq || PointTriangleSq(q, a, b, c) <= reachSq ||
         SegmentSegmentSq(p, q, a, b) <= reachSq || SegmentSegmentSq(p, q, b, c) <= reachSq ||
         SegmentSegmentSq(p, q, c, a) <= reachSq;
}

// The box's corners, numbered by bits: bit i set is the + side of axis i.
void BoxCorners(const OverlapShape& box, glm::vec3 (&corners)[8]) {
  for (int n = 0; n < 8; ++n) {
    glm::vec3 p = box.A;
    for (int i = 0; i < 3; ++i) p += box.Axes[i] * (((n >> i) & 1) ? box.HalfExtents[i] : -box.HalfExtents[i]);
    corners[n] = p;
  }
}

// Pairs of corners joined by the twelve edges.
constexpr int BOX_EDGES[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                  {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

// The box's edges first: a box on the ground, whose triangles are larger than it, touches along
// its lowest edge, found before any of the triangle's edges is tried against the whole box.
bool BoxTriangleWithin(const OverlapShape& box, const OverlapShape& tri, float reachSq) {
  const glm::vec3 a = tri.A, b = tri.B, c = tri.C;
  glm::vec3 corners[8];
  BoxCorners(box, corners);
  for (const auto& edge : BOX_EDGES)
    if (SegmentTriangleWithin(corners[edge[0]], corners[edge[1]], a, b, c, reachSq)) return true;
  return SegmentBoxSq(a, b, box) <= reachSq || SegmentBoxSq(b, c, box) <= reachSq || SegmentBoxSq(c, a, box) <= reachSq;
}

bool TrianglesWithin(const OverlapShape& s, const OverlapShape& t, float reachSq) {
  const glm::vec3 sa[3] = {s.A, s.B, s.C}, ta[3] = {t.A, t.B, t.C};
  for (int i = 0; i < 3; ++i) {
    if (SegmentTriangleWithin(sa[i], sa[(i + 1) % 3], t.A, t.B, t.C, reachSq)) return true;
    if (SegmentTriangleWithin(ta[i], ta[(i + 1) % 3], s.A, s.B, s.C, reachSq)) return true;
  }
  return false;
}

// Separating axes of two boxes grown by `slack` on every side: the three face normals of each and
// the nine cross products of their edges. A small amount on the absolute rotation keeps
// near-parallel edges, whose cross product is almost zero, from separating boxes that meet.
bool BoxesOverlap(const OverlapShape& s, const OverlapShape& t, float slack) {
  constexpr float PARALLEL_SLACK = 1.0e-6f;
  const glm::vec3 ha = s.HalfExtents + slack, hb = t.HalfExtents + slack;
  float r[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(s.Axes[i], t.Axes[j]);
      absR[i][j] = std::abs(r[i][j]) + PARALLEL_SLACK;
    }
  const glm::vec3 offset = t.A - s.A;
  const float d[3] = {glm::dot(offset, s.Axes[0]), glm::dot(offset, s.Axes[1]), glm::dot(offset, s.Axes[2])};
  for (int i = 0; i < 3; ++i)
    if (std::abs(d[i]) > ha[i] + hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2]) return false;
  for (int j = 0; j < 3; ++j) {
    const float along = d[0] * r[0][j] + d[1] * r[1][j] + d[2] * r[2][j];
    if (std::abs(along) > ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j] + hb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
      const float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
      if (std::abs(d[i2] * r[i1][j] - d[i1] * r[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

// Two rounded boxes: their cores overlap, or an edge of one core comes within reach of the other
// core (the closest points of two boxes apart always lie on an edge of one of them). Grown boxes
// that do not overlap are apart for certain, which settles most pairs at once.
bool RoundedBoxesWithin(const OverlapShape& s, const OverlapShape& t, float reach) {
  if (!BoxesOverlap(s, t, reach)) return false;
  if (BoxesOverlap(s, t, 0.0f)) return true;
  const float reachSq = reach * reach;
  for (const OverlapShape* box : {&s, &t}) {
    const OverlapShape& other = box == &s ? t : s;
    glm::vec3 corners[8];
    BoxCorners(*box, corners);
    for (const auto& edge : BOX_EDGES)
      if (SegmentBoxSq(corners[edge[0]], corners[edge[1]], other) <= reachSq) return true;
  }
  return false;
}

}  // namespace

OverlapShape OverlapShape::Sphere(glm::vec3 centre, float radius) {
  OverlapShape s;
  s.Kind = Core::Point;
  s.A = centre;
  s.Radius = radius;
  return s;
}

OverlapShape OverlapShape::Capsule(glm::vec3 a, glm::vec3 b, float radius) {
  OverlapShape s;
  s.Kind = Core::Segment;
  s.A = a;
  s.B = b;
  s.Radius = radius;
  return s;
}

OverlapShape OverlapShape::Box(glm::vec3 centre, const glm::mat3& axes, glm::vec3 coreHalfExtents, float margin) {
  OverlapShape s;
  s.Kind = Core::Box;
  s.A = centre;
  s.Axes = axes;
  s.HalfExtents = coreHalfExtents;
  s.Radius = margin;
  return s;
}

OverlapShape OverlapShape::Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  OverlapShape s;
  s.Kind = Core::Triangle;
  s.A = a;
  s.B = b;
  s.C = c;
  return s;
}

bool Overlaps(const OverlapShape& first, const OverlapShape& second) {
  const bool ordered = first.Kind <= second.Kind;
  const OverlapShape& s = ordered ? first : second;
  const OverlapShape& t = ordered ? second : first;
  const float reach = s.Radius + t.Radius + TOUCH_SLACK;
  const float reachSq = reach * reach;
  switch (s.Kind) {
    case Core::Point:
      switch (t.Kind) {
        case Core::Point:
          return LengthSq(s.A - t.A) <= reachSq;
        case Core::Segment:
          return PointSegmentSq(s.A, t.A, t.B) <= reachSq;
        case Core::Box:
          return LocalPointBoxSq(BoxLocal(t, s.A), t.HalfExtents) <= reachSq;
        case Core::Triangle:
          return PointTriangleSq(s.A, t.A, t.B, t.C) <= reachSq;
      }
      break;
    case Core::Segment:
      switch (t.Kind) {
        case Core::Segment:
          return SegmentSegmentSq(s.A, s.B, t.A, t.B) <= reachSq;
        case Core::Box:
          return SegmentBoxSq(s.A, s.B, t) <= reachSq;
        case Core::Triangle:
          return SegmentTriangleWithin(s.A, s.B, t.A, t.B, t.C, reachSq);
        default:
          break;
      }
      break;
    case Core::Box:
      if (t.Kind == Core::Box) return RoundedBoxesWithin(s, t, reach);
      return BoxTriangleWithin(s, t, reachSq);
    case Core::Triangle:
      return TrianglesWithin(s, t, reachSq);
  }
  return false;
}

}  // namespace engine

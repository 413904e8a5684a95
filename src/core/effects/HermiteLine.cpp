/*
 * Samples a smooth curve through control points and hands it to a line renderer. The methods that
 * edit the control points finish by redrawing, which samples the whole curve again. The reveal
 * methods work on the samples already stored, so DrawLine or ComputeLinePoints has to run first,
 * and ResetReveal comes before stepping through the indices.
 */
#include "core/effects/HermiteLine.hpp"

#include <memory>

#include "engine/parts/LayoutRect.hpp"
#include "engine/scene/Node.hpp"
#include "engine/data/Resource.hpp"

namespace core {
namespace {
std::shared_ptr<engine::Material> LineMaterial() {
    auto m = std::make_shared<engine::Material>();
    m->shader = "Sprites/Default";
    return m;
}
}  // namespace

void HermiteLine::OnCreate() {
    if (engine::LineRenderer* line = lineRenderer.Get()) {
        line->material = LineMaterial();
        line->startWidth = line->endWidth = 0.07f;
    }
}

engine::Vec3 HermiteLine::EvaluateHermite(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3, float t) {
    // Each tangent is half the vector between the points on either side, so two adjoining segments
    // get the same tangent at their shared point and join without a kink.
    const engine::Vec3 m1 = (p2 - p0) * 0.5f;
    const engine::Vec3 m2 = (p3 - p1) * 0.5f;
    const float t2 = t * t, t3 = t2 * t;
    // At t = 0 the four weights are 1, 0, 0, 0 and at t = 1 they are 0, 0, 1, 0, so the curve
    // passes through p1 and p2. Halfway they are 0.5, 0.125, 0.5 and -0.125.
    const float h00 = 2 * t3 - 3 * t2 + 1;
    const float h10 = t3 - 2 * t2 + t;
    const float h01 = -2 * t3 + 3 * t2;
    const float h11 = t3 - t2;
    return p1 * h00 + m1 * h10 + p2 * h01 + m2 * h11;
}

std::vector<engine::Vec3> HermiteLine::BuildCurve(const std::vector<engine::Vec3>& controlPoints) const {
    std::vector<engine::Vec3> out;
    const size_t n = controlPoints.size();
    if (n < 2) return out;
    const engine::Node* node = GetNode();
    auto toWorld = [node](engine::Vec3 p) { return node ? node->LocalToWorld(p) : p; };
    // Two control points give 202 points, three give 403.
    out.reserve(201 * (n - 1) + 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        // The first and last segments lack an outer neighbour, so their own end point stands in.
        // With only A and B the call gets A, A, B, B, and both tangents are half of B - A.
        const engine::Vec3 p0 = controlPoints[i == 0 ? 0 : i - 1];
        const engine::Vec3 p1 = controlPoints[i];
        const engine::Vec3 p2 = controlPoints[i + 1];
        const engine::Vec3 p3 = controlPoints[i + 2 < n ? i + 2 : i + 1];
        // Stepping in single precision is what makes 201 samples, the last just below 1.
        for (float t = 0; t <= 1; t += SampleStep) out.push_back(toWorld(EvaluateHermite(p0, p1, p2, p3, t)));
    }
    // Inner control points are sampled as the start of the next segment; the final one starts none
    // and is added here.
    out.push_back(toWorld(controlPoints[n - 1]));
    return out;
}

void HermiteLine::DrawLine() {
    engine::LineRenderer* line = lineRenderer.Get();
    if (!line) return;
    linePoints = BuildCurve(points);
    line->material = LineMaterial();
    // The count is set first so that the indices written below exist. With fewer than two control
    // points it is zero, which empties the line.
    line->SetPositionCount(static_cast<int>(linePoints.size()));
    for (size_t k = 0; k < linePoints.size(); ++k) line->SetPosition(static_cast<int>(k), linePoints[k]);
    line->startWidth = line->endWidth = 5;
}

void HermiteLine::ComputeLinePoints() {
    linePoints = BuildCurve(points);
}

void HermiteLine::AddPoint() {
    const engine::Vec3 last = points.empty() ? engine::Vec3{} : points.back();
    points.push_back(last + engine::Vec3{50, 50, 0});
    DrawLine();
}

void HermiteLine::RemoveLastPoint() {
    if (!points.empty()) points.pop_back();
    DrawLine();
}

void HermiteLine::ClearPoints() {
    points.clear();
    DrawLine();
}

void HermiteLine::RemovePoint(int index) {
    if (index < 0 || index >= static_cast<int>(points.size())) return;
    points.erase(points.begin() + index);
    DrawLine();
}

void HermiteLine::InsertMidpoint(int index) {
    if (index < 0 || index + 1 >= static_cast<int>(points.size())) return;
    const auto i = static_cast<size_t>(index);
    // With points (0, 0, 0) and (300, 300, 0), index 0 puts (150, 150, 0) between them at index 1.
    points.insert(points.begin() + index + 1, (points[i] + points[i + 1]) * 0.5f);
    DrawLine();
}

void HermiteLine::ResetReveal() {
    engine::LineRenderer* line = lineRenderer.Get();
    if (!line) return;
    // Nothing computed yet: nothing to reveal.
    if (linePoints.empty()) {
        line->SetPositionCount(0);
        return;
    }
    line->SetPositionCount(1);
    line->SetPosition(0, linePoints[0]);
}

void HermiteLine::RevealPosition(int index) {
    engine::LineRenderer* line = lineRenderer.Get();
    if (!line || index < 0 || index >= static_cast<int>(linePoints.size())) return;
    // ResetReveal leaves a count of 1, so revealing index 1 raises it to 2 and fills the new slot.
    // Count and index stay in step only when the indices follow in order, once each.
    line->SetPositionCount(line->PositionCount() + 1);
    line->SetPosition(index, linePoints[static_cast<size_t>(index)]);
}

void HermiteLine::HideLine() {
    if (engine::LineRenderer* line = lineRenderer.Get()) line->SetPositionCount(0);
}

void HermiteLine::ResetRect() {
    engine::Node* node = GetNode();
    node->SetName("HermiteLine");
    if (auto* rect = node->GetComponent<engine::LayoutRect>()) {
        rect->SetAnchors({0, 0}, {0, 0});
        rect->size = {0, 0};
    }
}

}  // namespace core

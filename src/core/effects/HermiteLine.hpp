#pragma once

#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/parts/LineRenderer.hpp"
#include "engine/base/Math.hpp"
#include "engine/scene/Object.hpp"

namespace core {

// A smooth curve (Catmull-Rom) through control points, drawn with a line renderer. The control points are in
// the node's local space; the sampled curve is in world space.
class HermiteLine : public engine::Component {
public:
    static constexpr float SampleStep = 0.005f;  // 201 samples per segment

    engine::Ref<engine::LineRenderer> lineRenderer;
    std::vector<engine::Vec3> points{{0, 0, 0}, {300, 300, 0}};
    std::vector<engine::Vec3> linePoints;  // the last sampled curve

    void DrawLine();
    void ComputeLinePoints();
    // 201 * (n - 1) + 1 world-space points for n >= 2 control points; none for fewer.
    std::vector<engine::Vec3> BuildCurve(const std::vector<engine::Vec3>& controlPoints) const;
    // The segment from p1 to p2 with tangents from its neighbours, at t in [0, 1].
    static engine::Vec3 EvaluateHermite(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3, float t);

    void AddPoint();  // a point 50 units right and up of the last one (of the origin when there is none)
    void RemoveLastPoint();
    void ClearPoints();
    void RemovePoint(int index);
    void InsertMidpoint(int index);  // between points index and index + 1; other indices change nothing

    // Progressive drawing over `linePoints` as last computed.
    void RevealPosition(int index);
    void ResetReveal();
    void HideLine();

    void ResetRect();

protected:
    void OnCreate() override;
};

}  // namespace core

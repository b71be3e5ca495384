#pragma once
// Glides a target from point to point of a sampled quadratic curve at a speed; the caller
// steps it every frame (the developer curve test).
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Transform;
}

class BezierMove : public engine::Component {
public:
    using BezierMoveCompleteDel = std::function<void()>;
    const char* TypeName() const override { return "BezierMove"; }

    // Samples the curve and starts again from its first point, so one mover can run many curves.
    void Init(engine::Vec3 startPos, engine::Vec3 controlPos, engine::Vec3 endPos,
              engine::Transform* moveTarget, float moveSpeed, int segmentNum);
    // One step towards the current point; calls moveComplete once the last one is reached.
    void Move(const BezierMoveCompleteDel& moveComplete);

    bool isMoveComplete() const { return _isMoveComplete; }
    int index() const { return _index; }

private:
    int _segmentNum = 100;
    std::vector<engine::Vec3> _allposArry;
    float _speed = 10;
    int _index = 0;
    engine::Transform* _moveTargte = nullptr;
    bool _isMoveComplete = false;
};

/*
 * Moves a transform along sampled curve points. Init stores the samples and resets progress; each
 * Move call then either advances the index or steps towards the current point, so Init has to come
 * first.
 */
#include "aquarium/BezierMove.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "aquarium/BezierUtils.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"

using engine::Vec3;

namespace {

// Turns a towards b by the share t of the angle between them, and their lengths alike.
Vec3 Slerp(Vec3 a, Vec3 b, float t) {
    const float la = a.Length(), lb = b.Length();
    if (la < 1e-6f || lb < 1e-6f) return Vec3::Lerp(a, b, t);
    const Vec3 na = a * (1 / la), nb = b * (1 / lb);
    // Rounding can push the product just past 1, where acos would return NaN.
    const float dot = std::clamp(na.x * nb.x + na.y * nb.y + na.z * nb.z, -1.0f, 1.0f);
    const float angle = std::acos(dot);
    const float length = la + (lb - la) * t;
    // Nearly parallel directions would make the division by the sine below unstable.
    if (angle < 1e-4f) return Vec3::Lerp(na, nb, t).Normalized() * length;
    const float s = std::sin(angle);
    const Vec3 dir = na * (std::sin((1 - t) * angle) / s) + nb * (std::sin(t * angle) / s);
    return dir * length;
}

}  // namespace

void BezierMove::Init(Vec3 startPos, Vec3 controlPos, Vec3 endPos, engine::Transform* moveTarget,
                      float moveSpeed, int segmentNum) {
    _speed = moveSpeed;
    _moveTargte = moveTarget;
    _segmentNum = segmentNum;
    _allposArry = BezierUtils::GetBeizerList(startPos, controlPos, endPos, segmentNum);
    _isMoveComplete = false;
    _index = 0;
}

void BezierMove::Move(const BezierMoveCompleteDel& moveComplete) {
    if (_allposArry.empty() || !_moveTargte) {
        engine::Log::Error("没有初始化贝赛尔曲线的所有的路径点");
        return;
    }
    if (_isMoveComplete) return;
    const Vec3 pos = _moveTargte->position();
    if (Vec3::Distance(pos, _allposArry[static_cast<size_t>(_index)]) < 0.1f) {
        ++_index;
        const int last = static_cast<int>(_allposArry.size()) - 1;
        if (_index > last) {
            // Held at the last point so the index stays valid.
            _index = last;
            // Set before the callback, so a callback that calls Init for another curve keeps its
            // fresh state.
            _isMoveComplete = true;
            if (moveComplete) moveComplete();
        }
        return;
    }
    engine::Log::Debug("speed: " + std::to_string(_speed));
    // A share of the remaining way, not a distance: speed 10 at 0.02 s covers a fifth, so steps
    // shrink near each point.
    const float t = std::clamp(_speed * engine::Time::deltaTime(), 0.0f, 1.0f);
    _moveTargte->setPosition(Slerp(pos, _allposArry[static_cast<size_t>(_index)], t));
}

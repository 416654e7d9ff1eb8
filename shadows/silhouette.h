// Silhouette loops toward the light. Every body is treated as the sphere of its
// radius: its outline is a 16-sided polygon on the great circle across the
// light, handed one point at a time to a receiver as a closed 17-point loop,
// clockwise seen from the light.
#pragma once

#include "qel/vector.h"

#include <vector>

class silhoutteConsumer {
public:
    virtual ~silhoutteConsumer() = default;
    // Begins a new loop; point is valid only during the call.
    virtual void silhoutte_first(const qel::Vector3dT<float>& point) = 0;
    // Continues the current loop.
    virtual void silhoutte_next(const qel::Vector3dT<float>& point) = 0;
};

// Collects every point received, and where each loop starts.
class silhoutteAccum : public silhoutteConsumer {
public:
    std::vector<qel::Vector3dT<float>> points;
    std::vector<int> loopStarts;

    void silhoutte_first(const qel::Vector3dT<float>& point) override;
    void silhoutte_next(const qel::Vector3dT<float>& point) override;
};

/*
 * Each call feeds two samples, first every channel's low value and then its high value, taken from
 * flameOn or flameOff, with the block channels copying the plain ones.
 */
#include "sim/flame_scene.h"

namespace Sim {

void FlameScene::burn(LiveMeasurement& measurement, bool flameBurning) const
{
    const Channels& channels = flameBurning ? flameOn : flameOff;
    for (const bool high : {false, true}) {
        LiveMeasurement::Sample sample;
        for (size_t i = 0; i < 10; ++i) {
            sample.uv[i] = high ? channels.uv[i].high : channels.uv[i].low;
            sample.ir[i] = high ? channels.ir[i].high : channels.ir[i].low;
        }
        sample.blockUv = sample.uv;
        sample.blockIr = sample.ir;
        measurement.addSample(sample);
    }
}

} // namespace Sim

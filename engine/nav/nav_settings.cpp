/*
 * Gives every setting a name for scene files. NavSystem::buildFromScene reads the "navigation"
 * block before it collects geometry, so the values shape that same build, and crowdCapacity sizes
 * the crowd made after it.
 */
#include "engine/nav/nav_settings.h"

#include "engine/scene/fields.h"

namespace engine {

void NavSettings::fields(scene::Fields& f) {
  f.field("agentRadius", agentRadius);
  f.field("agentHeight", agentHeight);
  f.field("agentMaxClimb", agentMaxClimb);
  f.field("agentMaxSlope", agentMaxSlope);
  f.field("cellSize", cellSize);
  f.field("cellHeight", cellHeight);
  f.field("minRegionArea", minRegionArea);
  f.field("mergeRegionArea", mergeRegionArea);
  f.field("maxEdgeLength", maxEdgeLength);
  f.field("maxSimplificationError", maxSimplificationError);
  f.field("detailSampleDistance", detailSampleDistance);
  f.field("detailSampleMaxError", detailSampleMaxError);
  f.field("crowdCapacity", crowdCapacity);
}

}  // namespace engine

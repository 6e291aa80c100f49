#pragma once
// First-arriving P ray in a 1-D model of flat constant-velocity layers: the direct ray or a ray
// refracted along the top of a faster layer below the source (head wave), whichever is faster.
#include <cstdint>
#include <vector>

namespace Tavo {

// Largest number of layers a model may have.
inline constexpr int MaxRayLayers = 3999;

// StationLevel: the station's Z coordinate (km); Depth: source depth (km, a negative depth is
// taken as 0); Distance: epicentral distance (km); Tops/Velocities: top of each layer (km) and its
// velocity (km/s), from the top of the model downwards (the first top is taken as the model's top).
// Outputs: TravelTime (s); Takeoff (degrees from the downward vertical at the source); Direct (1
// when the direct ray arrives first); Incidence (degrees from the vertical at the station);
// Refractor (1-based layer carrying the fastest head wave, 0 when none); RayLength (km).
// When no ray at all is found the two angles keep the values the caller put in.
// Throws Orvanda::OrvEWrongOperation for a model or a source the tracer cannot handle: no layers,
// lists of different lengths, more than MaxRayLayers layers, values that are not finite, velocities
// not above 0, tops not increasing downwards, or a source not below the top of the model.
void TraceRay1D(double StationLevel, double Depth, double Distance, std::vector<double> Tops,
                std::vector<double> Velocities, double& TravelTime, double& Takeoff,
                std::uint8_t& Direct, double& Incidence, std::int32_t& Refractor,
                double& RayLength);

} // namespace Tavo

// The lobby's bounds and timer periods, shortened by its tests from outside
// through the environment variable LUMO_TIMINGS. What the variable accepts
// and what it refuses is TimingsText.h's reading; a refused pair leaves the
// lobby's own value, and without the variable the lobby keeps all of its
// own values.
#pragma once

void ApplyTimingsFromEnvironment();

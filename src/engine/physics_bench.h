#pragma once
// What the benchmarks measure the physics step against; no game code includes this.
namespace eng {

// Steps the current engine's Bullet world by dt and nothing else (nothing is placed, no body's
// fields are read or written, no contact is told): the floor the engine's physics step is
// measured against.
void stepBulletWorldOnly(float dt);

}  // namespace eng

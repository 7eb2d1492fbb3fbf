#pragma once
// The condition button's pictures: one 16 x 16 bitmap per type of search, registered as
// bitmap resources 9000 + the ordinal of the type.

namespace quaerix {

inline constexpr int GlyphResourceBase = 9000;

// Registers the nine pictures once; later calls do nothing.
void RegisterConditionGlyphs();

}  // namespace quaerix
